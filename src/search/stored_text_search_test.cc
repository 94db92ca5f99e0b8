#include "search/stored_text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/record_fields.h"
#include "search/record_searches.h"
#include "support/catalog_fixture.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

// Pieces of texts chosen to meet every way a stored text differs from its
// record: letters in both cases, accented ones, the codes and defaults, the
// bytes that also serve as lengths.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {
      "a", "B", "e", "E", "z", "Z", "\x82", "\x90", "1", "2", "9", " ", "  ", "<", "-", "[", "]",
      "\x01", "\x02", "\x03", "\x0c", "\xff", "Dupont", "DUPONT", "dupond", "disquette", "DISQUETTE",
      "256K", "256k", "Calypsor", "DOS 2.1", "ou plus", "Disque dur", "conseill\x82", "Trimestra",
      "n\xf8", "R\x82" "f. [", "Hors-S\x82rie", "Jeux", "\xff" "Arcade",
  };
  return pieces;
}

class RecordMaker {
 public:
  explicit RecordMaker(unsigned seed) : random_(seed) {}

  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string Text(int maxPieces = 8) {
    std::string text;
    for (int n = Below(maxPieces + 1); n > 0; --n) text += Pieces()[Below(static_cast<int>(Pieces().size()))];
    if (Below(6) == 0) text.push_back(static_cast<char>(Below(256)));
    return text.substr(0, static_cast<size_t>(Below(2) ? 60 : 1 + Below(60)));
  }

  std::string Reference() {
    const std::string n = std::to_string(Below(300));
    switch (Below(7)) {
      case 0: return "Trimestra n\xf8" + n;
      case 1: return "[" + n + "]";
      case 2: return "R\x82" "f. [" + n + "]";
      case 3: return "Trimestra Hors-S\x82rie";
      case 4: return "Trime " + n + " rouge";
      case 5: return "";
      default: return Text();
    }
  }

  CatalogRecord Record() {
    CatalogRecord r;
    r.category = static_cast<uint16_t>(Below(0x10000));
    r.title = Text();
    r.reference = Reference();
    r.keywords = Text(3);
    r.authors = Text(4);
    for (const RequirementField& f : RequirementFields()) {
      std::string def(f.defaultText);
      // The default in other letters is stored as its marker as well.
      if (Below(4) == 0) LowerCase(&def);
      r.*f.field = Below(2) ? def : Text(3);
    }
    for (std::string& line : r.description) line = Below(3) ? Text() : "";
    return r;
  }

  // A text to look for: part of a record's text or of the file's bytes
  // (across lengths and codes), in other letters, padded, or made up.
  std::string Term(const std::vector<CatalogRecord>& records, const std::string& file) {
    std::string term;
    switch (Below(6)) {
      case 0: case 1: {
        const CatalogRecord& r = records[static_cast<size_t>(Below(static_cast<int>(records.size())))];
        term = Part(RecordText(r, 1 + Below(kRecordTextCount)));
        for (char& c : term) {
          if (Below(2)) c = static_cast<char>(UpCase(static_cast<uint8_t>(c)));
        }
        break;
      }
      case 2: term = Part(file.substr(static_cast<size_t>(Below(static_cast<int>(file.size()))), 12)); break;
      case 3: term = Part(std::string(RequirementFields()[static_cast<size_t>(Below(4))].defaultText)); break;
      case 4: term = Text(2); break;
      default: term = std::string(static_cast<size_t>(Below(2) ? 61 : 60), 'a'); break;
    }
    if (Below(5) == 0) term = "  " + term + " ";
    return term;
  }

 private:
  std::string Part(const std::string& s) {
    if (s.empty()) return s;
    const int from = Below(static_cast<int>(s.size()));
    return s.substr(static_cast<size_t>(from), static_cast<size_t>(1 + Below(static_cast<int>(s.size()) - from)));
  }

  std::mt19937 random_;
};

// The searches as they were: each record decoded, FindText on its texts.
std::vector<int> DecodedSearch(const std::vector<std::pair<int, CatalogRecord>>& records, SelectionKind kind,
                               const std::string& term) {
  SearchTerms terms;
  terms.SetText(term);
  std::string text = terms.Term(1);
  TrimRight(&text, ' ');
  TrimLeft(&text, ' ');
  std::vector<int> found;
  for (const auto& [slot, record] : records) {
    bool match = false;
    for (const RecordField& field : kRecordTextFields) {
      if (kind == KindAuthors && field.element != ElementAuthors) continue;
      match = match || FindText(RecordText(record, field.element), text, 1) != 0;
    }
    if (match) found.push_back(slot);
  }
  return found;
}

// Random catalogues, with free blocks of every size among the records and
// more bytes than one read ahead holds: the searches on the stored bytes
// find exactly what the searches on the decoded records found, for terms
// taken everywhere a false match or a missed one could hide.
TEST(StoredTextSearch, FindsWhatTheDecodedRecordsHold) {
  for (unsigned seed : {1u, 2u, 3u}) {
    RecordMaker maker(seed);
    StoreRig rig;
    ASSERT_EQ(rig.store.CreateCatalogFile(), StoreOk);
    for (int n = 0; n < 1500; ++n) ASSERT_NE(rig.Save(maker.Record()), 0);
    // Runs of deletions merge into large free blocks; a few saves refill some.
    for (int n = 0; n < 80; ++n) {
      int slot = 1 + maker.Below(rig.catalog->blockCount);
      for (int run = maker.Below(12); run >= 0 && slot <= rig.catalog->blockCount; --run) {
        if (rig.catalog->Slot(slot).state == SlotRecord) {
          ASSERT_EQ(rig.store.DeleteRecord(&slot), StoreOk);
        }
        ++slot;
      }
    }
    for (int n = 0; n < 30; ++n) ASSERT_NE(rig.Save(maker.Record()), 0);
    const std::string file = rig.File();
    ASSERT_GT(file.size(), 2u * 65536) << "the file should need several reads ahead";

    std::vector<std::pair<int, CatalogRecord>> records;
    std::vector<CatalogRecord> plain;
    std::vector<uint16_t> steps;
    for (int i = 1; i <= rig.catalog->blockCount; ++i) {
      if (rig.catalog->Slot(i).state != SlotRecord) continue;
      CatalogRecord record;
      ASSERT_EQ(rig.store.LoadRecord(i, &record), StoreOk);
      records.emplace_back(i, record);
      plain.push_back(record);
      steps.push_back(static_cast<uint16_t>(i));
    }
    for (int n = 0; n < 120; ++n) {
      const std::string term = maker.Term(plain, file);
      for (SelectionKind kind : {KindAuthors, KindAllFields}) {
        SearchTerms terms;
        terms.SetText(term);
        Selection selection;
        rig.ui.Clear();
        ASSERT_TRUE(kind == KindAuthors ? SearchAuthors(rig.store, terms, rig.ui, &selection)
                                        : SearchAllFields(rig.store, terms, rig.ui, &selection));
        std::vector<int> found;
        for (int p = 1; p <= selection.count; ++p) found.push_back(FindSlotOfSummary(*rig.catalog, selection.Entry(p)));
        EXPECT_EQ(found, DecodedSearch(records, kind, term)) << "seed " << seed << " kind " << int{kind}
                                                             << " term \"" << term << "\"";
        EXPECT_EQ(rig.ui.steps, steps);
      }
    }
  }
}

// Data that is no whole record, or that lies outside the bytes looked at,
// is refused as DecodeRecord refuses it.
TEST(StoredTextSearch, RefusesWhatIsNoRecord) {
  CatalogRecord r;
  r.authors = "Dupont";
  const std::string encoded = EncodeRecord(r);
  std::string tooLong = encoded;
  tooLong[2] = 61;  // the title's length
  const std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
  const std::vector<uint8_t> damaged(tooLong.begin(), tooLong.end());
  SearchTerms terms;
  terms.SetText("dupont");
  StoredTextSearch search(KindAuthors, terms);

  search.Look(bytes);
  EXPECT_EQ(search.Test(0, bytes.size()), StoredMatch::kFound);
  EXPECT_EQ(search.Test(0, bytes.size() - 1), StoredMatch::kUnreadable);  // no flags byte
  EXPECT_EQ(search.Test(1, bytes.size()), StoredMatch::kUnreadable);
  EXPECT_EQ(search.Test(bytes.size() + 1, 0), StoredMatch::kUnreadable);
  search.Look(damaged);
  EXPECT_EQ(search.Test(0, damaged.size()), StoredMatch::kUnreadable);
}

}  // namespace
}  // namespace varnelle
