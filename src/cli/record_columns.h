// A record as the tool's files and options name its parts: the export
// columns in order, the texts behind them, the graphics cards as letters.
#ifndef VARNELLE_CLI_RECORD_COLUMNS_H_
#define VARNELLE_CLI_RECORD_COLUMNS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

namespace varnelle {

// The columns of an exported record, in order.
inline constexpr std::array<std::string_view, 15> kRecordColumns = {
    "title", "authors", "reference",    "publisher",    "category",     "category_text", "keywords",    "dos",
    "memory", "hardware", "cards",      "description1", "description2", "description3",  "description4",
};

// A column, or an option of vkat add, that holds one of the record's texts
// as it stands.
struct TextColumn {
  std::string_view name;
  std::string_view label;  // the field's label on the record screen, code page 437
  std::string CatalogRecord::*field;
};
// title, authors, reference, publisher, keywords, dos, memory, hardware.
const std::array<TextColumn, 8>& TextColumns();

// "description1" to "description4"; its label.
std::string DescriptionColumn(size_t line);
inline constexpr std::string_view kDescriptionLabel = "Description";

// The cards as a subset of "MCEV", in that order.
std::string CardsText(const CatalogRecord& record);
// Sets the cards named by letters of "MCEV" (either case; repeats allowed);
// false, leaving the record's cards unspecified, on any other character.
bool ParseCards(std::string_view letters, CatalogRecord* record);

// "G/S", or empty for no category.
std::string CategoryCode(uint16_t category);

// The keywords of a list, each as UTF-8.
std::vector<std::string> KeywordItems(const CatalogRecord& record);

// The value of every column, in UTF-8: the keywords joined by ", ".
std::array<std::string, kRecordColumns.size()> ColumnValues(const CatalogRecord& record);

}  // namespace varnelle

#endif  // VARNELLE_CLI_RECORD_COLUMNS_H_
