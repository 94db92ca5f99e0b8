/*
 * Pins down the byte layout of catalogue records and the texts derived from it. A record goes
 * through EncodeRecord into a string and back through DecodeRecord, and the tests look both at the
 * bytes in between and at what comes out. The quick checks used on opening, ScanRecord and
 * ScanStoredTexts, are held against full decoding and against a plain restatement of the rule, on
 * generated and damaged data. The tests share no state, and the random ones use fixed seeds, so a
 * failing round recurs on the next run. The helpers' offsets rest on the layout: a two-byte
 * category, twelve length-prefixed texts, a flags byte.
 */
#include "catalog/record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalog/header_text.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

// A code-page-437 literal as a string (built through a call: clang 14
// crashes on a std::string made straight from the literal).
std::string Str(std::string_view text) { return std::string(text); }

// The span borrows the string's memory. A temporary, as in Bytes(EncodeRecord(r)), works as an
// argument within one full expression; a span kept longer would dangle.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The stored reference of an encoding whose title is empty.
std::string StoredReference(const std::string& encoded) {
  // Bytes 0 and 1 hold the category, byte 2 the title length, which has to be 0 here, and byte 3
  // the reference length, so the characters start at 4. The cast keeps a length above 127 from
  // turning negative where char is signed.
  return encoded.substr(4, static_cast<uint8_t>(encoded[3]));
}

CatalogRecord RoundTrip(const CatalogRecord& record) {
  CatalogRecord back;
  std::string encoded = EncodeRecord(record);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns a record.
  EXPECT_TRUE(DecodeRecord(Bytes(encoded), &back));
  return back;
}

TEST(RecordReference, StoredFormAndReadBack) {
  struct Case {
    std::string_view typed;
    std::string_view stored;
    std::string_view readBack;
  };
  // The number reads back right-aligned in four places, so 7 gets three spaces in front however it
  // was typed.
  const std::string_view issue7 = "Trimestra n°   7"_cp437;
  // EncodeReference keeps a compact form only if its decoded text equals the typed one, spaces
  // aside. "Trimestra n°0" gives code 128 and passes. "Trimestra n°300" is past 127, also gives
  // 128, would read back as issue 0 and so stays as typed. "Trimestra n°012" would come back
  // without its leading zero and stays as typed too.
  const Case cases[] = {
      {"Trimestra n°  7"_cp437, "\x01\x07", issue7},
      {"Trimestra n°7"_cp437, "\x01\x07", issue7},
      {"Trimestra n°  7   "_cp437, "\x01\x07", issue7},
      {"Trimestra n°  12"_cp437, "\x01\x0C", "Trimestra n°  12"_cp437},
      {"Trimestra n°0"_cp437, std::string_view("\x01\x00", 2), "Trimestra n°   0"_cp437},
      {"Trimestra Hors-Série"_cp437, "\x02", "Trimestra Hors-Série"_cp437},
      {"Réf. [  12]"_cp437, "\x03\x0C", "Réf. [  12]"_cp437},
      {"Réf. [12]"_cp437, "\x03\x0C", "Réf. [  12]"_cp437},
      // Texts whose compact form would read back as something else.
      {"Réf. [300]"_cp437, "Réf. [300]"_cp437, "Réf. [300]"_cp437},
      {"Trimestra n°300"_cp437, "Trimestra n°300"_cp437, "Trimestra n°300"_cp437},
      {"Trime 12 rouge", "Trime 12 rouge", "Trime 12 rouge"},
      {"Réf. [12] voir aussi"_cp437, "Réf. [12] voir aussi"_cp437, "Réf. [12] voir aussi"_cp437},
      {"Trimestra n°012"_cp437, "Trimestra n°012"_cp437, "Trimestra n°012"_cp437},
      {"Disquette du club", "Disquette du club", "Disquette du club"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The title stays empty because StoredReference counts on it.
    CatalogRecord record;
    record.reference = c.typed;
    std::string encoded = EncodeRecord(record);
    EXPECT_EQ(StoredReference(encoded), c.stored) << Cp437ToUtf8(c.typed);
    EXPECT_EQ(RoundTrip(record).reference, c.readBack) << Cp437ToUtf8(c.typed);
  }
}

// Every compact code, the space among them (issue 32 is 0x01 0x20), in the
// forms a user types it: stored as its two bytes, read back in full.
TEST(RecordReference, EveryCompactCodeSurvivesItsRoundTrip) {
  struct Form {
    std::string_view prefix;
    char code;
    const char* typed;     // printf form of the typed text
    const char* readBack;  // printf form of the text read back
    // The lowest number with a compact form. A bracketed 0 has none: ReferenceCode gives 0 for it,
    // the same as for no number at all. Issue 0 gives 128 and can be told apart.
    int first;
  };
  const Form forms[] = {
      {"Trimestra n°"_cp437, '\x01', "%s%4d", "%s%4d", 0},
      {"Trimestra n°"_cp437, '\x01', "%s%d", "%s%4d", 0},
      {"Trimestra n°"_cp437, '\x01', "%s %d ", "%s%4d", 0},
      {"Réf. ["_cp437, '\x03', "%s%4d]", "%s%4d]", 1},
      {"Réf. ["_cp437, '\x03', "%s%d]", "%s%4d]", 1},
  };
  for (const Form& f : forms) {
    // 127 is the highest number that fits: the top bit of a reference code marks an issue, which
    // leaves seven bits for the number.
    for (int n = f.first; n <= 127; ++n) {
      char typed[80], readBack[80];
      // A string_view need not end in a NUL, which %s relies on, hence the copy; it lives until
      // snprintf returns.
      std::snprintf(typed, sizeof typed, f.typed, std::string(f.prefix).c_str(), n);
      std::snprintf(readBack, sizeof readBack, f.readBack, std::string(f.prefix).c_str(), n);
      CatalogRecord record;
      record.reference = typed;
      // The initializer list makes number 0 count as a stored byte; as a C string the text would
      // end there.
      EXPECT_EQ(StoredReference(EncodeRecord(record)), std::string({f.code, static_cast<char>(n)}))
          << Cp437ToUtf8(typed);
      EXPECT_EQ(RoundTrip(record).reference, readBack) << Cp437ToUtf8(typed);
    }
  }
}

// Decoding takes more than encoding produces: numbers from 128 to 255, and a special issue with a
// second byte, which it ignores.
TEST(RecordReference, DecodesEveryStoredForm) {
  EXPECT_EQ(DecodeReference(std::string_view("\x01\xFF", 2)), "Trimestra n° 255"_cp437);
  EXPECT_EQ(DecodeReference("\x02z"), "Trimestra Hors-Série"_cp437);
  EXPECT_EQ(DecodeReference("\x03\x7F"), "Réf. [ 127]"_cp437);
  EXPECT_EQ(DecodeReference(std::string_view("\x01\x00", 2)), "Trimestra n°   0"_cp437);
  EXPECT_EQ(DecodeReference("\x03\x07"), "Réf. [   7]"_cp437);
  EXPECT_EQ(DecodeReference("\x03\x2A"), "Réf. [  42]"_cp437);
  // A numbered code is exactly two bytes long, so 0x01 alone and the three bytes below pass
  // through as ordinary text.
  EXPECT_EQ(DecodeReference("\x01"), "\x01");
  EXPECT_EQ(DecodeReference("\x03\x01x"), "\x03\x01x");
  // Never longer than a field holds.
  EXPECT_EQ(DecodeReference(std::string(70, 'r')), std::string(60, 'r'));
}

TEST(RecordReference, ReferenceCodes) {
  struct Case {
    std::string_view reference;
    int code;
  };
  // An issue gives 128 plus its number and a bracketed text the number alone, both taken from the
  // first run of digits. "Trime 0127 bis" gives 128 + 127 = 255; 200 is past 127 and counts as 0,
  // leaving 128. One bracket of either kind is enough ("Volume 5]"), and the prefix must match in
  // case.
  const Case cases[] = {
      {"Trimestra n°  12"_cp437, 140}, {"Réf. [  12]"_cp437, 12},
      {"Trimestra n°200"_cp437, 128},  {"Trimestra Hors-Série"_cp437, 0},
      {"Disquette 12", 0},             {"Trime 0127 bis", 255},
      {"Trime", 0},                    {"[sans numéro]"_cp437, 0},
      {"Volume 5]", 5},                {"Réf. [128]"_cp437, 0},
      {"trimestra n°12"_cp437, 0},     {"Trimestra n°12 et 40"_cp437, 140},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReferenceCode(c.reference), c.code) << Cp437ToUtf8(c.reference);
  }
}

TEST(RecordRequirements, DefaultsStoredAsMarkerInAnyCase) {
  struct Case {
    std::string typed;
    // Whether the stored text is the single byte 0x01. Such a field reads back in the default's
    // own spelling, so the typed case is lost.
    bool marker;
    std::string readBack;
  };
  for (size_t i = 0; i < RequirementFields().size(); ++i) {
    const RequirementField& f = RequirementFields()[i];
    std::string lower(f.defaultText), upper(f.defaultText);
    for (char& ch : lower) ch = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
    for (char& ch : upper) ch = (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
    const Case cases[] = {
        {std::string(f.defaultText), true, std::string(f.defaultText)},
        {lower, true, std::string(f.defaultText)},
        {upper + "  ", true, std::string(f.defaultText)},
        {"", false, ""},
        {std::string(f.defaultText) + " SA", false, std::string(f.defaultText) + " SA"},
    };
    for (const Case& c : cases) {
      CatalogRecord record;
      record.*f.field = c.typed;
      std::string encoded = EncodeRecord(record);
      // Requirement field i is the (i + 5)th text after the category word.
      size_t pos = 2;
      // Hops from length byte to length byte over title, reference, keywords, authors and the i
      // requirement fields before this one. The other texts are empty here, so for i = 2 six hops
      // of one byte lead from 2 to 8. This ties the order of RequirementFields to the order in the
      // data.
      for (size_t t = 0; t < 4 + i; ++t) pos += 1 + static_cast<uint8_t>(encoded[pos]);
      std::string stored = encoded.substr(pos + 1, static_cast<uint8_t>(encoded[pos]));
      EXPECT_EQ(stored == "\x01", c.marker) << i << " " << Cp437ToUtf8(c.typed);
      EXPECT_EQ(RoundTrip(record).*f.field, c.readBack) << i << " " << Cp437ToUtf8(c.typed);
    }
  }
  // Only A-Z fold: an upper-case accent makes another text.
  CatalogRecord record;
  // In code page 437 É is 0x90 and é is 0x82, two bytes that A-Z folding leaves apart.
  record.hardware = "DISQUE DUR CONSEILLÉ"_cp437;
  EXPECT_EQ(RoundTrip(record).hardware, "DISQUE DUR CONSEILLÉ"_cp437);
}

// A record that storing leaves unchanged, which the equality checks need. Its reference already
// has the four-place form: "Réf. [42]" would read back with two more spaces and compare unequal.
// The 0xFF byte and the empty texts between filled ones exercise high bytes and zero lengths.
CatalogRecord FullRecord() {
  CatalogRecord r;
  r.category = 0x040C;
  r.cardCga = r.cardVga = true;
  r.title = "Chasseur de virus";
  r.reference = "Réf. [  42]"_cp437;
  r.keywords = std::string("Virus,\xFF") + Str("Sécurité"_cp437);
  r.authors = "Ana Prieur";
  r.publisher = "Logiciels du Nord";
  r.dosVersion = "DOS 3.3";
  r.memory = "640K";
  r.hardware = "";
  r.description = {"Ligne un", "", "Ligne trois", "Ligne quatre"};
  return r;
}

TEST(RecordEncoding, RoundTripsEveryFieldAndCardFlags) {
  for (int flags = 0; flags < 16; ++flags) {
    CatalogRecord r = FullRecord();
    r.cardMono = flags & 1;
    r.cardCga = flags & 2;
    r.cardEga = flags & 4;
    r.cardVga = flags & 8;
    std::string encoded = EncodeRecord(r);
    // The flags are the last byte: mono 1, CGA 2, EGA 4, VGA 8, so CGA with VGA gives 10.
    EXPECT_EQ(static_cast<uint8_t>(encoded.back()), flags);
    EXPECT_EQ(RoundTrip(r), r) << flags;
  }
  std::string encoded = EncodeRecord(FullRecord());
  // The category is stored low byte first, so 0x040C becomes 0x0C 0x04.
  EXPECT_EQ(encoded.substr(0, 2), "\x0C\x04");
}

// Each field reaches the file on its own, and the equality the tests
// compare records with sees each one.
TEST(RecordEncoding, EachFieldAloneRoundTrips) {
  using Set = void (*)(CatalogRecord&);
  // The values must come back exactly as set; "Disquette 3", for one, has no compact form that
  // would respace it.
  const Set fields[] = {
      [](CatalogRecord& r) { r.category = 0x0304; },
      [](CatalogRecord& r) { r.cardMono = true; },
      [](CatalogRecord& r) { r.cardCga = true; },
      [](CatalogRecord& r) { r.cardEga = true; },
      [](CatalogRecord& r) { r.cardVga = true; },
      [](CatalogRecord& r) { r.title = "Titre"; },
      [](CatalogRecord& r) { r.reference = "Disquette 3"; },
      [](CatalogRecord& r) { r.keywords = "Jeux"; },
      [](CatalogRecord& r) { r.authors = "Ana Prieur"; },
      [](CatalogRecord& r) { r.publisher = "Logiciels du Nord"; },
      [](CatalogRecord& r) { r.dosVersion = "DOS 5"; },
      [](CatalogRecord& r) { r.memory = "512K"; },
      [](CatalogRecord& r) { r.hardware = "Souris"; },
      [](CatalogRecord& r) { r.description[3] = "Fin"; },
  };
  for (size_t i = 0; i < std::size(fields); ++i) {
    CatalogRecord r;
    fields[i](r);
    // If equality overlooked a field, the round-trip comparison below would pass even when that
    // field was lost.
    EXPECT_NE(r, CatalogRecord{}) << i;
    EXPECT_NE(EncodeRecord(r), EncodeRecord(CatalogRecord{})) << i;
    EXPECT_EQ(RoundTrip(r), r) << i;
  }
}

TEST(RecordEncoding, TrailingSpacesRemovedOnACopy) {
  CatalogRecord r = FullRecord();
  // 57 + 3 makes 60, the longest text a field holds, so the result shows trimming and not the cut
  // at the limit.
  r.title = std::string(57, 'T') + "   ";
  r.description[3] = "fin   ";
  r.keywords = "Jeux   ";
  CatalogRecord original = r;
  CatalogRecord back = RoundTrip(r);
  // The caller's record keeps its spaces; the encoded copy alone loses them.
  EXPECT_EQ(r, original);
  EXPECT_EQ(back.title, std::string(57, 'T'));
  EXPECT_EQ(back.description[3], "fin");
  EXPECT_EQ(back.keywords, "Jeux");
}

TEST(RecordEncoding, SmallestAndLargestRecords) {
  std::string smallest = EncodeRecord(CatalogRecord{});
  // Two category bytes, twelve zero lengths and the flags make 15; the block prefix adds 3.
  EXPECT_EQ(smallest.size() + kBlockPrefixSize, 18u);

  CatalogRecord big;
  for (std::string* text : {&big.title, &big.reference, &big.keywords, &big.authors, &big.publisher,
                            &big.dosVersion, &big.memory, &big.hardware}) {
    *text = std::string(60, 'x');
  }
  for (std::string& line : big.description) line = std::string(60, 'y');
  std::string largest = EncodeRecord(big);
  // Twelve full texts of 1 + 60 bytes, the category and the flags: 2 + 12 * 61 + 1 = 735.
  EXPECT_EQ(largest.size(), kMaxEncodedRecord);
  // Bytes after the flags must be tolerated, since a free block taken whole can be larger than the
  // record put in it. Here 735 + 4 + 3 = 742.
  std::string withSlack = largest + std::string(4, '\0');
  EXPECT_EQ(withSlack.size() + kBlockPrefixSize, 742u);
  CatalogRecord back;
  ASSERT_TRUE(DecodeRecord(Bytes(withSlack), &back));
  EXPECT_EQ(back, big);

  // A field longer than a record holds is cut rather than made unreadable.
  big.title = std::string(70, 'z');
  ASSERT_TRUE(DecodeRecord(Bytes(EncodeRecord(big)), &back));
  EXPECT_EQ(back.title, std::string(60, 'z'));
}

TEST(RecordDecoding, RefusesDamagedData) {
  std::string good = EncodeRecord(FullRecord());
  // Known contents in out make a refused decode show if it wrote part of its result.
  CatalogRecord untouched = FullRecord(), out = untouched;
  // Every cut short of the flags byte runs a text (or the flags) past the data.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DecodeRecord(Bytes(good.substr(0, n)), &out)) << n;
  }
  EXPECT_EQ(out, untouched);

  std::string tooLong = EncodeRecord(CatalogRecord{});
  tooLong[2] = 61;  // title length
  tooLong.insert(3, std::string(61, 'a'));
  EXPECT_FALSE(DecodeRecord(Bytes(tooLong), &out));
  // The same data with one character less, exactly at the limit, must pass: the length alone
  // caused the refusal above.
  tooLong[2] = 60;
  tooLong.erase(3, 1);
  EXPECT_TRUE(DecodeRecord(Bytes(tooLong), &out));
  EXPECT_EQ(out.title, std::string(60, 'a'));

  std::string pastEnd = EncodeRecord(CatalogRecord{});
  // The empty record has 15 bytes, so this length sits at offset 13 with just the flags byte
  // behind it.
  pastEnd[pastEnd.size() - 2] = 5;  // last description line claims 5 bytes
  EXPECT_FALSE(DecodeRecord(Bytes(pastEnd), &out));
}

// A reader of many records decodes each over the one before: nothing of
// that one may stay, whatever the fields of the next hold or lack.
TEST(RecordDecoding, OverAnotherRecordGivesTheNewOneAlone) {
  CatalogRecord defaults;
  defaults.publisher = "Calypsor";
  defaults.memory = "256K";
  defaults.reference = Str("Trimestra n°  12"_cp437);
  CatalogRecord plain = FullRecord();
  plain.reference = "Disquette 3";
  plain.cardMono = true;
  // The order puts an empty record right after a full one, so texts, description lines or card
  // flags left behind would show.
  const std::vector<CatalogRecord> records{FullRecord(), CatalogRecord{}, plain, defaults, FullRecord(), plain};
  CatalogRecord reused;
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(DecodeRecord(Bytes(EncodeRecord(records[i])), &reused)) << i;
    // The yardstick is a decode into a fresh record, not records[i], so changes that storing
    // itself makes to a text do not count.
    EXPECT_EQ(reused, RoundTrip(records[i])) << i;
  }
}

// Opening reads only a record's head: it must refuse exactly the data a
// full decoding refuses, and see the same four fields in what it accepts.
TEST(RecordDecoding, TheHeadAgreesWithTheWholeRecord) {
  std::mt19937 rng(4711);
  // Gives 0 to most characters from 'A' to '|', so no spaces or digits. The generator is captured
  // by reference, or repeated calls would not advance the shared sequence.
  auto text = [&rng](size_t most) {
    std::string t(rng() % (most + 1), ' ');
    for (char& c : t) c = static_cast<char>('A' + rng() % 60);
    return std::string(StoredFieldText(t));
  };
  // Compact and as-typed references mixed: 130 is past 127, so that issue is stored as typed, with
  // code 128.
  const std::string_view references[] = {"Trimestra n°12"_cp437, "Trimestra n°130"_cp437, "Réf. [7]"_cp437,
                                    "Trimestra Hors-Série"_cp437, "[200]", "Disquette 3", ""};
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    CatalogRecord r;
    r.category = static_cast<uint16_t>(rng());
    r.title = text(60);
    r.reference = std::string(references[rng() % std::size(references)]);
    r.keywords = text(60);
    r.authors = text(60);
    r.description[rng() % 4] = text(60);
    std::string data = EncodeRecord(r);
    // Damage most of them: a byte changed, the data cut or lengthened.
    switch (rng() % 4) {
      // The changed byte may be a length, or merely a character or a flag, so damaged data can
      // still be valid. The expected outcome is therefore what DecodeRecord says, not the kind of
      // damage.
      case 0: data[rng() % data.size()] = static_cast<char>(rng()); break;
      case 1: data.resize(rng() % data.size()); break;
      case 2: data += std::string(rng() % 5, static_cast<char>(rng())); break;
      default: break;
    }
    CatalogRecord whole;
    // The head holds views, so data must stay alive and unchanged until the comparisons below are
    // done.
    RecordHead head;
    const bool decoded = DecodeRecord(Bytes(data), &whole);
    ASSERT_EQ(ScanRecord(Bytes(data), &head), decoded) << round;
    if (!decoded) continue;
    ++accepted;
    EXPECT_EQ(head.category, whole.category);
    EXPECT_EQ(head.title, whole.title);
    EXPECT_EQ(head.keywords, whole.keywords);
    EXPECT_EQ(DecodeReference(head.storedReference), whole.reference);
    // Damage can push a code's number past 127. Stored 0x01 0xC8 gives 128, and so does its
    // decoded text "Trimestra n° 200".
    EXPECT_EQ(StoredReferenceCode(head.storedReference), ReferenceCode(whole.reference)) << whole.reference;
  }
  // Guards the test itself: with hardly any acceptances or refusals the agreement above would
  // prove little. About 750 of the 3000 rounds are cut short and refused.
  EXPECT_GT(accepted, 1000);
  EXPECT_LT(accepted, 2900);
}

// The rule of a record's data spelled out field by field: a category word,
// then twelve texts, each a length of at most 60 and its characters, with
// one byte more inside the data after them. The check of every record on
// opening folds these steps together.
bool PlainRecordCheck(const std::string& data, StoredTexts* texts) {
  // 2 + 12 + 1 bytes is the empty record. The test also keeps the first read, data[2], in range.
  if (data.size() < 15) return false;
  size_t at = 2;
  for (std::string_view& text : *texts) {
    const size_t length = static_cast<uint8_t>(data[at]);
    // The >= demands a byte beyond the text: the next length or, after the twelfth, the flags.
    // That keeps data[at] in range on the next turn. In 15 bytes the last length is at 13: a
    // length of 0 gives 14 and passes, 1 gives 15 and fails.
    if (length > 60 || at + 1 + length >= data.size()) return false;
    // The views point into data, and those set before a refusal stay set.
    text = std::string_view(data).substr(at + 1, length);
    at += 1 + length;
  }
  return true;
}

TEST(RecordDecoding, TheStoredTextsFollowThePlainRule) {
  // Every length of each text, with data that ends just before, at and just
  // after the byte that must follow it; then random damage.
  std::mt19937 rng(1234);
  std::vector<std::string> cases;
  for (size_t field = 0; field < 12; ++field) {
    for (size_t length : {0, 1, 59, 60, 61, 62, 200, 255}) {
      std::string data(2, 'C');
      for (size_t i = 0; i < 12; ++i) {
        const size_t n = i == field ? length : rng() % 4;
        data += static_cast<char>(n);
        data += std::string(std::min<size_t>(n, 300), 'x');
        if (i == field) {
          // The data stops right after the text under test, or one or two bytes sooner; with no
          // byte following the text it must be refused.
          for (size_t cut = 0; cut < 3 && cut <= data.size(); ++cut) cases.push_back(data.substr(0, data.size() - cut));
          // After the twelfth text this one byte is enough, and the data passes if the length
          // does. After an earlier text 'z' is read as a length of 122 and refused.
          cases.push_back(data + 'z');
        }
      }
      cases.push_back(data);
      cases.push_back(data + 'F');
      // Extra bytes behind the flags must not change the verdict.
      cases.push_back(data + "F\x7F\x7F");
    }
  }
  for (int round = 0; round < 2000; ++round) {
    std::string data(15 + rng() % 120, '\0');
    // Seven bytes in eight are below 8, so a chain of twelve lengths often fits the data; the rest
    // are arbitrary and break some chains.
    for (char& c : data) c = static_cast<char>(rng() % 8 == 0 ? rng() : rng() % 8);
    cases.push_back(data);
  }
  int accepted = 0;
  for (const std::string& data : cases) {
    StoredTexts expected{}, texts{};
    const bool plain = PlainRecordCheck(data, &expected);
    ASSERT_EQ(ScanStoredTexts(Bytes(data), &texts), plain) << testing::PrintToString(data);
    // After a refusal the two arrays may be filled to different points, so they are compared for
    // accepted data alone.
    if (!plain) continue;
    ++accepted;
    EXPECT_EQ(texts, expected);
  }
  // The constructed cases yield just 100 acceptances (12 fields, 4 valid lengths, 2 endings, plus
  // 4 for 'z' after the last text), so the random ones must contribute as well.
  EXPECT_GT(accepted, 200);
  EXPECT_LT(accepted, static_cast<int>(cases.size()) - 200);
}

TEST(RecordReference, CodeOfEveryShortStoredFormAsDecoded) {
  // Opening reads the code straight off the stored bytes; every form of one
  // or two bytes, the compact codes among them, gives what decoding does.
  for (int first = 0; first < 256; ++first) {
    std::string one(1, static_cast<char>(first));
    // A lone 0x02 decodes to the special issue, which has no digit; taken as raw text it has no
    // bracket. Both ways give 0.
    ASSERT_EQ(StoredReferenceCode(one), ReferenceCode(DecodeReference(one))) << first;
    for (int second = 0; second < 256; ++second) {
      std::string two = one + static_cast<char>(second);
      ASSERT_EQ(StoredReferenceCode(two), ReferenceCode(DecodeReference(two))) << first << " " << second;
    }
  }
}

TEST(RecordHeader, BytesOfTheHeaderText) {
  std::string header = BuildHeaderText("Varnelle", "Mes jeux");
  std::string expected = "CATALOGUE DE VARNELLE\r\nVarnelle\r\nMes jeux\r\n\x1A";
  // Fatal, because substr below throws when the header is shorter than the expected text. The
  // fixed size matters: the store writes its record count at offset 118, right behind the header.
  ASSERT_EQ(header.size(), 118u);
  EXPECT_EQ(header.substr(0, expected.size()), expected);
  EXPECT_EQ(header.substr(expected.size()), std::string(118 - expected.size(), '\0'));

  // Over-long names are cut to 50 and 40 characters, which fills the header without padding: 23 +
  // 50 + 2 + 40 + 2 + 1 = 118.
  std::string full = BuildHeaderText(std::string(60, 'P'), std::string(45, 'D'));
  EXPECT_EQ(full, "CATALOGUE DE VARNELLE\r\n" + std::string(50, 'P') + "\r\n" + std::string(40, 'D') +
                      "\r\n\x1A");
}

TEST(RecordCategories, Texts) {
  struct Case {
    uint16_t code;
    std::string_view text;
  };
  // The high byte picks the group from 1 to 4 and the low byte the name, counted from 1. A zero in
  // either, or a number past the group's names, gives an empty text.
  const Case cases[] = {
      {0x040C, "Utilitaires:  Virus"},
      {0x040B, "Utilitaires:  Securité"_cp437},
      {0x0101, "Applications:  Acquisition de données"_cp437},
      {0x0112, "Applications:  Divers"},
      {0x0113, ""},  // past the largest group
      {0x020D, "Education:  Scolarité, EAO"_cp437},
      {0x020E, "Education:  Tout-petits"},
      {0x020F, "Education:  Divers"},
      {0x0304, "Divertissement:  Aventure/Jeu de rôle"_cp437},
      {0x0000, ""},
      {0x0100, ""},
      {0x0210, ""},
      {0x0310, ""},
      {0x040E, ""},
      {0x0501, ""},
      {0x00FF, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CategoryText(c.code), c.text) << std::hex << c.code;
  }
}

TEST(RecordCategories, ChooserCountsAndNames) {
  // The second group counts 13 names but holds 15: the last two, 0x020E and 0x020F, still have a
  // text although they lie past the count.
  const std::vector<int> counts = {18, 13, 15, 13}, named = {18, 15, 15, 13};
  for (size_t g = 0; g < 4; ++g) {
    const CategoryGroup& group = CategoryTable()[g];
    EXPECT_EQ(group.count, counts[g]) << g;
    size_t n = 0;
    while (n < group.names.size() && !group.names[n].empty()) ++n;
    EXPECT_EQ(static_cast<int>(n), named[g]) << g;
    // Names fill the front of the array without gaps, so the first empty one ends the list.
    for (size_t i = n; i < group.names.size(); ++i) EXPECT_TRUE(group.names[i].empty());
    EXPECT_LE(group.name.size(), 21u);
    for (std::string_view name : group.names) EXPECT_LE(name.size(), 25u);
  }
}

}  // namespace
}  // namespace varnelle
