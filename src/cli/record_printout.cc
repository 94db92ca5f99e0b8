#include "cli/record_printout.h"

#include <string>

#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

void PrintRecord(const CliOutput& io, const CatalogRecord& r) {
  auto mark = [](bool on) { return on ? "_X_" : "___"; };
  std::string keywords = r.keywords;
  for (char& c : keywords) {
    if (c == '\xFF') c = ' ';
  }
  io.Out(Cat("      Titre:  ", r.title));
  io.Out("");
  io.Out(Cat("     Auteur:  ", r.authors));
  io.Out(Cat("  Référence:  "_cp437, r.reference));
  io.Out(Cat("    Editeur:  ", r.publisher));
  io.Out("");
  io.Out(Cat("  Catégorie:  "_cp437, CategoryText(r.category)));
  io.Out(Cat("  Mots-Clés:  "_cp437, keywords));
  io.Out("");
  io.Out(Cat("        DOS:  ", PadRight(r.dosVersion, 35), "Cartes graphiques possibles"));
  io.Out(Cat("    Mémoire:  "_cp437, PadRight(r.memory, 38), mark(r.cardMono), " Mono   ", mark(r.cardEga),
             " EGA"));
  io.Out(Cat("   Matériel:  "_cp437, PadRight(r.hardware, 38), mark(r.cardCga), " CGA    ", mark(r.cardVga),
             " VGA"));
  io.Out("");
  io.Out(Cat("Description:  ", r.description[0]));
  for (size_t i = 1; i < r.description.size(); ++i) io.Out(Cat(std::string(14, ' '), r.description[i]));
}

void PrintRecordLine(const CliOutput& io, int slot, const CatalogRecord& r) {
  io.OutColumns({IntToStr(slot), r.title, r.reference, CategoryText(r.category)});
}

}  // namespace varnelle
