/*
 * Runs ScanCatalogFiles on a scratch directory read through HostDosFiles: first the limit and the
 * order of the list, then the result for a path that cannot be listed.
 */
#include "chooser/catalog_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_context_rig.h"

namespace varnelle {
namespace {

TEST(ScanCatalogFiles, ListsAtMostAHundredSortedAndSaysWhenTheDirectoryIsMissing) {
  ScratchDirectory scratch;
  // More files than the limit, so the scan has to stop on its count.
  for (int i = 103; i > 0; --i) scratch.Put("K" + std::to_string(i) + ".KAT", EmptyCatalogImage("n"));
  scratch.Put("SHORT.KAT", "CATALOGUE DE VARNELLE\r\nVarnelle");  // read as text, as the listing does
  HostDosFilesOptions options;
  options.working_directory = scratch.root();
  HostDosFiles dos(std::move(options));
  const std::string directory = HostToDosPath(scratch.root()) + "\\";

  std::vector<ListedCatalog> found;
  ASSERT_EQ(ScanCatalogFiles(dos, directory, &found), ScanResult::kListed);
  EXPECT_EQ(found.size(), kMaxListedCatalogs);
  for (size_t i = 1; i < found.size(); ++i) EXPECT_LT(found[i - 1].name, found[i].name);

  // found still holds a hundred entries here, so the empty list below shows that the scan clears
  // it first.
  EXPECT_EQ(ScanCatalogFiles(dos, directory + "ABSENT\\", &found), ScanResult::kNoDirectory);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(ScanCatalogFiles(dos, "A:\\", &found), ScanResult::kNoDirectory);
}

}  // namespace
}  // namespace varnelle
