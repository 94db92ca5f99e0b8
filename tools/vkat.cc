// vkat: the catalogue store from the command line. It goes through the same
// store code as the program, so what it writes the program reads, and the
// other way round. Text comes in and goes out as UTF-8.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/keyword_index.h"
#include "catalog/record.h"
#include "catalog/store.h"
#include "catalog/store_ui.h"
#include "platform/dos_path.h"
#include "platform/heap.h"
#include "platform/host_dos_files.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr size_t kMaxDescriptionLines = 4;
constexpr size_t kMaxCatalogueDescription = 40;

constexpr std::string_view kHelp =
    "Usage : vkat COMMANDE FICHIER [OPTIONS]\n"
    "\n"
    "  vkat create FICHIER [--description TEXTE]   crée un catalogue vide\n"
    "  vkat check FICHIER                          vérifie la chaîne des blocs sans rien modifier\n"
    "  vkat list FICHIER                           une ligne par fiche : emplacement, titre,\n"
    "                                              référence, catégorie (séparés par des tabulations)\n"
    "  vkat show FICHIER EMPLACEMENT               la fiche complète\n"
    "  vkat add FICHIER --title TITRE [--authors T] [--reference T] [--publisher T]\n"
    "           [--category G/S] [--keywords T] [--dos T] [--memory T] [--hardware T]\n"
    "           [--cards MCEV] [--description LIGNE]...   ajoute une fiche, affiche son emplacement\n"
    "  vkat delete FICHIER EMPLACEMENT             supprime une fiche\n"
    "\n"
    "Les textes sont en UTF-8 et doivent exister dans la page de code 437 ; un champ\n"
    "contient au plus 60 caractères, la description du catalogue 40. --description se\n"
    "répète jusqu'à 4 fois. Sans --publisher, --dos, --memory ou --hardware, le champ\n"
    "prend sa valeur par défaut. --cards : M Mono, C CGA, E EGA, V VGA.\n"
    "\n"
    "Sortie : 0 réussi (check : catalogue sain), 1 échec ou catalogue endommagé,\n"
    "2 commande incorrecte.\n";

std::string ForTerminal(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  // A damaged file may hold zero bytes in its texts.
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

void Print(std::FILE* stream, std::string_view cp437) {
  std::string text = ForTerminal(cp437) + '\n';
  std::fputs(text.c_str(), stream);
}

void Out(std::string_view cp437) { Print(stdout, cp437); }

// One line of fields separated by tabs (a tab inside a field shows as its
// glyph, so the columns stay apart).
void OutColumns(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view field : fields) {
    if (!line.empty()) line += '\t';
    line += ForTerminal(field);
  }
  line += '\n';
  std::fputs(line.c_str(), stdout);
}
void Err(std::string_view cp437) { Print(stderr, cp437); }

template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// User input quoted in a message: what code page 437 lacks shows as "?".
std::string Echo(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    long c = DecodeUtf8(utf8, &pos);
    int b = c < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(c));
    out.push_back(b <= 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

int Usage(std::string_view problem) {
  std::fprintf(stderr, "vkat : %s\n\n%.*s", std::string(problem).c_str(), static_cast<int>(kHelp.size()),
               kHelp.data());
  return kExitUsage;
}

// The store speaks on stderr; a disk error is given up at once, since there
// is nobody to mend the disk and press Enter.
class StderrStoreUi final : public RetryPrompt, public ProgressSink, public MessageSink {
 public:
  bool AskRetry(std::string_view message) override {
    Err(message);
    return false;
  }
  void Open(uint16_t, std::string_view, std::string_view) override {}
  bool Step(uint16_t) override { return false; }
  void ShowMessage(std::string_view line1, std::string_view line2) override {
    Err(line1);
    if (!line2.empty()) Err(line2);
  }
  // Notices only say that work is going on: nothing to keep of them here.
  void OpenNotice(std::string_view) override {}
  void CloseNotice() override {}

  StoreUi ui() { return StoreUi{*this, *this, *this}; }
};

// The command line: positional arguments and --name value options.
struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;

  const std::string* Option(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? nullptr : &it->second.front();
  }
};

// A text given on the command line, in code page 437. Empty result and a
// message on stderr when it cannot be a field of the program.
bool FieldText(std::string_view label, std::string_view utf8, size_t maxLength, std::string* out) {
  if (!Utf8ToCp437(utf8, out)) {
    Err(Cat("Le champ ", label, " contient un caractère qui n'existe pas dans la page de code 437 : \""_cp437,
            Echo(utf8), "\"."));
    return false;
  }
  for (char c : *out) {
    // The characters the program's line editor accepts.
    if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) == 0xFF) {
      Err(Cat("Le champ ", label, " contient un caractère de contrôle."_cp437));
      return false;
    }
  }
  if (out->size() > maxLength) {
    Err(Cat("Le champ ", label, " dépasse "_cp437, IntToStr(static_cast<int32_t>(maxLength)),
            " caractères ("_cp437, IntToStr(static_cast<int32_t>(out->size())), ")."));
    return false;
  }
  return true;
}

class Vkat {
 public:
  Vkat() : store_(*catalog_, index_, dos_, heap_, ui_.ui()) {}
  ~Vkat() { store_.CloseCatalog(); }

  int Run(const std::string& command, const CommandLine& line);

 private:
  // Names the catalogue by its host path. False (with a message) when the
  // path cannot be a DOS name.
  bool SetFile(const std::string& hostPath);
  std::string QuotedName() const {
    return Cat("\"", catalog_->entry.name, catalog_->entry.extension, "\"");
  }
  bool Exists();
  // Opens the catalogue through the store; false after the message.
  bool Open();
  // Opens the catalogue and finds the record slot named on the command
  // line: kExitOk with *slot set, or the exit code after the message.
  int OpenAtRecord(const std::string& text, int* slot);
  void ReadError() const;

  int Create(const CommandLine& line);
  int Check();
  int List();
  int Show(const CommandLine& line);
  int Add(const CommandLine& line);
  int Delete(const CommandLine& line);

  HostDosFiles dos_;
  Heap heap_;
  KeywordIndex index_{heap_};
  std::unique_ptr<Catalog> catalog_ = std::make_unique<Catalog>();
  StderrStoreUi ui_;
  CatalogStore store_;
};

bool Vkat::SetFile(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
  std::string cp437;
  if (error || !Utf8ToCp437(absolute.lexically_normal().string(), &cp437)) {
    Err(Cat("Nom de fichier incorrect : ", Echo(hostPath)));
    return false;
  }
  DosPathParts parts = SplitDosPath(dos_.ExpandPath(cp437));
  if (parts.name.empty()) {
    Err("Nom de fichier incorrect. Veuillez recommencer.");
    return false;
  }
  catalog_->entry.directory = parts.directory;
  catalog_->entry.name = parts.name;
  catalog_->entry.extension = parts.extension;
  return true;
}

bool Vkat::Exists() {
  FileHandle file = -1;
  if (dos_.Open(catalog_->entry.FullName(), OpenMode::kRead, &file) != dos::kOk) return false;
  dos_.Close(file);
  return true;
}

bool Vkat::Open() {
  if (!Exists()) {
    Err(Cat("Le fichier ", QuotedName(), " est introuvable."));
    return false;
  }
  const std::string name = QuotedName();
  switch (store_.LoadCatalog()) {
    case 0:
      return true;
    case ErrRead:
      ReadError();
      return false;
    case ErrDamaged:
      Err(Cat("Le fichier ", name, " n'a pu être ouvert, il est porbablement endommagé."_cp437));
      Err("Veuillez reprendre la dernière sauvegarde..."_cp437);
      return false;
    case ErrNoMemory:
      Err(Cat("Pas assez de mémoire vive pour ouvrir \""_cp437, catalog_->entry.name, catalog_->entry.extension,
              ".\""));
      Err("Peut-être avez-vous trop de résidents en mémoire ?"_cp437);
      return false;
    default:
      return false;
  }
}

void Vkat::ReadError() const {
  Err(Cat("Erreur de disque en lecture sur l'unité "_cp437, std::string(1, catalog_->entry.directory[0]), ":."));
  Err("Veuillez vérifier lecteur et disque."_cp437);
}

int Vkat::OpenAtRecord(const std::string& text, int* slot) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < 1) return Usage("EMPLACEMENT doit être un nombre positif.");
  if (!Open()) return kExitFailed;
  if (n > catalog_->blockCount || catalog_->Slot(static_cast<int>(n)).state != SlotRecord) {
    Err(Cat("L'emplacement ", Echo(text), " ne contient pas de fiche."));
    return kExitFailed;
  }
  *slot = static_cast<int>(n);
  return kExitOk;
}

int Vkat::Create(const CommandLine& line) {
  std::string description;
  if (const std::string* d = line.Option("description")) {
    if (!FieldText("Description", *d, kMaxCatalogueDescription, &description)) return kExitFailed;
  }
  catalog_->entry.description = description;
  if (Exists()) {
    Err("Ce fichier existe déjà ! Veuillez entrer un nom différent."_cp437);
    return kExitFailed;
  }
  if (store_.CreateCatalogFile() != 0) {
    Err(Cat("Erreur disque pendant la création de "_cp437, QuotedName(), "."));
    Err("Opération annulée."_cp437);
    return kExitFailed;
  }
  return kExitOk;
}

int Vkat::Check() {
  FileHandle file = -1;
  if (dos_.Open(catalog_->entry.FullName(), OpenMode::kRead, &file) != dos::kOk) {
    Err(Cat("Le fichier ", QuotedName(), " est introuvable."));
    return kExitFailed;
  }
  CatalogCheck check;
  DosStatus status = CheckCatalogFile(dos_, file, &check);
  dos_.Close(file);
  if (status != dos::kOk) {
    ReadError();
    return kExitFailed;
  }
  Out(Cat("Fichier : ", catalog_->entry.FullName(), " (", IntToStr(static_cast<int32_t>(check.fileSize)),
          " octets)"));
  Out(Cat("Signature : ", check.headerLines[0]));
  Out(Cat("Produit : ", check.headerLines[1]));
  Out(Cat("Description : ", check.headerLines[2]));
  Out(Cat("Blocs annoncés : "_cp437, IntToStr(check.storedCount)));
  for (size_t i = 0; i < check.blocks.size(); ++i) {
    const CheckedBlock& b = check.blocks[i];
    std::string state = b.state == SlotRecord ? "fiche"
                        : b.state == SlotFree ? "libre"
                                              : Cat("état "_cp437, IntToStr(b.state));
    Out(Cat("Bloc ", IntToStr(static_cast<int32_t>(i + 1)), " : offset ", IntToStr(static_cast<int32_t>(b.offset)),
            ", ", IntToStr(static_cast<int32_t>(b.size)), " octets, ", state));
  }
  for (const std::string& problem : check.problems) Out(Cat("Anomalie : ", problem));
  if (check.Sound()) {
    Out("Catalogue sain.");
    return kExitOk;
  }
  Out(Cat("Catalogue endommagé : "_cp437, IntToStr(static_cast<int32_t>(check.problems.size())),
          " anomalie(s)."));
  return kExitFailed;
}

int Vkat::List() {
  if (!Open()) return kExitFailed;
  for (int slot = 1; slot <= catalog_->blockCount; ++slot) {
    if (catalog_->Slot(slot).state != SlotRecord) continue;
    CatalogRecord record;
    if (store_.LoadRecord(slot, &record) != 0) {
      ReadError();
      return kExitFailed;
    }
    OutColumns({IntToStr(slot), record.title, record.reference, CategoryText(record.category)});
  }
  return kExitOk;
}

// The record as the full report layout prints it.
void PrintRecord(const CatalogRecord& r) {
  auto mark = [](bool on) { return on ? "_X_" : "___"; };
  std::string keywords = r.keywords;
  for (char& c : keywords) {
    if (c == '\xFF') c = ' ';
  }
  Out(Cat("      Titre:  ", r.title));
  Out("");
  Out(Cat("     Auteur:  ", r.authors));
  Out(Cat("  Référence:  "_cp437, r.reference));
  Out(Cat("    Editeur:  ", r.publisher));
  Out("");
  Out(Cat("  Catégorie:  "_cp437, CategoryText(r.category)));
  Out(Cat("  Mots-Clés:  "_cp437, keywords));
  Out("");
  Out(Cat("        DOS:  ", PadRight(r.dosVersion, 35), "Cartes graphiques possibles"));
  Out(Cat("    Mémoire:  "_cp437, PadRight(r.memory, 38), mark(r.cardMono), " Mono   ", mark(r.cardEga), " EGA"));
  Out(Cat("   Matériel:  "_cp437, PadRight(r.hardware, 38), mark(r.cardCga), " CGA    ", mark(r.cardVga), " VGA"));
  Out("");
  Out(Cat("Description:  ", r.description[0]));
  for (size_t i = 1; i < r.description.size(); ++i) Out(Cat(std::string(14, ' '), r.description[i]));
}

int Vkat::Show(const CommandLine& line) {
  int slot = 0;
  if (int code = OpenAtRecord(line.positional[1], &slot)) return code;
  CatalogRecord record;
  if (store_.LoadRecord(slot, &record) != 0) {
    ReadError();
    return kExitFailed;
  }
  PrintRecord(record);
  return kExitOk;
}

int Vkat::Add(const CommandLine& line) {
  CatalogRecord record;
  // A new record starts with the defaults, as a blank record of the entry
  // form gets them.
  for (const RequirementField& f : RequirementFields()) record.*f.field = f.defaultText;
  struct TextOption {
    const char* option;
    const char* label;
    std::string CatalogRecord::*field;
  };
  const TextOption texts[] = {
      {"title", "Titre", &CatalogRecord::title},         {"authors", "Auteur", &CatalogRecord::authors},
      {"reference", "Référence", &CatalogRecord::reference}, {"publisher", "Editeur", &CatalogRecord::publisher},
      {"keywords", "Mots-Clés", &CatalogRecord::keywords},   {"dos", "DOS", &CatalogRecord::dosVersion},
      {"memory", "Mémoire", &CatalogRecord::memory},       {"hardware", "Matériel", &CatalogRecord::hardware},
  };
  for (const TextOption& t : texts) {
    const std::string* value = line.Option(t.option);
    std::string label;
    Utf8ToCp437(t.label, &label);
    if (value && !FieldText(label, *value, kMaxFieldLength, &(record.*t.field))) return kExitFailed;
  }
  auto lines = line.options.find("description");
  if (lines != line.options.end()) {
    if (lines->second.size() > kMaxDescriptionLines) return Usage("--description se donne au plus 4 fois.");
    for (size_t i = 0; i < lines->second.size(); ++i) {
      if (!FieldText("Description", lines->second[i], kMaxFieldLength, &record.description[i])) return kExitFailed;
    }
  }
  if (const std::string* category = line.Option("category")) {
    unsigned group = 0, sub = 0;
    char extra = 0;
    if (std::sscanf(category->c_str(), "%u/%u%c", &group, &sub, &extra) != 2 || group > 255 || sub > 255 ||
        CategoryText(static_cast<uint16_t>(group << 8 | sub)).empty()) {
      Err(Cat("Catégorie inconnue : "_cp437, Echo(*category), " (GROUPE/SOUS-CATÉGORIE, par exemple 4/12)."_cp437));
      return kExitFailed;
    }
    record.category = static_cast<uint16_t>(group << 8 | sub);
  }
  if (const std::string* cards = line.Option("cards")) {
    for (char c : *cards) {
      switch (UpCase(static_cast<uint8_t>(c))) {
        case 'M': record.cardMono = true; break;
        case 'C': record.cardCga = true; break;
        case 'E': record.cardEga = true; break;
        case 'V': record.cardVga = true; break;
        default:
          Err(Cat("Carte graphique inconnue dans --cards : ", Echo(*cards), " (M, C, E ou V)."));
          return kExitFailed;
      }
    }
  }
  std::string title = record.title;
  TrimRight(&title, ' ');
  if (title.empty()) {
    Err("Vous devez saisir un titre.");
    return kExitFailed;
  }
  switch (NormaliseKeywordList(&record.keywords)) {
    case KeywordListTooLong:
      Err("Vous avez saisi trop de mots-clés."_cp437);
      Err("Veuillez en enlever au moins un.");
      return kExitFailed;
    case KeywordTooLong:
      Err("Un des mots-clés comporte plus de 20 caractères."_cp437);
      Err("Veuillez l'abréger ou le retirer de votre liste."_cp437);
      return kExitFailed;
    default:
      break;
  }

  if (!Open()) return kExitFailed;
  if (!store_.EnoughMemoryForRecord()) return kExitFailed;
  int slot = store_.SaveRecord(record);
  if (slot <= 0) {
    store_.ShowStoreError(slot);
    return kExitFailed;
  }
  index_.UpdateKeywordIndex("", record.keywords);
  Out(IntToStr(slot));
  return kExitOk;
}

int Vkat::Delete(const CommandLine& line) {
  int slot = 0;
  if (int code = OpenAtRecord(line.positional[1], &slot)) return code;
  const std::string keywords = catalog_->Slot(slot).summary ? catalog_->Slot(slot).summary->keywords : "";
  if (int16_t code = store_.DeleteRecord(&slot)) {
    store_.ShowStoreError(code);
    return kExitFailed;
  }
  index_.UpdateKeywordIndex(keywords, "");
  return kExitOk;
}

int Vkat::Run(const std::string& command, const CommandLine& line) {
  struct Command {
    const char* name;
    size_t positional;
    std::vector<std::string> options;
  };
  const Command commands[] = {
      {"create", 1, {"description"}},
      {"check", 1, {}},
      {"list", 1, {}},
      {"show", 2, {}},
      {"add", 1,
       {"title", "authors", "reference", "publisher", "category", "keywords", "dos", "memory", "hardware", "cards",
        "description"}},
      {"delete", 2, {}},
  };
  const Command* found = nullptr;
  for (const Command& c : commands) {
    if (command == c.name) found = &c;
  }
  if (!found) return Usage("commande inconnue : " + command);
  if (line.positional.size() != found->positional) return Usage("nombre d'arguments incorrect pour " + command + ".");
  for (const auto& [name, values] : line.options) {
    bool allowed = false;
    for (const std::string& o : found->options) allowed = allowed || o == name;
    if (!allowed) return Usage("option inconnue pour " + command + " : --" + name);
    if (name != "description" && values.size() > 1) return Usage("--" + name + " est donnée plusieurs fois.");
    if (name == "description" && command == "create" && values.size() > 1) {
      return Usage("--description est donnée plusieurs fois.");
    }
  }
  if (command == "add" && !line.Option("title")) return Usage("add demande --title.");
  if (!SetFile(line.positional[0])) return kExitFailed;

  if (command == "create") return Create(line);
  if (command == "check") return Check();
  if (command == "list") return List();
  if (command == "show") return Show(line);
  if (command == "add") return Add(line);
  return Delete(line);
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return kExitOk;
    }
  }
  if (args.empty()) return Usage("commande manquante.");
  CommandLine line;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      if (i + 1 >= args.size()) return Usage("valeur manquante pour " + args[i] + ".");
      line.options[args[i].substr(2)].push_back(args[i + 1]);
      ++i;
    } else {
      line.positional.push_back(args[i]);
    }
  }
  Vkat tool;
  return tool.Run(args[0], line);
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) { return varnelle::Main(argc, argv); }
