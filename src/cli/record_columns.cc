/*
 * Converts a record's fields between their stored form and the texts that exports and options use.
 * ColumnValues gathers a whole row in UTF-8, sending its texts through ExportedText and its
 * keywords through KeywordItems, which the JSON export also calls to get them one by one.
 * TextColumns is a constant table that ties a name and a label to a member of CatalogRecord.
 */
#include "cli/record_columns.h"

#include "catalog/keyword_index.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {

// A NUL byte is no character of the program's texts, but a hostile file can
// put one in a field. Written as it is it would end the text for many
// readers of the export; U+FFFD shows that something was there, and vkat
// import refuses it as a character outside code page 437.
std::string ExportedText(std::string_view cp437) {
  // Each turn converts what precedes the next NUL, then drops that part and the NUL itself: "a",
  // NUL, "b" comes out as "a", U+FFFD, "b". The text after the last NUL is left for the call below
  // the loop.
  std::string out;
  for (size_t nul; (nul = cp437.find('\0')) != std::string_view::npos; cp437.remove_prefix(nul + 1)) {
    AppendCp437AsUtf8(cp437.substr(0, nul), &out);
    AppendUtf8(U'\uFFFD', &out);
  }
  AppendCp437AsUtf8(cp437, &out);
  return out;
}

}  // namespace

const std::array<TextColumn, 8>& TextColumns() {
  static constexpr std::array<TextColumn, 8> kColumns = {{
      {"title", "Titre", &CatalogRecord::title},
      {"authors", "Auteur", &CatalogRecord::authors},
      {"reference", "Référence"_cp437, &CatalogRecord::reference},
      {"publisher", "Editeur", &CatalogRecord::publisher},
      {"keywords", "Mots-Clés"_cp437, &CatalogRecord::keywords},
      {"dos", "DOS", &CatalogRecord::dosVersion},
      {"memory", "Mémoire"_cp437, &CatalogRecord::memory},
      {"hardware", "Matériel"_cp437, &CatalogRecord::hardware},
  }};
  return kColumns;
}

std::string DescriptionColumn(size_t line) { return "description" + std::to_string(line + 1); }

std::string CardsText(const CatalogRecord& r) {
  std::string cards;
  if (r.cardMono) cards += 'M';
  if (r.cardCga) cards += 'C';
  if (r.cardEga) cards += 'E';
  if (r.cardVga) cards += 'V';
  return cards;
}

bool ParseCards(std::string_view letters, CatalogRecord* r) {
  // Cards are only ever set, not cleared, and those before a wrong letter stay set: "MX" sets
  // cardMono, then fails. An empty text succeeds and changes nothing.
  for (char c : letters) {
    switch (UpCase(static_cast<uint8_t>(c))) {
      case 'M': r->cardMono = true; break;
      case 'C': r->cardCga = true; break;
      case 'E': r->cardEga = true; break;
      case 'V': r->cardVga = true; break;
      default: return false;
    }
  }
  return true;
}

std::string CategoryCode(uint16_t category) {
  if (category == 0) return {};
  // The group is the high byte and the subcategory the low one: 0x040C gives "4/12".
  return std::to_string(category >> 8) + "/" + std::to_string(category & 0xFF);
}

std::vector<std::string> KeywordItems(const CatalogRecord& record) {
  std::vector<std::string> items;
  for (std::string_view word : SplitKeywordList(record.keywords)) items.push_back(ExportedText(word));
  return items;
}

std::array<std::string, kRecordColumns.size()> ColumnValues(const CatalogRecord& r) {
  std::string keywords;
  for (const std::string& word : KeywordItems(r)) {
    if (!keywords.empty()) keywords += ", ";
    keywords += word;
  }
  // The order must be that of kRecordColumns, as the exports pair value i with name i. A value
  // left out here would still compile: the later ones would move up a column and the last would be
  // empty.
  return {
      ExportedText(r.title),
      ExportedText(r.authors),
      ExportedText(r.reference),
      ExportedText(r.publisher),
      CategoryCode(r.category),
      Cp437ToUtf8(CategoryText(r.category)),
      keywords,
      ExportedText(r.dosVersion),
      ExportedText(r.memory),
      ExportedText(r.hardware),
      CardsText(r),
      ExportedText(r.description[0]),
      ExportedText(r.description[1]),
      ExportedText(r.description[2]),
      ExportedText(r.description[3]),
  };
}

}  // namespace varnelle
