/*
 * Builds the benchmarks' catalogue from fixed random seeds in an in-memory store, then offers the
 * means to use it on a real disk. BenchCatalogueImage saves generated records through the store,
 * deletes every 25th slot, closes the catalogue and returns the file's bytes, or an empty string
 * as soon as a store call fails. A caller puts those bytes in a BenchDirectory with Write and
 * points a HostStore at that directory and name. The BenchDirectory has to outlive any use of the
 * file, since its destructor removes everything in it.
 */
#include "bench/bench_catalogue.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include "catalog/keyword_index.h"
#include "catalog/store.h"
#include "support/catalog_fixture.h"
#include "text/cp437.h"

namespace varnelle {

namespace {

constexpr int kBlocks = 2500;
constexpr int kFreeEvery = 25;  // one block in 25 is deleted: 100 free blocks

template <size_t N>
std::string_view Pick(std::mt19937& random, const std::string_view (&words)[N]) {
  return words[random() % N];
}

// Code page 437 texts, as the program stores them.
std::string Text(std::string_view utf8) {
  std::string cp437;
  Utf8ToCp437(utf8, &cp437);
  // The cut follows the conversion, so the limit counts code page 437 bytes, one a character, and
  // cannot split an accented letter that takes two bytes in UTF-8.
  return cp437.substr(0, kMaxFieldLength);
}

constexpr std::string_view kNouns[] = {
    "Gestionnaire", "Éditeur", "Tableur", "Traitement", "Compilateur", "Utilitaire", "Agenda",
    "Carnet", "Dessin", "Jeu", "Calculatrice", "Base", "Copieur", "Compresseur", "Antivirus",
    "Terminal", "Catalogue", "Comptabilité", "Graveur", "Lecteur"};
constexpr std::string_view kComplements[] = {
    "de fichiers", "de textes", "d'adresses", "de disquettes", "des répertoires", "de caractères",
    "de musique", "d'images", "de données", "de budget", "des menus", "de polices", "de stock",
    "de mémoire", "du disque dur", "des impressions"};
// Each qualifier carries its own leading space, so the empty one leaves no trailing space in the
// title.
constexpr std::string_view kQualifiers[] = {
    "", " résident", " graphique", " pour EGA", " en couleurs", " professionnel", " simplifié",
    " de poche", " multi-fenêtres", " version réseau"};
constexpr std::string_view kFirstNames[] = {"Jean", "Marie", "Pierre", "Sophie", "Luc", "Anne",
                                            "Michel", "Hélène", "André", "Claire", "Yves", "Odile"};
constexpr std::string_view kLastNames[] = {"Dupont", "Martin", "Lefèvre", "Moreau", "Girard",
                                           "Bonnet", "Mercier", "Faure", "Rousseau", "Blanc",
                                           "Garnier", "Chevalier", "Lambert", "Fontaine"};
constexpr std::string_view kPublishers[] = {"Logiciels du Midi", "Éditions Sigma", "Infogrammes Sud",
                                            "Domaine public", "Partagiciel", "Club Micro Lyon",
                                            "Atelier Logique", "Norbert Informatique"};
constexpr std::string_view kDosVersions[] = {"2.11", "3.20", "3.30", "4.01", "5.0"};
constexpr std::string_view kMemories[] = {"256 Ko", "384 Ko", "512 Ko", "640 Ko", "1 Mo EMS"};
constexpr std::string_view kHardware[] = {"Disque dur", "Souris", "Imprimante", "Coprocesseur",
                                          "Deux lecteurs", "Modem"};
constexpr std::string_view kSentences[] = {
    "Fonctionne sans disque dur, depuis une seule disquette.",
    "Les menus déroulants se pilotent au clavier ou à la souris.",
    "Une aide en ligne détaillée accompagne chaque commande.",
    "Sauvegarde automatique toutes les cinq minutes.",
    "Importe et exporte les fichiers au format texte.",
    "Version d'essai limitée à cinquante fiches.",
    "Affichage rapide, même sur un PC à 4,77 MHz.",
    "Documentation complète sur la disquette.",
    "Permet d'imprimer des étiquettes et des listes.",
    "Reconnaît les cartes CGA, EGA et VGA.",
    "Tri par nom, par date ou par taille.",
    "Recherche de texte dans tous les champs."};
constexpr std::string_view kSharedKeywords[] = {
    "UTILITAIRE", "JEU", "BUREAUTIQUE", "DISQUE", "GRAPHISME", "MUSIQUE", "EDUCATIF", "TABLEUR",
    "TEXTE", "COMPTABILITE", "RESEAU", "COMMUNICATION", "IMPRIMANTE", "SOURIS", "MEMOIRE",
    "FICHIERS", "DESSIN", "LANGAGE", "PASCAL", "BASIC", "ASSEMBLEUR", "VIRUS", "SAUVEGARDE",
    "AGENDA", "ADRESSES", "POLICES", "ECRAN", "CLAVIER", "DOMAINE PUBLIC", "PARTAGICIEL"};

// A word of syllables that no other number gives, upper case like the
// keywords users type; its initial letters are spread like French words.
std::string DistinctKeyword(int n) {
  constexpr std::string_view kSyllables[] = {"BA", "CO", "DI", "FA", "GE", "LI", "MO", "NU",
                                             "PA", "RE", "SI", "TO", "VA", "CHE", "PRI", "TRA"};
  std::string word;
  // Adding 16 gives at least two base-16 digits, and the low digit is written first so that
  // consecutive numbers start with different letters. For n = 5, 21 has the digits 5 and 1, which
  // spell LICO. The top digit is never zero and every syllable ends at its only vowel, so two
  // numbers cannot spell the same word.
  n += 16;
  while (n > 0) {
    word += kSyllables[n % 16];
    n /= 16;
  }
  return word;
}

// The keyword list of record n: one keyword, two for one record in 24,
// 2500 in all.
std::string Keywords(int n, KeywordMix mix, std::mt19937& random, int* distinctUsed) {
  std::string list;
  // Before the deletions, 105 of the 2500 records (n = 0, 24, up to 2496) have two keywords.
  // BenchCatalogueImage later deletes five of those (n = 24, 624, 1224, 1824, 2424), which leaves
  // 2400 records with 2500 keywords.
  for (int k = 0; k < (n % 24 == 0 ? 2 : 1); ++k) {
    std::string word = mix == KeywordMix::kShared ? std::string(Pick(random, kSharedKeywords))
                                                  : DistinctKeyword((*distinctUsed)++);
    // LOGICIEL is not in kSharedKeywords, so a record that draws the same word twice still gets
    // two different keywords.
    if (k > 0 && list == word) word = "LOGICIEL";
    if (k > 0) list += KeywordSeparator;
    list += word;
  }
  return list;
}

CatalogRecord MakeRecord(std::mt19937& random, std::string keywords) {
  CatalogRecord record;
  const auto& groups = CategoryTable();
  int group = static_cast<int>(random() % groups.size());
  // The high byte is the group and the low byte the entry within it, both counted from 1: group
  // index 2 with a draw of 4 gives 0x0305. Every group needs a count above zero for the modulo.
  record.category = static_cast<uint16_t>((group + 1) << 8 | (1 + random() % groups[group].count));
  record.cardEga = random() % 2;
  record.cardVga = random() % 3 != 0;
  record.title = Text(std::string(Pick(random, kNouns)) + " " + std::string(Pick(random, kComplements)) +
                      std::string(Pick(random, kQualifiers)));
  record.keywords = std::move(keywords);
  record.authors = Text(std::string(Pick(random, kFirstNames)) + " " + std::string(Pick(random, kLastNames)));
  switch (random() % 3) {
    case 0: record.reference = Text("Trimestra n°" + std::to_string(1 + random() % 60)); break;
    case 1: record.reference = "[" + std::to_string(1 + random() % 120) + "]"; break;
    default: record.reference = Text("Disquette " + std::to_string(1 + random() % 400)); break;
  }
  record.publisher = Text(Pick(random, kPublishers));
  record.dosVersion = Text(Pick(random, kDosVersions));
  record.memory = Text(Pick(random, kMemories));
  record.hardware = Text(Pick(random, kHardware));
  int lines = 2 + static_cast<int>(random() % 3);
  for (int i = 0; i < lines; ++i) record.description[i] = Text(Pick(random, kSentences));
  return record;
}

}  // namespace

std::string BenchCatalogueImage(KeywordMix mix) {
  StoreRig rig;
  if (rig.store.CreateCatalogFile() != StoreOk) return {};
  // The keywords come from a sequence of their own, so that both mixes
  // hold the same records but for them.
  std::mt19937 random(2024);
  std::mt19937 keywordRandom(77);
  int distinctUsed = 0;
  for (int n = 0; n < kBlocks; ++n) {
    CatalogRecord record = MakeRecord(random, Keywords(n, mix, keywordRandom, &distinctUsed));
    if (rig.store.SaveRecord(record) != StoreOk) return {};
  }
  // Deleting waits until all records are saved, because a save may reuse a free block. The 24
  // records left between deleted slots keep the free blocks from merging.
  for (int slot = kFreeEvery; slot <= kBlocks; slot += kFreeEvery) {
    int s = slot;
    if (rig.store.DeleteRecord(&s) != StoreOk) return {};
  }
  rig.store.CloseCatalog();
  return rig.File();
}

namespace {

HostDosFilesOptions InDirectory(const std::string& directory) {
  HostDosFilesOptions options;
  options.working_directory = directory;
  return options;
}

}  // namespace

// Members are built in declaration order, so catalog_ has to exist before store_ dereferences it.
// File calls pass through counting_ to dos_, which is how syncs get counted. The entry is filled
// in before a caller can open or create the file.
HostStore::HostStore(const std::string& directory, const std::string& name, const std::string& extension)
    : dos_(InDirectory(directory)), store_(*catalog_, index_, counting_, heap_, StoreUi{*this, *this, *this}) {
  catalog_->entry.directory = dos_.CurrentDirectory() + "\\";
  catalog_->entry.name = name;
  catalog_->entry.extension = extension;
}

BenchDirectory::BenchDirectory() {
  // mkdtemp replaces the X's in place, so the name must be a writable array. On failure path_
  // stays empty, which callers test for.
  char name[] = "/tmp/vbenchXXXXXX";
  if (mkdtemp(name) != nullptr) path_ = name;
}

BenchDirectory::~BenchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string BenchDirectory::Write(const std::string& name, const std::string& bytes) const {
  std::string file = path_ + "/" + name;
  // The temporary stream is closed at the end of this statement, before a caller can open the
  // returned path.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

}  // namespace varnelle
