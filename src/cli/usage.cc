#include "cli/usage.h"

#include <string>

namespace varnelle {

const std::string_view kVkatHelp =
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

int Usage(const CliOutput& io, std::string_view problem) {
  io.ErrRaw(std::string("vkat : ") + std::string(problem) + "\n\n");
  io.ErrRaw(kVkatHelp);
  return kExitUsage;
}

}  // namespace varnelle
