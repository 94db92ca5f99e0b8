// The list of records that the browser shows and reports print, built from
// every record or by a search, and the terms of the last search. Entries
// refer to the summaries that the catalogue's block table owns.
#ifndef VARNELLE_SEARCH_SELECTION_H_
#define VARNELLE_SEARCH_SELECTION_H_

#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog.h"

namespace varnelle {

// How the selection was built; it also says which matches a shown record
// gets marked with.
enum SelectionKind : uint8_t {
  KindAll = 0,        // every record
  KindTitles = 1,     // text in the title
  KindAuthors = 2,    // text in the authors
  KindKeywords = 3,   // chosen keywords
  KindAllFields = 4,  // text in any of the twelve text fields
};

struct Selection {
  uint16_t count = 0;
  SelectionKind kind = KindAll;
  // Positions 1 to count are in use, in display order. As large as the
  // block table, so every record always fits.
  std::array<RecordSummary*, kMaxBlocks> entries{};

  RecordSummary*& Entry(int position) { return entries[position - 1]; }
  RecordSummary* Entry(int position) const { return entries[position - 1]; }
  void Append(RecordSummary* summary) { entries[count++] = summary; }
};

inline constexpr int kMaxSearchTerms = 14;
inline constexpr size_t kMaxSearchTermLength = 20;

// The text searches use term 1 alone; the keyword search terms 1 to
// termCount, in the order chosen.
struct SearchTerms {
  std::array<std::string, kMaxSearchTerms> terms;
  uint8_t termCount = 0;

  const std::string& Term(int i) const { return terms[i - 1]; }
  // One text to look for (a text search).
  void SetText(const std::string& text) {
    terms = {};
    terms[0] = text;
    termCount = 1;
  }
};

// Every record, in block order.
void SelectAll(const Catalog& catalog, Selection* selection);

// The first record slot (1 to blockCount) whose summary this is; 0 if none.
int FindSlotOfSummary(const Catalog& catalog, const RecordSummary* summary);

// The first position (1 to count) holding this summary; 0 if none.
int PositionInSelection(const Selection& selection, const RecordSummary* summary);

}  // namespace varnelle

#endif  // VARNELLE_SEARCH_SELECTION_H_
