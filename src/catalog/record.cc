// The file form of a record: a category word, twelve length-prefixed texts
// and a byte of graphics-card flags.
#include "catalog/record.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/record_fields.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr size_t kMinEncodedRecord = 15;  // word, twelve empty texts, flags
constexpr size_t kStoredTexts = std::tuple_size_v<StoredTexts>;

constexpr std::array<RequirementField, 4> kRequirementFields = {{
    {&CatalogRecord::publisher, "Calypsor"},
    {&CatalogRecord::dosVersion, "DOS 2.1 ou plus"},
    {&CatalogRecord::memory, "256K"},
    {&CatalogRecord::hardware, "Disque dur conseillé"_cp437},
}};

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b, 1, 1, 255) == 0; }

// Checks the data as DecodeRecord does and gives the first N of its twelve
// texts, in one pass without the reader's calls: opening and the searches
// go through every record. Each text is a length byte and at most 60
// characters with a byte after them inside the data (the next length, or
// the flags after the last), so that the length read next is always inside
// the data.
template <size_t N>
bool ScanTexts(std::span<const uint8_t> data, std::array<std::string_view, N>* texts) {
  static_assert(N <= kStoredTexts);
  if (data.size() < kMinEncodedRecord) return false;
  const uint8_t* const end = data.data() + data.size();
  // The twelve lengths, each found from the one before, are what the check
  // waits on: each is a single load from the text before it and its
  // length, and a length over 60 is only noted, so that no other step
  // stands between one load and the next.
  const uint8_t* text = data.data() + 3;
  size_t length = text[-1];
  size_t tooLong = 0;
  for (size_t i = 0; i < kStoredTexts; ++i) {
    if (static_cast<size_t>(end - text) <= length) return false;
    tooLong |= kMaxFieldLength - length;  // wraps, setting the top bit, past 60
    if (i < N) (*texts)[i] = std::string_view(reinterpret_cast<const char*>(text), length);
    const size_t next = text[length];  // the next length, or the flags after the last text
    text += length + 1;
    length = next;
  }
  return tooLong >> (8 * sizeof tooLong - 1) == 0;
}

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Writes a text already in its stored form: a field is trimmed before it is
// encoded, never after, since a compact reference may end in the code 0x20.
void PutText(std::string* out, std::string_view stored) {
  out->push_back(static_cast<char>(stored.size()));
  out->append(stored);
}

}  // namespace

std::string_view StoredFieldText(std::string_view text) {
  return WithoutTrailingSpaces(text).substr(0, kMaxFieldLength);
}

const std::array<RequirementField, 4>& RequirementFields() { return kRequirementFields; }

std::string EncodeRecord(const CatalogRecord& record) {
  std::string out;
  out.reserve(kMaxEncodedRecord);
  AppendLe16(&out, record.category);
  PutText(&out, StoredFieldText(record.title));
  PutText(&out, EncodeReference(StoredFieldText(record.reference)));
  PutText(&out, StoredFieldText(record.keywords));
  PutText(&out, StoredFieldText(record.authors));
  for (const RequirementField& f : kRequirementFields) {
    std::string_view text = StoredFieldText(record.*f.field);
    PutText(&out, SameText(text, f.defaultText) ? kDefaultMarker : text);
  }
  for (const std::string& line : record.description) PutText(&out, StoredFieldText(line));
  out.push_back(static_cast<char>(record.cardMono | (record.cardCga << 1) | (record.cardEga << 2) |
                                  (record.cardVga << 3)));
  return out;
}

bool ScanStoredTexts(std::span<const uint8_t> data, StoredTexts* texts) { return ScanTexts(data, texts); }

bool ScanRecord(std::span<const uint8_t> data, RecordHead* head) {
  std::array<std::string_view, ElementKeywords> texts;
  if (!ScanTexts(data, &texts)) return false;
  *head = RecordHead{ReadLe16(data.data()), texts[ElementTitle - 1], texts[ElementReference - 1],
                     texts[ElementKeywords - 1], data};
  return true;
}

bool DecodeRecord(std::span<const uint8_t> data, CatalogRecord* record) {
  // All is checked before a field changes, so that damaged data leaves the
  // record as it was. The texts are copied over the strings already there:
  // a reader of many records into one keeps their room.
  StoredTexts texts;
  if (!ScanTexts(data, &texts)) return false;
  const std::string_view last = texts.back();
  const uint8_t flags = data[static_cast<size_t>(reinterpret_cast<const uint8_t*>(last.data()) - data.data()) +
                             last.size()];
  record->category = ReadLe16(data.data());
  for (size_t i = 0; i < kStoredTexts; ++i) {
    const int element = static_cast<int>(i) + 1;
    if (element != ElementReference) RecordText(*record, element).assign(texts[i]);
  }
  const std::string_view storedReference = texts[ElementReference - 1];
  if (IsCompactReference(storedReference)) {
    record->reference = DecodeReference(storedReference);
  } else {
    record->reference.assign(storedReference);
  }
  for (const RequirementField& f : kRequirementFields) {
    if ((*record).*f.field == kDefaultMarker) ((*record).*f.field).assign(f.defaultText);
  }
  record->cardMono = flags & 1;
  record->cardCga = flags & 2;
  record->cardEga = flags & 4;
  record->cardVga = flags & 8;
  return true;
}

}  // namespace varnelle
