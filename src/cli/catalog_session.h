// One catalogue file opened by a command of the tool, through the same store
// as the program, so that what one writes the other reads.
#ifndef VARNELLE_CLI_CATALOG_SESSION_H_
#define VARNELLE_CLI_CATALOG_SESSION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog/store.h"
#include "cli/cli_output.h"
#include "cli/stream_store_ui.h"
#include "platform/heap.h"
#include "platform/host_dos_files.h"
#include "catalog/keyword_index.h"

namespace varnelle {

class CatalogSession {
 public:
  explicit CatalogSession(const CliOutput& io);
  ~CatalogSession();
  CatalogSession(const CatalogSession&) = delete;
  CatalogSession& operator=(const CatalogSession&) = delete;

  // Names the catalogue by its host path. False (with a message) when the
  // path cannot be a DOS name.
  bool SetFile(const std::string& hostPath);
  // The file's name and extension in quotes, for messages.
  std::string QuotedName() const;
  bool Exists();
  bool IsDirectory();
  // True when hostPath names the catalogue file itself, by whatever path.
  bool IsCatalogFile(const std::string& hostPath);
  // False after a message when the file is missing, may not be read, or is
  // plainly not a catalogue: a directory, a device, a pipe. Opens only a
  // regular file (opening a pipe would wait for a writer).
  bool Openable();
  // Opens the catalogue through the store; false after the message (an
  // empty file is called so). Opened for reading (kRead), the file needs no
  // write access and is not written. records, when given, is told of each
  // record as the file is read; indexing as the store's LoadCatalog takes it.
  bool Open(OpenMode mode, LoadedRecordSink* records = nullptr,
            KeywordIndexing indexing = KeywordIndexing::kBuild);
  // Opens the catalogue and finds the record slot given as text: kExitOk
  // with *slot set, or the exit code after the message.
  int OpenAtRecord(const std::string& text, OpenMode mode, int* slot);
  void ReadError() const;
  // The message for a missing file; false.
  bool NotFound() const;
  // Reads a record of the open catalogue; false after the read error.
  bool LoadRecord(int slot, CatalogRecord* record);
  // Calls visit(slot, record) for every record, in block order; false
  // after the read error of one.
  template <typename Visit>
  bool EachRecord(Visit visit) {
    for (int slot = 1; slot <= catalog_->blockCount; ++slot) {
      if (catalog_->Slot(slot).state != SlotRecord) continue;
      CatalogRecord record;
      if (!LoadRecord(slot, &record)) return false;
      visit(slot, record);
    }
    return true;
  }

  const CliOutput& io() const { return io_; }
  DosFiles& dos() { return dos_; }
  Catalog& catalog() { return *catalog_; }
  CatalogStore& store() { return store_; }
  KeywordIndex& index() { return index_; }
  // The searches' progress bar: nobody here can cancel them.
  ProgressSink& progress() { return ui_; }
  // The notices of long work, such as sorting: nobody here needs them.
  MessageSink& messages() { return ui_; }

 private:
  // The host file the DOS name stands for, or else the path as given (the
  // DOS name finds only regular files and directories).
  std::string HostFile();
  // Openable() for the host file found already; *size is its size when
  // true.
  bool Openable(const std::string& hostPath, int64_t* size);
  // The message for a file the user may not read; false.
  bool AccessRefused() const;

  const CliOutput& io_;
  std::string givenPath_;
  HostDosFiles dos_;
  // Without a budget: the tool has the host's memory, so that opening and
  // saving never run short of it as the program can.
  Heap heap_;
  KeywordIndex index_{heap_};
  std::unique_ptr<Catalog> catalog_ = std::make_unique<Catalog>();
  StreamStoreUi ui_;
  CatalogStore store_;
};

}  // namespace varnelle

#endif  // VARNELLE_CLI_CATALOG_SESSION_H_
