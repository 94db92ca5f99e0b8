#include "merge/merge_command.h"

#include "chooser/choose_catalog_file.h"
#include "chooser/work_area.h"
#include "merge/merge_catalog.h"

namespace varnelle {

AfterCommand MergeCommand(Context& ctx) {
  CatalogEntry source = ctx.catalog.entry;
  if (ChooseCatalogFile(ctx, &source, "FUSION")) MergeCatalogFile(ctx, source);
  // The chooser's prompt row lies below the menu; a merge refused or unable
  // to start would leave the chooser there.
  ClearWorkArea(ctx.tui);
  return AfterCommand::kRedrawMenu;
}

}  // namespace varnelle
