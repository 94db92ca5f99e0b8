/*
 * Walks the block table from slot 1 and appends the matching summaries, so hits stay in block
 * order. Kind and count are set before the loop, which leaves a valid, shorter selection when a
 * search is cancelled.
 */
#include "search/summary_searches.h"

#include "catalog/keyword_index.h"
#include "search/search_text.h"
#include "text/strings.h"

namespace varnelle {

bool SearchTitles(const Catalog& catalog, const SearchTerms& terms, ProgressSink& progress,
                  Selection* selection) {
  selection->kind = KindTitles;
  selection->count = 0;
  const std::string text = SearchText(terms);
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state != SlotRecord) continue;
    // Stepping before the test leaves out the record at which the user cancels.
    if (progress.Step(static_cast<uint16_t>(i))) return false;
    if (FindText(slot.summary->title, text, 1) != 0) selection->Append(slot.summary);
  }
  return true;
}

bool SearchKeywords(const Catalog& catalog, const SearchTerms& terms, ProgressSink& progress,
                    Selection* selection) {
  selection->kind = KindKeywords;
  selection->count = 0;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state != SlotRecord) continue;
    for (int t = 1; t <= terms.termCount; ++t) {
      if (FindKeywordInList(slot.summary->keywords, terms.Term(t)) != 0) {
        selection->Append(slot.summary);
        break;
      }
    }
    // Stepped after the test here: a match in this slot is kept even on cancel.
    if (progress.Step(static_cast<uint16_t>(i))) return false;
  }
  return true;
}

}  // namespace varnelle
