/*
 * Builds a record from the command line in steps, each of which stops the whole at its first
 * failure, so one run reports one faulty option at most. Defaults come first, the options
 * overwrite them, and the completed record is judged last. The checks on title and keywords return
 * their messages instead of printing them, so that callers choose how to show them.
 */
#include "cli/record_options.h"

#include "cli/field_text.h"
#include "cli/record_columns.h"
#include "cli/usage.h"
#include "text/cp437.h"
#include "catalog/keyword_index.h"
#include "text/strings.h"

namespace varnelle {

namespace {

// Bounds the index into record->description, so it must not exceed that array's size.
constexpr size_t kMaxDescriptionLines = 4;

// An option not given leaves its field alone, which is how the defaults set by RecordFromOptions
// survive.
bool TakeTexts(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  for (const TextColumn& t : TextColumns()) {
    const std::string* value = line.Option(std::string(t.name));
    if (value && !FieldText(t.label, *value, kMaxFieldLength, io, &(record->*t.field))) return false;
  }
  return true;
}

// Gives an exit code rather than a bool, since too many lines is an error of usage and returns the
// code Usage gives. The count is checked before any line is stored.
int TakeDescription(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  auto lines = line.options.find("description");
  if (lines == line.options.end()) return kExitOk;
  if (lines->second.size() > kMaxDescriptionLines) return Usage(io, "--description se donne au plus 4 fois.");
  for (size_t i = 0; i < lines->second.size(); ++i) {
    if (!FieldText(kDescriptionLabel, lines->second[i], kMaxFieldLength, io, &record->description[i])) {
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
  // A failure may leave some cards set in *record; RecordFromOptions then gives up the record as a
  // whole.
  if (!ParseCards(*cards, record)) {
    io.Err(Cat("Carte graphique inconnue dans --cards : ", Echo(*cards), " (M, C, E ou V)."));
    return false;
  }
  return true;
}

// What the entry form refuses on saving, as messages.
bool Complete(const CliOutput& io, CatalogRecord* record) {
  // This also rewrites record->keywords in canonical form, so it has to run after TakeTexts has
  // filled them.
  const std::vector<std::string_view> problem = RecordProblem(record);
  for (std::string_view line : problem) io.Err(line);
  return problem.empty();
}

// A number from 0 to 255 written in decimal digits alone; anything larger is
// refused, never wrapped.
bool ParseByte(std::string_view digits, unsigned* value) {
  // The range is checked while the number is still an int: 256 is refused here, where a cast to a
  // byte would have made it 0.
  const int n = SmallNumber(digits);
  if (n < 0 || n > 255) return false;
  *value = static_cast<unsigned>(n);
  return true;
}

}  // namespace

std::vector<std::string_view> TitleProblem(const CatalogRecord& record) {
  // Trimmed on a copy: a title of spaces alone is refused, while one that passes keeps its
  // trailing spaces in the record.
  std::string title = record.title;
  TrimRight(&title, ' ');
  if (title.empty()) return {"Vous devez saisir un titre."};
  return {};
}

std::vector<std::string_view> KeywordProblem(std::string* keywords) {
  switch (NormaliseKeywordList(keywords)) {
    case KeywordListTooLong:
      return {"Vous avez saisi trop de mots-clés."_cp437, "Veuillez en enlever au moins un."};
    case KeywordTooLong:
      return {"Un des mots-clés comporte plus de 20 caractères."_cp437,
              "Veuillez l'abréger ou le retirer de votre liste."_cp437};
    default:
      return {};
  }
}

std::vector<std::string_view> RecordProblem(CatalogRecord* record) {
  std::vector<std::string_view> problem = TitleProblem(*record);
  // The keywords are looked at only once the title is sound; with a title problem they stay as
  // typed.
  return problem.empty() ? KeywordProblem(&record->keywords) : problem;
}

bool ParseCategory(std::string_view text, uint16_t* code) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  unsigned group = 0, sub = 0;
  if (!ParseByte(text.substr(0, slash), &group) || !ParseByte(text.substr(slash + 1), &sub)) return false;
  // "4/12" gives 4 << 8 | 12, that is 0x040C. Both parts are at most 255, so neither spills into
  // the other's byte.
  const uint16_t candidate = static_cast<uint16_t>(group << 8 | sub);
  // Two valid numbers are not enough: a code without a text names no category. *code is written
  // only past this point, so a failure leaves the caller's value as it was.
  if (CategoryText(candidate).empty()) return false;
  *code = candidate;
  return true;
}

int RecordFromOptions(const CommandLine& line, const CliOutput& io, CatalogRecord* record) {
  *record = CatalogRecord{};
  // A field not given is empty, but for the requirement fields: they take
  // their defaults, those that Ctrl-Enter puts in the entry form.
  for (const RequirementField& f : RequirementFields()) record->*f.field = f.defaultText;
  // The order decides which message comes out when several options are wrong: texts, description,
  // category, cards, then the record as a whole.
  if (!TakeTexts(line, io, record)) return kExitFailed;
  if (int code = TakeDescription(line, io, record)) return code;
  if (!TakeCategory(line, io, record) || !TakeCards(line, io, record) || !Complete(io, record)) return kExitFailed;
  return kExitOk;
}

}  // namespace varnelle
