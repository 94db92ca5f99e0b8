// The category codes: four groups of subcategories.
#include <array>
#include <string>

#include "catalog/record.h"
#include "text/cp437.h"

namespace varnelle {
namespace {

// A record's code holds the group's 1-based position here in its high byte and the name's position
// in its low byte, so 0x0203 reads "Education", "Grammaire". Reordering or inserting names would
// change what codes already stored in records mean.
constexpr std::array<CategoryGroup, 4> kCategories = {{
    {"Applications"_cp437,
     18,
     {"Acquisition de données"_cp437, "Base de données"_cp437, "Budget personnel"_cp437,
      "Communications"_cp437, "Comptabilité"_cp437, "Dessin Technique"_cp437,
      "Gestion Familiale"_cp437, "Gestion Professionnelle"_cp437, "Graphisme"_cp437,
      "Intégré"_cp437, "Présentation"_cp437, "Programmation"_cp437,
      "Système d'exploitation"_cp437, "Système expert"_cp437, "Tableur"_cp437,
      "Traitement de Texte"_cp437, "Traitement Statistique"_cp437, "Divers"_cp437}},
    // The chooser offers 13 of the 15; records coded 2/14 or 2/15 still read
    // their names.
    {"Education"_cp437,
     13,
     {"Chimie"_cp437, "Géographie"_cp437, "Grammaire"_cp437, "Histoire"_cp437,
      "Humanités"_cp437, "Langues"_cp437, "Lecture/Ecriture"_cp437, "Mathématiques"_cp437,
      "Musique"_cp437, "Orthographe"_cp437, "Physique"_cp437, "Science"_cp437,
      "Scolarité, EAO"_cp437, "Tout-petits"_cp437, "Divers"_cp437}},
    {"Divertissement"_cp437,
     15,
     {"Animation"_cp437, "Arcade"_cp437, "Aventure"_cp437, "Aventure/Jeu de rôle"_cp437,
      "Cartes"_cp437, "Gag/Gadget"_cp437, "Grand Classique"_cp437, "Jeu de société"_cp437,
      "Logique/Réflexion"_cp437, "Musique/Son"_cp437, "Simulation"_cp437, "Solitaire"_cp437,
      "Sport"_cp437, "Stratégie"_cp437, "Divers"_cp437}},
    {"Utilitaires"_cp437,
     13,
     {"Compression"_cp437, "Disque"_cp437, "DOS"_cp437, "Gestion Mémoire"_cp437,
      "Gestion Vidéo"_cp437, "Impression"_cp437, "Interface"_cp437, "Périphériques"_cp437,
      "Programmation"_cp437, "Réseaux"_cp437, "Securité"_cp437, "Virus"_cp437,
      "Divers"_cp437}},
}};

}  // namespace

const std::array<CategoryGroup, 4>& CategoryTable() { return kCategories; }

// Returns false for a code with no name and leaves both outputs untouched. The views point into
// the static table, so they stay valid for the whole run.
bool CategoryNames(uint16_t code, std::string_view* group, std::string_view* name) {
  unsigned g = code >> 8;
  unsigned sub = code & 0xFF;
  // Group 0 must be refused before the subtraction below, which would wrap around and index far
  // outside the table.
  if (g < 1 || g > kCategories.size()) return false;
  const CategoryGroup& entry = kCategories[g - 1];
  // The bound is the room for names, not the count offered by the chooser, which is why 2/14 still
  // gives "Tout-petits". Groups with fewer names leave empty slots at the end, so 4/14 fails here.
  if (sub < 1 || sub > entry.names.size() || entry.names[sub - 1].empty()) return false;
  *group = entry.name;
  *name = entry.names[sub - 1];
  return true;
}

std::string CategoryText(uint16_t code) {
  std::string_view group, name;
  // An unknown code gives an empty text, without a separator.
  if (!CategoryNames(code, &group, &name)) return {};
  std::string text;
  text.reserve(group.size() + kCategorySeparator.size() + name.size());
  text.append(group).append(kCategorySeparator).append(name);
  return text;
}

}  // namespace varnelle
