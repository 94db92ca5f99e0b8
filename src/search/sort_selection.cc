/*
 * Orders a selection by insertion passes over ever smaller gaps h, asking SortsAfter, which is
 * false for full ties, whether an earlier entry must move behind the one being placed.
 */
#include "search/sort_selection.h"

#include <string>

#include "text/strings.h"

namespace varnelle {
namespace {

// Titles hold at most 60 characters; only those take part.
int CompareTitles(const RecordSummary& a, const RecordSummary& b) {
  return CompareText(a.title, b.title, 1, 1, 60);
}

}  // namespace

bool SortsAfter(const RecordSummary& a, const RecordSummary& b, SortOrder order) {
  switch (order) {
    case ByTitle: {
      int c = CompareTitles(a, b);
      if (c != 0) return c > 0;
      return a.referenceCode < b.referenceCode;
    }
    case ByReference:
      if (a.referenceCode != b.referenceCode) return a.referenceCode < b.referenceCode;
      return CompareTitles(a, b) > 0;
    case ByCategory:
      if (a.category == b.category) return CompareTitles(a, b) > 0;
      // The categories differ from here on, so a 0 on either side settles it.
      if (a.category == 0) return true;
      if (b.category == 0) return false;
      return a.category > b.category;
  }
  return false;
}

void SortSelection(Selection* selection, SortOrder order, MessageSink& notices) {
  const int count = selection->count;
  notices.OpenNotice("Tri de " + IntToStr(count) + " fiches.");
  int h = 1;
  // The gaps run 1, 4, 13, 40: for count 5, h climbs to 13 and the passes use 4 and 1. Climbing at
  // least once keeps h / 3 from reaching 0.
  do {
    h = 3 * h + 1;
  } while (h <= count);
  do {
    h /= 3;
    for (int i = h + 1; i <= count; ++i) {
      RecordSummary* v = selection->Entry(i);
      int j = i;
      while (SortsAfter(*selection->Entry(j - h), *v, order)) {
        selection->Entry(j) = selection->Entry(j - h);
        j -= h;
        // Stops before j - h falls below position 1.
        if (j <= h) break;
      }
      selection->Entry(j) = v;
    }
  } while (h != 1);
  notices.CloseNotice();
}

}  // namespace varnelle
