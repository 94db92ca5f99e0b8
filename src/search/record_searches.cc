#include "search/record_searches.h"

#include <string>

#include "catalog/record_fields.h"
#include "search/search_text.h"
#include "text/strings.h"

namespace varnelle {
namespace {

// The loop both searches share: load, progress step, test.
template <typename Matches>
bool SearchRecords(CatalogStore& store, SelectionKind kind, ProgressSink& progress,
                   Selection* selection, Matches matches) {
  selection->kind = kind;
  selection->count = 0;
  const Catalog& catalog = store.catalog();
  CatalogRecord record;
  for (int i = 1; i <= catalog.blockCount; ++i) {
    const RecordSlot& slot = catalog.Slot(i);
    if (slot.state != SlotRecord) continue;
    if (store.LoadRecord(i, &record) != StoreOk) continue;
    if (progress.Step(static_cast<uint16_t>(i))) return false;
    if (matches(record)) selection->Append(slot.summary);
  }
  return true;
}

}  // namespace

bool SearchAuthors(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                   Selection* selection) {
  const std::string text = SearchText(terms);
  return SearchRecords(store, KindAuthors, progress, selection, [&](const CatalogRecord& record) {
    return FindText(record.authors, text, 1) != 0;
  });
}

bool SearchAllFields(CatalogStore& store, const SearchTerms& terms, ProgressSink& progress,
                     Selection* selection) {
  const std::string text = SearchText(terms);
  return SearchRecords(store, KindAllFields, progress, selection, [&](const CatalogRecord& record) {
    for (const RecordField& field : kRecordTextFields) {
      if (FindText(RecordText(record, field.element), text, 1) != 0) return true;
    }
    return false;
  });
}

}  // namespace varnelle
