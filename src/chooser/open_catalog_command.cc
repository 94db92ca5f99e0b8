#include "chooser/open_catalog_command.h"

#include <string>

#include "chooser/choose_catalog_file.h"
#include "chooser/work_area.h"
#include "text/cp437.h"
#include "text/strings.h"
#include "tui/message_box.h"
#include "tui/palette.h"

namespace varnelle {
namespace {

// What a failed load tells the user; nothing for a cancelled one (the user
// chose it). Writing back the merged free blocks may fail without a retry
// prompt (a full disk, a failed sync): it is told as any write of the store.
void ReportLoad(Context& ctx, StoreStatus status) {
  Tui& tui = ctx.tui;
  const CatalogEntry& entry = ctx.catalog.entry;
  const std::string quoted = "\"" + entry.name + entry.extension;
  std::string line1;
  std::string_view line2;
  switch (status) {
    case ErrRead: {
      const char drive = entry.directory.empty() ? ' ' : static_cast<char>(UpCase(entry.directory[0]));
      line1 = std::string("Erreur de disque en lecture sur l'unité "_cp437) + drive + ":.";
      line2 = "Veuillez vérifier lecteur et disque."_cp437;
      break;
    }
    case ErrDamaged:
      line1 = "Le fichier " + quoted + std::string("\" n'a pu être ouvert, il est porbablement endommagé."_cp437);
      line2 = "Veuillez reprendre la dernière sauvegarde..."_cp437;
      break;
    case ErrNoMemory:
      line1 = std::string("Pas assez de mémoire vive pour ouvrir "_cp437) + quoted + ".\"";
      line2 = "Peut-être avez-vous trop de résidents en mémoire ?"_cp437;
      break;
    case StoreOk:
    case ErrCancelled:
      return;
    default:
      ctx.store.ShowStoreError(status);
      return;
  }
  ShowMessageBox(tui, line1, line2, BoxAcknowledge, tui.palette.MainColours[ColourMessageBox]);
}

}  // namespace

AfterCommand OpenCatalogCommand(Context& ctx) {
  CatalogEntry chosen = ctx.catalog.entry;
  const bool accepted = ChooseCatalogFile(ctx, &chosen, "OUVERTURE");
  ClearWorkArea(ctx.tui);
  if (!accepted) return AfterCommand::kRedrawMenu;
  ctx.catalog.entry = chosen;
  ReportLoad(ctx, ctx.store.LoadCatalog());
  return AfterCommand::kRedrawMenu;
}

}  // namespace varnelle
