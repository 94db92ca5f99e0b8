#include "cli/catalog_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/usage.h"
#include "text/cp437.h"
#include "platform/dos_path.h"
#include "platform/file_exists.h"
#include "platform/host_path.h"

namespace varnelle {

CatalogSession::CatalogSession(const CliOutput& io)
    : io_(io), ui_(io), store_(*catalog_, index_, dos_, heap_, ui_.ui()) {}

CatalogSession::~CatalogSession() { store_.CloseCatalog(); }

bool CatalogSession::SetFile(const std::string& hostPath) {
  std::string absolute;
  const bool made = AbsoluteHostPath(hostPath, &absolute);
  const std::string normal = made ? NormalHostPath(absolute) : std::string();
  std::string cp437;
  if (!made || !Utf8ToCp437(normal, &cp437)) {
    io_.Err(Cat("Nom de fichier incorrect : ", Echo(hostPath)));
    return false;
  }
  // The folder named is found as named: the DOS walk from the root would
  // list every directory on the way, a crowded /tmp among them, at each
  // look-up. A folder spelt otherwise on the host is still walked to.
  dos_.ChangeCurrentDirectory(ParentHostPath(normal));
  DosPathParts parts = SplitDosPath(dos_.ExpandPath(cp437));
  if (parts.name.empty()) {
    io_.Err("Nom de fichier incorrect. Veuillez recommencer.");
    return false;
  }
  givenPath_ = absolute;
  catalog_->entry.directory = parts.directory;
  catalog_->entry.name = parts.name;
  catalog_->entry.extension = parts.extension;
  return true;
}

std::string CatalogSession::QuotedName() const {
  return Cat("\"", catalog_->entry.name, catalog_->entry.extension, "\"");
}

bool CatalogSession::Exists() { return FileExists(dos_, catalog_->entry.FullName()); }

std::string CatalogSession::HostFile() {
  const std::string found = dos_.HostPath(catalog_->entry.FullName());
  struct stat st;
  return !found.empty() && ::stat(found.c_str(), &st) == 0 ? found : givenPath_;
}

bool CatalogSession::IsDirectory() {
  struct stat st;
  return ::stat(HostFile().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CatalogSession::IsCatalogFile(const std::string& hostPath) {
  // The same file or folder by whatever path; devices and pipes are never
  // taken for the catalogue.
  struct stat mine, other;
  return ::stat(HostFile().c_str(), &mine) == 0 && ::stat(hostPath.c_str(), &other) == 0 &&
         mine.st_dev == other.st_dev && mine.st_ino == other.st_ino && (S_ISREG(mine.st_mode) || S_ISDIR(mine.st_mode));
}

bool CatalogSession::Openable() {
  int64_t size = 0;
  return Openable(HostFile(), &size);
}

bool CatalogSession::Openable(const std::string& hostPath, int64_t* size) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) {
    // A folder on the way that may not be entered keeps the file from view.
    return errno == EACCES ? AccessRefused() : NotFound();
  }
  if (S_ISDIR(st.st_mode)) {
    io_.Err(Cat(QuotedName(), " est un répertoire, pas un catalogue."_cp437));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    io_.Err(Cat("Le fichier ", QuotedName(), " n'est pas un catalogue."));
    return false;
  }
  *size = st.st_size;
  switch (ProbeFile(dos_, catalog_->entry.FullName())) {
    case dos::kOk:
      return true;
    case dos::kAccessDenied:
      return AccessRefused();
    default:
      return NotFound();
  }
}

bool CatalogSession::NotFound() const {
  io_.Err(Cat("Le fichier ", QuotedName(), " est introuvable."));
  return false;
}

bool CatalogSession::AccessRefused() const {
  io_.Err(Cat("Le fichier ", QuotedName(), " ne peut être lu : accès refusé."_cp437));
  return false;
}

bool CatalogSession::Open(OpenMode mode, LoadedRecordSink* records, KeywordIndexing indexing) {
  // Looked up once: each lookup reads the directory.
  const std::string hostFile = HostFile();
  int64_t size = 0;
  if (!Openable(hostFile, &size)) return false;
  if (size == 0) {
    io_.Err(Cat("Le fichier ", QuotedName(), " est vide : ce n'est pas un catalogue."));
    return false;
  }
  // The store would call a file it may not write a disk it cannot read.
  if (mode == OpenMode::kReadWrite && ::access(hostFile.c_str(), W_OK) != 0 &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    io_.Err(Cat("Le fichier ", QuotedName(), " est en lecture seule : il n'a pas été modifié."_cp437));
    return false;
  }
  const std::string name = QuotedName();
  switch (const StoreStatus loaded = store_.LoadCatalog(mode, records, indexing)) {
    case StoreOk:
      return true;
    case ErrRead:
      ReadError();
      return false;
    case ErrDamaged:
      io_.Err(Cat("Le fichier ", name, " n'a pu être ouvert, il est porbablement endommagé."_cp437));
      io_.Err("Veuillez reprendre la dernière sauvegarde..."_cp437);
      return false;
    default:
      // Writing back the merged free blocks failed: told as any write is.
      store_.ShowStoreError(loaded);
      return false;
  }
}

void CatalogSession::ReadError() const {
  io_.Err(Cat("Erreur de disque en lecture sur l'unité "_cp437, std::string(1, catalog_->entry.directory[0]),
              ":."));
  io_.Err("Veuillez vérifier lecteur et disque."_cp437);
}

bool CatalogSession::LoadRecord(int slot, CatalogRecord* record) {
  if (store_.LoadRecord(slot, record) == StoreOk) return true;
  ReadError();
  return false;
}

int CatalogSession::OpenAtRecord(const std::string& text, OpenMode mode, int* slot) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < 1) return Usage(io_, "EMPLACEMENT doit être un nombre positif.");
  if (!Open(mode)) return kExitFailed;
  if (n > catalog_->blockCount || catalog_->Slot(static_cast<int>(n)).state != SlotRecord) {
    io_.Err(Cat("L'emplacement ", Echo(text), " ne contient pas de fiche."));
    return kExitFailed;
  }
  *slot = static_cast<int>(n);
  return kExitOk;
}

}  // namespace varnelle
