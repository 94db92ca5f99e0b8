/*
 * Builds the whole export in memory as one text, taking names from kRecordColumns and values from
 * ColumnValues by the same index. Without records the CSV is its header line alone and the JSON an
 * empty array.
 */
#include "cli/record_export.h"

#include <nlohmann/json.hpp>

#include "cli/csv.h"
#include "cli/record_columns.h"

namespace varnelle {

std::string RecordsCsv(const std::vector<CatalogRecord>& records) {
  std::string text = CsvLine(std::vector<std::string>(kRecordColumns.begin(), kRecordColumns.end()));
  for (const CatalogRecord& record : records) {
    const auto values = ColumnValues(record);
    text += CsvLine(std::vector<std::string>(values.begin(), values.end()));
  }
  return text;
}

std::string RecordsJson(const std::vector<CatalogRecord>& records) {
  // ordered_json keeps members in the order they are added, hence in column order; plain json
  // would sort them by name.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const CatalogRecord& record : records) {
    const auto values = ColumnValues(record);
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t i = 0; i < kRecordColumns.size(); ++i) {
      const std::string name(kRecordColumns[i]);
      if (name == "keywords") {
        // The joined text in values[i] is passed over here.
        object[name] = KeywordItems(record);
      } else {
        object[name] = values[i];
      }
    }
    array.push_back(std::move(object));
  }
  return array.dump(2) + "\n";
}

}  // namespace varnelle
