// A catalogue record (one software package) and its file encoding.
#ifndef VARNELLE_CATALOG_RECORD_H_
#define VARNELLE_CATALOG_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varnelle {

inline constexpr size_t kMaxFieldLength = 60;
inline constexpr size_t kMaxEncodedRecord = 735;    // 2 + 12 x 61 + 1
inline constexpr size_t kMaxRecordData = 739;       // the record and 4 slack bytes
inline constexpr size_t kBlockPrefixSize = 3;       // dataLength word, state byte
inline constexpr size_t kLargestRecordBlock = kBlockPrefixSize + kMaxRecordData;

struct CatalogRecord {
  uint16_t category = 0;  // group in the high byte, subcategory in the low byte
  bool cardMono = false;
  bool cardCga = false;
  bool cardEga = false;
  bool cardVga = false;
  std::string title;
  std::string reference;  // decoded, readable form
  std::string keywords;
  std::string authors;
  std::string publisher;
  std::string dosVersion;
  std::string memory;
  std::string hardware;
  std::array<std::string, 4> description;

  bool operator==(const CatalogRecord&) const = default;
};

// A field's text as a record stores it: trailing spaces removed, then cut
// to 60 characters. Summaries made at saving use it to match a reload.
std::string_view StoredFieldText(std::string_view text);

// The encoded bytes of a record (at most 735); the record is not changed.
std::string EncodeRecord(const CatalogRecord& record);

// Decodes the data of a record block (slack bytes after the flags ignored).
// False for damaged data: a text running past the data or longer than 60.
bool DecodeRecord(std::span<const uint8_t> data, CatalogRecord* record);

// What opening keeps of a record, seen in its data without decoding the
// rest: the views point into the data.
struct RecordHead {
  uint16_t category = 0;
  std::string_view title;
  std::string_view storedReference;  // as stored: DecodeReference reads it
  std::string_view keywords;
  std::span<const uint8_t> data;  // the whole record data
};

// Checks the data of a record block exactly as DecodeRecord does and gives
// its head; false where DecodeRecord is false.
bool ScanRecord(std::span<const uint8_t> data, RecordHead* head);

// The twelve texts of a record in their stored form, in the file's order
// (text k + 1 is RecordTextElement k + 1), pointing into the data.
using StoredTexts = std::array<std::string_view, 12>;
// Checks the data as DecodeRecord does; false where it is false.
bool ScanStoredTexts(std::span<const uint8_t> data, StoredTexts* texts);

// Stored in place of a requirement field that holds its default text.
inline constexpr std::string_view kDefaultMarker = "\x01";

// 128 + N for an issue of the magazine, N for a bracketed number, else 0.
uint8_t ReferenceCode(std::string_view reference);

// The same code for a reference in its stored form:
// ReferenceCode(DecodeReference(stored)).
uint8_t StoredReferenceCode(std::string_view stored);

// The decoded form of a stored reference.
std::string DecodeReference(std::string_view stored);

// True for a stored reference that is a compact code, whose decoded form is
// another text; the others decode as themselves.
bool IsCompactReference(std::string_view stored);

// The stored form of a reference (trailing spaces already removed): a
// compact code only when it reads back as the same text, spaces aside.
std::string EncodeReference(std::string_view reference);

// The four requirement fields and their default texts (code page 437).
struct RequirementField {
  std::string CatalogRecord::*field;
  std::string_view defaultText;
};
const std::array<RequirementField, 4>& RequirementFields();

// "Utilitaires:  Virus" for 0x040C; empty for 0 or an unknown code.
std::string CategoryText(uint16_t code);
// What joins the two names in that text.
inline constexpr std::string_view kCategorySeparator = ":  ";
// The names of the group and of the subcategory; false where CategoryText
// is empty.
bool CategoryNames(uint16_t code, std::string_view* group, std::string_view* name);

struct CategoryGroup {
  std::string_view name;
  uint8_t count;  // how many subcategories the chooser offers
  std::array<std::string_view, 18> names;
};
// The four groups, in code page 437.
const std::array<CategoryGroup, 4>& CategoryTable();

}  // namespace varnelle

#endif  // VARNELLE_CATALOG_RECORD_H_
