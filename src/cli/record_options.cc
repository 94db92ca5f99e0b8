#include "cli/record_options.h"

#include "cli/field_text.h"
#include "cli/usage.h"
#include "text/cp437.h"
#include "catalog/keyword_index.h"
#include "text/strings.h"

namespace varnelle {

namespace {

constexpr size_t kMaxDescriptionLines = 4;

struct TextOption {
  const char* option;
  std::string_view label;  // code page 437
  std::string CatalogRecord::*field;
};

bool TakeTexts(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  static constexpr TextOption kTexts[] = {
      {"title", "Titre", &CatalogRecord::title},
      {"authors", "Auteur", &CatalogRecord::authors},
      {"reference", "Référence"_cp437, &CatalogRecord::reference},
      {"publisher", "Editeur", &CatalogRecord::publisher},
      {"keywords", "Mots-Clés"_cp437, &CatalogRecord::keywords},
      {"dos", "DOS", &CatalogRecord::dosVersion},
      {"memory", "Mémoire"_cp437, &CatalogRecord::memory},
      {"hardware", "Matériel"_cp437, &CatalogRecord::hardware},
  };
  for (const TextOption& t : kTexts) {
    const std::string* value = line.Option(t.option);
    if (value && !FieldText(t.label, *value, kMaxFieldLength, io, &(record->*t.field))) return false;
  }
  return true;
}

int TakeDescription(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  auto lines = line.options.find("description");
  if (lines == line.options.end()) return kExitOk;
  if (lines->second.size() > kMaxDescriptionLines) return Usage(io, "--description se donne au plus 4 fois.");
  for (size_t i = 0; i < lines->second.size(); ++i) {
    if (!FieldText("Description", lines->second[i], kMaxFieldLength, io, &record->description[i])) {
      return kExitFailed;
    }
  }
  return kExitOk;
}

bool TakeCategory(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  const std::string* category = line.Option("category");
  if (!category) return true;
  if (!ParseCategory(*category, &record->category)) {
    io.Err(Cat("Catégorie inconnue : "_cp437, Echo(*category),
               " (GROUPE/SOUS-CATÉGORIE, par exemple 4/12)."_cp437));
    return false;
  }
  return true;
}

bool TakeCards(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  const std::string* cards = line.Option("cards");
  if (!cards) return true;
  for (char c : *cards) {
    switch (UpCase(static_cast<uint8_t>(c))) {
      case 'M': record->cardMono = true; break;
      case 'C': record->cardCga = true; break;
      case 'E': record->cardEga = true; break;
      case 'V': record->cardVga = true; break;
      default:
        io.Err(Cat("Carte graphique inconnue dans --cards : ", Echo(*cards), " (M, C, E ou V)."));
        return false;
    }
  }
  return true;
}

// What the entry form refuses on saving: no title, keywords it cannot index.
bool Complete(const CliOutput& io, CatalogRecord* record) {
  std::string title = record->title;
  TrimRight(&title, ' ');
  if (title.empty()) {
    io.Err("Vous devez saisir un titre.");
    return false;
  }
  switch (NormaliseKeywordList(&record->keywords)) {
    case KeywordListTooLong:
      io.Err("Vous avez saisi trop de mots-clés."_cp437);
      io.Err("Veuillez en enlever au moins un.");
      return false;
    case KeywordTooLong:
      io.Err("Un des mots-clés comporte plus de 20 caractères."_cp437);
      io.Err("Veuillez l'abréger ou le retirer de votre liste."_cp437);
      return false;
    default:
      return true;
  }
}

// A number from 0 to 255 written in decimal digits alone; anything larger is
// refused, never wrapped.
bool ParseByte(std::string_view digits, unsigned* value) {
  const int n = SmallNumber(digits);
  if (n < 0 || n > 255) return false;
  *value = static_cast<unsigned>(n);
  return true;
}

}  // namespace

bool ParseCategory(std::string_view text, uint16_t* code) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  unsigned group = 0, sub = 0;
  if (!ParseByte(text.substr(0, slash), &group) || !ParseByte(text.substr(slash + 1), &sub)) return false;
  const uint16_t candidate = static_cast<uint16_t>(group << 8 | sub);
  if (CategoryText(candidate).empty()) return false;
  *code = candidate;
  return true;
}

int RecordFromOptions(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  *record = CatalogRecord{};
  // A new record starts with the defaults, as a blank record of the entry
  // form gets them.
  for (const RequirementField& f : RequirementFields()) record->*f.field = f.defaultText;
  if (!TakeTexts(line, io, record)) return kExitFailed;
  if (int code = TakeDescription(line, io, record)) return code;
  if (!TakeCategory(line, io, record) || !TakeCards(line, io, record) || !Complete(io, record)) return kExitFailed;
  return kExitOk;
}

}  // namespace varnelle
