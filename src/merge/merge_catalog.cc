#include "merge/merge_catalog.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/disk_retry.h"
#include "catalog/header_text.h"
#include "catalog/record.h"
#include "chooser/work_area.h"
#include "text/cp437.h"
#include "text/little_endian.h"
#include "text/strings.h"
#include "tui/message_box.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

constexpr uint8_t kRecordBlock = 1;
constexpr uint8_t kFreeBlock = 2;

// One merge from an open source file.
class Merge {
 public:
  Merge(Context& ctx, const CatalogEntry& source, FileHandle file)
      : ctx_(ctx),
        file_(file),
        drive_(static_cast<char>(UpCase(static_cast<uint8_t>(source.directory[0])))),
        fileName_(source.name + source.extension) {}

  void Run() {
    uint16_t count = 0;
    bool catalogue = false;
    if (!ReadHead(&count, &catalogue)) return;  // the retry prompt, if any, has said it
    // Another file's blocks could pass for a catalogue's: refused as a
    // damaged source, before any is merged.
    if (!catalogue) return DiskErrorEnd();
    ClearWorkArea(ctx_.tui);
    ctx_.storeUi.progress.Open(count, "fusion", "Fusion de \"" + fileName_ + "\"...");
    for (int i = 1; i <= count; ++i) {
      if (!ctx_.store.EnoughMemoryForRecord()) break;  // it has said so
      std::array<uint8_t, kBlockPrefixSize> prefix{};
      if (Read(prefix.data(), prefix.size()) != dos::kOk) return DiskErrorEnd();
      if (ctx_.storeUi.progress.Step(static_cast<uint16_t>(i))) {
        ShowMessageBox(ctx_.tui, "Opération de fusion annulée avant d'être complètée."_cp437,
                       CountLine(), BoxQuietAcknowledge,
                       ctx_.tui.palette.MainColours[ColourNoticeBox]);
        return;
      }
      const uint16_t dataLength = ReadLe16(prefix.data());
      if (prefix[2] == kRecordBlock) {
        Step step = MergeRecord(dataLength);
        if (step == Step::kDiskError) return DiskErrorEnd();
        if (step == Step::kStop) break;
      } else if (prefix[2] == kFreeBlock) {
        if (!SkipData(dataLength)) return DiskErrorEnd();
      } else {
        return DiskErrorEnd();
      }
    }
    ClearWorkArea(ctx_.tui);
    ShowMessageBox(ctx_.tui, CountLine(), "", BoxQuietAcknowledge,
                   ctx_.tui.palette.MainColours[ColourNoticeBox]);
  }

 private:
  enum class Step { kNext, kStop, kDiskError };

  // Reads the source's header and block count, which the blocks follow;
  // false when they cannot be had. *catalogue: the header is a catalogue's.
  bool ReadHead(uint16_t* count, bool* catalogue) {
    std::array<char, kFirstBlockOffset> head{};
    if (ctx_.dos.Seek(file_, 0) != dos::kOk) return false;
    if (Read(head.data(), head.size()) != dos::kOk) return false;
    *catalogue = IsCatalogHeader(std::string_view(head.data(), kBlockCountOffset));
    *count = ReadLe16(head.data() + kBlockCountOffset);
    return true;
  }

  Step MergeRecord(uint16_t dataLength) {
    // A record block larger than any record, or data that does not decode,
    // is a damaged source: treated like a block that cannot be read.
    if (dataLength > kMaxRecordData) return Step::kDiskError;
    std::array<uint8_t, kMaxRecordData> data{};
    if (Read(data.data(), dataLength) != dos::kOk) return Step::kDiskError;
    CatalogRecord record;
    if (!DecodeRecord(std::span<const uint8_t>(data.data(), dataLength), &record)) {
      return Step::kDiskError;
    }
    int slot = 0;
    if (const StoreStatus saved = ctx_.store.SaveRecord(record, &slot); saved != StoreOk) {
      ctx_.store.ShowStoreError(saved);
      return Step::kStop;
    }
    ++merged_;
    // The keywords as the catalogue now holds them, so that a later change
    // or deletion of the record finds the same words in the index.
    ctx_.keywords.UpdateKeywordIndex("", ctx_.catalog.Slot(slot).summary->keywords);
    return Step::kNext;
  }

  bool SkipData(uint16_t dataLength) {
    uint32_t at = 0;
    return ctx_.dos.Tell(file_, &at) == dos::kOk &&
           ctx_.dos.Seek(file_, at + dataLength) == dos::kOk;
  }

  DosStatus Read(void* buffer, uint32_t count) {
    return ReadWithRetry(ctx_.dos, ctx_.storeUi.retry, drive_, file_, buffer, count);
  }

  void DiskErrorEnd() {
    ClearWorkArea(ctx_.tui);
    ShowMessageBox(ctx_.tui, "Fusion annulée pour cause d'erreur disque."_cp437, CountLine(),
                   BoxAcknowledge, ctx_.tui.palette.MainColours[ColourMessageBox]);
  }

  // The full stop stands inside the quotes, right after the extension.
  std::string CountLine() const {
    return IntToStr(merged_) + std::string(" fiches ont été fusionnées depuis \""_cp437) +
           fileName_ + ".\"";
  }

  Context& ctx_;
  FileHandle file_;
  char drive_;
  std::string fileName_;
  uint16_t merged_ = 0;
};

}  // namespace

void MergeCatalogFile(Context& ctx, const CatalogEntry& source) {
  const CatalogEntry& open = ctx.catalog.entry;
  if (source.directory == open.directory && source.name == open.name) {
    ShowMessageBox(ctx.tui, "Impossible de fusionner un fichier",
                   "avec lui-même. Un peu de logique !"_cp437, BoxAcknowledge,
                   ctx.tui.palette.MainColours[ColourMessageBox]);
    return;
  }
  // The chooser always names a file, so its full name has a drive.
  if (source.directory.empty()) return;
  FileHandle file = -1;
  if (ctx.dos.Open(source.FullName(), OpenMode::kRead, &file) != dos::kOk) return;
  Merge(ctx, source, file).Run();
  static_cast<void>(ctx.dos.Close(file));  // only read: nothing to lose
}

}  // namespace varnelle
