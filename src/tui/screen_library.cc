/*
 * Opens a screen library and turns its stored screens and attribute tables into images and
 * colours. Opening keeps the start of the file, directory included, in memory and leaves the file
 * open, because screens beyond that part are read on demand into a buffer at the end of the same
 * block. A fetch goes from the directory entry to the attribute table it names, then to the stored
 * bytes, and fails if one of them does not hold up.
 */
#include "tui/screen_library.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "text/little_endian.h"
#include "tui/library_entries.h"
#include "tui/stored_screen.h"

namespace varnelle {
namespace {

constexpr size_t kHeaderSize = 4;
constexpr uint8_t kPlainAttribute = 0x07;
constexpr int kMaxTableLength = 16;

}  // namespace

// The attribute bytes are replaced in place. Only their low four bits count, so 0x1C takes
// table[12] and no stored value can index past the table.
bool ExpandScreen(std::span<const uint8_t> stored, const uint8_t (&table)[16], ScreenImage* image) {
  if (DecodeStoredScreen(stored, image) == 0) return false;
  const size_t cells = static_cast<size_t>(image->width) * image->height;
  for (size_t i = 0; i < cells; ++i) image->cells[2 * i + 1] = table[image->cells[2 * i + 1] & 0x0F];
  return true;
}

ScreenLibrary::~ScreenLibrary() {
  if (file_ >= 0) dos_.Close(file_);
}

// A library already open is dropped first, so a failed call leaves none open. The new handle and
// sizes are stored only once both reads have succeeded.
uint16_t ScreenLibrary::OpenScreenLibrary(std::string_view fileName, DiskMissingHandler handler) {
  if (file_ >= 0) dos_.Close(file_);
  file_ = -1;
  resident_.clear();
  residentSize_ = bufferSize_ = 0;

  std::string directory;
  FileHandle handle = -1;
  if (dos_.Open(fileName, OpenMode::kRead, &handle) == dos::kOk) {
    directory = dos_.ExpandPath(fileName);
  } else if ((dos_.DosVersion() >> 8) >= 3) {
    std::string besideProgram = SplitDosPath(dos_.ProgramPath()).directory;
    if (dos_.Open(besideProgram + std::string(fileName), OpenMode::kRead, &handle) != dos::kOk) return 1;
    directory = besideProgram;
  } else {
    return 1;
  }
  DosPathParts parts = SplitDosPath(fileName);
  libraryName_ = (parts.name + parts.extension).substr(0, 12);
  if (!directory.empty()) libraryDrive_ = directory[0];

  // A read cut short fails (kReadPastEnd): the file is shorter than asked.
  uint8_t header[kHeaderSize];
  uint32_t done = 0;
  if (dos_.Read(handle, header, kHeaderSize, &done) != dos::kOk) {
    dos_.Close(handle);
    return 2;
  }
  const uint16_t residentSize = ReadLe16(header);
  const uint16_t bufferSize = ReadLe16(header + 2);
  std::vector<uint8_t> block(static_cast<size_t>(residentSize) + bufferSize, 0);
  // Reading restarts at byte 0 so that the header is part of the block; an offset then means the
  // same place in memory as in the file.
  if (dos_.Seek(handle, 0) != dos::kOk ||
      (residentSize > 0 && dos_.Read(handle, block.data(), residentSize, &done) != dos::kOk)) {
    dos_.Close(handle);
    return 2;
  }
  file_ = handle;
  resident_ = std::move(block);
  residentSize_ = residentSize;
  bufferSize_ = bufferSize;
  handler_ = std::move(handler);
  return 0;
}

// Entry n starts at byte 4n + 1, so entry 1 is at 5. Its last byte is a table number for a screen
// but a length for a table.
bool ScreenLibrary::DirectoryEntry(int n, uint16_t* dataOffset, uint8_t* tableRef) const {
  const size_t at = 4 * static_cast<size_t>(n) + 1;
  if (n < 1 || at + 4 > residentSize_) return false;
  *dataOffset = ReadLe16(resident_.data() + at);
  *tableRef = resident_[at + 3];
  return true;
}

bool ScreenLibrary::ReadTable(int n, uint8_t (&table)[16]) const {
  std::fill(std::begin(table), std::end(table), kPlainAttribute);
  uint16_t offset = 0;
  uint8_t length = 0;
  if (!DirectoryEntry(n, &offset, &length)) return false;
  // Both halves must fit, colour first and monochrome after it: with length 12 at offset 100 they
  // are bytes 100 to 111 and 112 to 123.
  if (length < 1 || length > kMaxTableLength || offset + 2u * length > residentSize_) return false;
  const uint8_t* half = &resident_[offset + (ColourDisplay ? 0 : length)];
  std::copy(half, half + length, table);
  return true;
}

bool ScreenLibrary::TryFetch(ScreenImage* image, uint8_t n) {
  uint16_t offset = 0;
  uint8_t tableEntry = 0;
  uint8_t table[16];
  if (!DirectoryEntry(n, &offset, &tableEntry) || !ReadTable(tableEntry, table)) return false;
  if (offset < residentSize_) {
    return ExpandScreen(std::span<const uint8_t>(resident_).subspan(offset, residentSize_ - offset), table, image);
  }
  if (bufferSize_ == 0 || dos_.Seek(file_, offset) != dos::kOk) return false;
  uint8_t* buffer = resident_.data() + residentSize_;
  uint32_t done = 0;
  DosStatus status = dos_.Read(file_, buffer, bufferSize_, &done);
  // The last screen of the file may be shorter than the buffer.
  if ((status != dos::kOk && status != dos::kReadPastEnd) || done == 0) return false;
  return ExpandScreen(std::span<const uint8_t>(buffer, std::min<uint32_t>(done, bufferSize_)), table, image);
}

void ScreenLibrary::FetchScreen(ScreenImage* image, uint8_t n) {
  while (!TryFetch(image, n)) {
    if (!handler_) {  // nothing to ask: show nothing rather than loop
      image->width = image->height = 0;
      return;
    }
    handler_();
  }
}

void ScreenLibrary::FetchAttributeTable(uint8_t (&table)[16], uint8_t n) { ReadTable(n, table); }

void ScreenLibrary::ShowScreen(Screen& screen, int row, int col, uint8_t n) {
  ScreenImage image;
  FetchScreen(&image, n);
  // A height of 6 gives row (24 - 6) / 2 + 1 = 10; an image too large for the formula starts at 1.
  if (row <= 0) row = image.height <= 23 ? (24 - image.height) / 2 + 1 : 1;
  if (col <= 0) col = image.width <= 78 ? (81 - image.width) / 2 + 1 : 1;
  PutImage(screen, row, col, image);
}

// ColourDisplay must be settled before this call, since it selects the half copied here. A damaged
// table leaves its group at 0x07.
void ScreenLibrary::LoadPalette(Palette* palette) {
  uint8_t t[16];
  auto take = [&](uint8_t entry, auto& group) {
    FetchAttributeTable(t, entry);
    std::copy(t, t + group.size(), group.begin());
  };
  take(kMainColoursTable, palette->MainColours);
  take(kListColoursTable, palette->ListColours);
  take(kFormColoursTable, palette->FormColours);
  take(kHelpColoursTable, palette->HelpColours);
  take(kChooserColoursTable, palette->ChooserColours);
}

}  // namespace varnelle
