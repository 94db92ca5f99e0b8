// The prompt-line texts of the entry form (0x02 switches to and from the
// marked key names).
#ifndef VARNELLE_ENTRY_FORM_PROMPTS_H_
#define VARNELLE_ENTRY_FORM_PROMPTS_H_

#include <string_view>

#include "text/cp437.h"

namespace varnelle {

// At row 25, column 2, for the whole form.
inline constexpr std::string_view kFormPrompt = " \x02" "F1" "\x02" " pour l'Aide.";

// At row 25, column 22, for field 1 to 18 of the record screen.
constexpr std::string_view FieldPrompt(int field) {
  if (field == 5) {
    return "Tapez \x02" "Espace" "\x02" " ou \x02" "F2" "\x02" " pour le menu Catégories."_cp437;
  }
  if (field >= 7 && field <= 9) return "La touche \x02\x1A\x02 passe au champ \"Cartes\".";
  if (field >= 10 && field <= 13) return "Tapez \x02" "Espace" "\x02" " pour basculer cette valeur.";
  if (field == 18) {
    return "Tapez \x02\x1B\x1A\x02 pour sélectionner, puis \x02" "Enter" "\x02" " pour confirmer."_cp437;
  }
  return "Utilisez \x02" "Tab" "\x02" " et \x02" "Enter" "\x02" " pour naviguer entre les champs.";
}

}  // namespace varnelle

#endif  // VARNELLE_ENTRY_FORM_PROMPTS_H_
