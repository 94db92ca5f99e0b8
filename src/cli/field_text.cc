#include "cli/field_text.h"

#include <cstdint>

#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

bool FieldText(std::string_view label, std::string_view utf8, size_t maxLength, const CliOutput& io,
               std::string* out) {
  if (!Utf8ToCp437(utf8, out)) {
    io.Err(Cat("Le champ ", label, " contient un caractère qui n'existe pas dans la page de code 437 : \""_cp437,
               Echo(utf8), "\"."));
    return false;
  }
  for (char c : *out) {
    // The characters the program's line editor accepts.
    if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) == 0xFF) {
      io.Err(Cat("Le champ ", label, " contient un caractère de contrôle."_cp437));
      return false;
    }
  }
  if (out->size() > maxLength) {
    io.Err(Cat("Le champ ", label, " dépasse "_cp437, IntToStr(static_cast<int32_t>(maxLength)),
               " caractères ("_cp437, IntToStr(static_cast<int32_t>(out->size())), ")."));
    return false;
  }
  return true;
}

}  // namespace varnelle
