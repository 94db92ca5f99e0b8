/*
 * Turns a search kind and its terms into the screen cells to mark on one record. MatchPlaces picks
 * the fields by kind: a text search runs one prepared text through AddOccurrences for each field
 * it covers, while the keyword search looks up each term in the keyword list. Both add a 1-based
 * position within the value to the field's screen column.
 */
#include "search/match_places.h"

#include <string>

#include "catalog/keyword_index.h"
#include "catalog/record_fields.h"
#include "search/search_text.h"
#include "text/strings.h"

namespace varnelle {
namespace {

// Looked up while compiling: the fields of the record screen never change.
consteval RecordField FieldOf(int element) {
  // An element that isn't in the table yields the table's first field.
  for (const RecordField& field : kRecordTextFields) {
    if (field.element == element) return field;
  }
  return kRecordTextFields[0];
}
constexpr RecordField kTitleField = FieldOf(ElementTitle);
constexpr RecordField kAuthorsField = FieldOf(ElementAuthors);
constexpr RecordField kKeywordsField = FieldOf(ElementKeywords);

void AddOccurrences(const RecordField& field, const CatalogRecord& record, const std::string& text,
                    std::vector<MatchPlace>* places) {
  const std::string& value = RecordText(record, field.element);
  const int width = static_cast<int>(text.size());
  // FindText counts from 1 and gives 0 for no match. Resuming at p + width skips the match just
  // taken: "ana" in "Banana" is found at 2, and the search from 5 finds no more. An empty text has
  // to give 0 at once, since a width of 0 would never move p on.
  for (int p = FindText(value, text, 1); p != 0; p = FindText(value, text, p + width)) {
    places->push_back(MatchPlace{field.row, field.column + p - 1, width});
  }
}

}  // namespace

std::vector<MatchPlace> MatchPlaces(SelectionKind kind, const SearchTerms& terms,
                                    const CatalogRecord& record) {
  std::vector<MatchPlace> places;
  switch (kind) {
    case KindTitles:
      AddOccurrences(kTitleField, record, SearchText(terms), &places);
      break;
    case KindAuthors:
      AddOccurrences(kAuthorsField, record, SearchText(terms), &places);
      break;
    case KindAllFields: {
      const std::string text = SearchText(terms);
      for (const RecordField& field : kRecordTextFields) AddOccurrences(field, record, text, &places);
      break;
    }
    case KindKeywords: {
      const RecordField& keywords = kKeywordsField;
      // Places come out in term order, not left to right.
      for (int t = 1; t <= terms.termCount; ++t) {
        int p = FindKeywordInList(record.keywords, terms.Term(t));
        if (p != 0) {
          places.push_back(MatchPlace{keywords.row, keywords.column + p - 1, static_cast<int>(terms.Term(t).size())});
        }
      }
      break;
    }
    case KindAll:
      break;
  }
  return places;
}

}  // namespace varnelle
