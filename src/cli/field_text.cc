#include "cli/field_text.h"

#include <cstdint>

#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

std::string FieldProblem(std::string_view label, std::string_view utf8, size_t maxLength, std::string* out) {
  if (!IsUtf8(utf8)) return Cat("Le champ ", label, " n'est pas un texte UTF-8 valide : \"", EchoValue(utf8), "\".");
  if (!Utf8ToCp437(utf8, out)) {
    return Cat("Le champ ", label, " contient un caractère qui n'existe pas dans la page de code 437 : \""_cp437,
               EchoValue(utf8), "\".");
  }
  for (char c : *out) {
    // The characters the program's line editor accepts; 0xFF, the no-break
    // space, is kept for the keyword separator.
    if (static_cast<uint8_t>(c) == 0xFF) {
      return Cat("Le champ ", label, " contient une espace insécable : une espace simple convient."_cp437);
    }
    if (static_cast<uint8_t>(c) < 0x20) return Cat("Le champ ", label, " contient un caractère de contrôle."_cp437);
  }
  // The store keeps no trailing spaces, so they do not count.
  TrimRight(out, ' ');
  if (out->size() > maxLength) {
    return Cat("Le champ ", label, " dépasse "_cp437, IntToStr(static_cast<int32_t>(maxLength)), " caractères ("_cp437,
               IntToStr(static_cast<int32_t>(out->size())), ").");
  }
  return {};
}

bool FieldText(std::string_view label, std::string_view utf8, size_t maxLength, const CliOutput& io,
               std::string* out) {
  const std::string problem = FieldProblem(label, utf8, maxLength, out);
  if (problem.empty()) return true;
  io.Err(problem);
  return false;
}

}  // namespace varnelle
