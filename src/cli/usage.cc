/*
 * Builds vkat's help from one table of French texts, so the whole help and the help of a single
 * command cannot disagree on a synopsis. The whole help joins a heading, each entry's synopsis in
 * table order and a footing; the help of one command is its synopsis followed by its details. A
 * wrong command line gets its problem and then the whole help on the error stream, along with the
 * exit code its caller is to return. The texts are constant and no call keeps state, so the order
 * of calls does not matter.
 */
#include "cli/usage.h"

#include <array>

namespace varnelle {

namespace {

// The views point at string literals, which last as long as the program. A text that is not empty
// ends with its own newline, since the functions below join them without adding one.
struct CommandText {
  std::string_view name;
  std::string_view synopsis;  // its lines, for the whole help
  std::string_view details;   // what only the command's own help says
};

// The order here is the order in the whole help. The names must match those in the command table
// of RunVkat, which asks for help by them: a command without an entry here would print an empty
// help and still exit 0. The size is written out and goes up with each new entry; a twelfth
// without that does not compile.
constexpr std::array<CommandText, 11> kCommands = {{
    {"create", "  vkat create FICHIER [--description TEXTE]\n      crée un catalogue vide\n",
     "La description du catalogue tient en 40 caractères au plus.\n"},
    {"check", "  vkat check FICHIER\n      vérifie la chaîne des blocs sans rien modifier\n",
     "Sortie 0 pour un catalogue sain, 1 pour un catalogue endommagé.\n"},
    {"list", "  vkat list FICHIER\n      une ligne par fiche : emplacement, titre, référence, catégorie\n",
     "Les colonnes sont séparées par des tabulations.\n"},
    {"show", "  vkat show FICHIER EMPLACEMENT\n      la fiche complète\n", ""},
    {"add",
     "  vkat add FICHIER --title TITRE [--authors T] [--reference T] [--publisher T]\n"
     "           [--category G/S] [--keywords T] [--dos T] [--memory T] [--hardware T]\n"
     "           [--cards MCEV] [--description LIGNE]...\n"
     "      ajoute une fiche, affiche son emplacement\n",
     "Sans --publisher, --dos, --memory ou --hardware, le champ prend sa valeur par\n"
     "défaut. --description se répète jusqu'à 4 fois. --cards : M Mono, C CGA,\n"
     "E EGA, V VGA. --category : groupe et sous-catégorie, par exemple 4/12.\n"},
    {"delete", "  vkat delete FICHIER EMPLACEMENT\n      supprime une fiche\n", ""},
    {"export", "  vkat export FICHIER --format csv|json [-o SORTIE]\n      toutes les fiches, dans l'ordre des blocs\n",
     "Le texte est en UTF-8, sur la sortie standard sans -o. Les colonnes : title,\n"
     "authors, reference, publisher, category (G/S ou vide), category_text, keywords\n"
     "(séparés par \", \" ; en JSON une liste), dos, memory, hardware, cards (parmi\n"
     "MCEV), description1 à description4. Le CSV suit la RFC 4180.\n"},
    {"import", "  vkat import FICHIER --format csv|json ENTRÉE\n      ajoute les fiches d'un fichier CSV ou JSON\n",
     "ENTRÉE a les colonnes de export (\"-\" : l'entrée standard) ; la première ligne\n"
     "d'un CSV les nomme, dans n'importe quel ordre. Une colonne absente laisse le\n"
     "champ vide, sauf publisher, dos, memory et hardware qui prennent leur valeur\n"
     "par défaut ; une colonne présente donne son texte exact, même vide ;\n"
     "category_text n'est pas lue. Chaque ligne est vérifiée d'abord et chaque\n"
     "problème signalé par ENTRÉE:ligne: message ; s'il y en a un, rien n'est écrit.\n"},
    {"search",
     "  vkat search FICHIER TEXTE [--in title|authors|all] [-c]\n"
     "  vkat search FICHIER --keyword MOT [--keyword MOT]... [-c]\n"
     "      les fiches trouvées par les recherches du programme\n",
     "TEXTE est cherché dans les titres (par défaut), les auteurs ou tous les champs ;\n"
     "seules les lettres A à Z s'écrivent indifféremment en majuscules ou minuscules.\n"
     "--keyword (14 fois au plus) trouve les fiches dont la liste de mots-clés\n"
     "contient l'un des mots. Une ligne par fiche, comme list ; -c n'affiche que\n"
     "leur nombre.\n"},
    {"repair", "  vkat repair ENDOMMAGÉ NOUVEAU\n      recopie dans un nouveau catalogue ce qu'un fichier endommagé contient encore\n",
     "ENDOMMAGÉ n'est jamais modifié. Là où la chaîne des blocs se rompt, la lecture\n"
     "reprend au bloc plausible suivant. Chaque fiche lisible est recopiée ; les\n"
     "parties perdues sont indiquées par leur offset. NOUVEAU ne doit pas exister.\n"},
    {"report",
     "  vkat report FICHIER --kind sommaire|complet [--order title|reference|category]\n"
     "           [-o SORTIE] [--utf8]\n"
     "      le rapport paginé de toutes les fiches, celui du programme\n",
     "Les fiches sont dans l'ordre du programme : par titre (par défaut), par\n"
     "référence ou par catégorie. Le rapport est en page de code 437, lignes\n"
     "terminées par CR LF et pages séparées par un saut de page, comme le programme\n"
     "l'écrit dans un fichier ; --utf8 l'écrit en UTF-8. Sans -o, sur la sortie\n"
     "standard.\n"},
}};

constexpr std::string_view kHeading = "Usage : vkat COMMANDE FICHIER [OPTIONS]\n\n";

// Starts with an empty line, because the last synopsis has already ended its own line.
constexpr std::string_view kFooting =
    "\n"
    "Les textes sont en UTF-8 et doivent exister dans la page de code 437 ; un champ\n"
    "contient au plus 60 caractères. vkat COMMANDE --help décrit une commande.\n"
    "\n"
    "Sortie : 0 réussi (check : catalogue sain), 1 échec ou catalogue endommagé,\n"
    "2 commande incorrecte.\n";

}  // namespace

std::string VkatHelp() {
  std::string help(kHeading);
  for (const CommandText& c : kCommands) help += c.synopsis;
  return help + std::string(kFooting);
}

std::string CommandHelp(std::string_view command) {
  for (const CommandText& c : kCommands) {
    // The match is exact and case counts: "List" finds nothing.
    if (c.name != command) continue;
    std::string help = "Usage :\n" + std::string(c.synopsis);
    // show and delete have no details, so their help stops at the synopsis without an empty line
    // after it.
    if (!c.details.empty()) help += "\n" + std::string(c.details);
    return help;
  }
  return {};
}

int Usage(const CliOutput& io, std::string_view problem) {
  // The problem comes first, set off by an empty line, so that the long help does not bury it: for
  // the unknown command frob the output starts with "vkat : commande inconnue : frob".
  io.ErrRaw(std::string("vkat : ") + std::string(problem) + "\n\n");
  io.ErrRaw(VkatHelp());
  return kExitUsage;
}

}  // namespace varnelle
