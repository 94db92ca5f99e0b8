// The category field of the entry form: the category's text, and on Space
// or F2 a two-level menu of groups and sub-categories.
#ifndef VARNELLE_ENTRY_CATEGORY_MENU_H_
#define VARNELLE_ENTRY_CATEGORY_MENU_H_

#include <cstdint>

#include "context/context.h"
#include "platform/key_codes.h"

namespace varnelle {

// Edits *category in field 5 of the record screen. *key is the form key,
// Up or Down that left the field, else 0 (the form stays on the field, as
// after the menu). *changed tells whether the menu changed the category.
void ChooseCategory(Context& ctx, uint16_t* category, bool* changed, KeyCode* key);

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_CATEGORY_MENU_H_
