/*
 * Copies a two-record catalogue into a newly created one as a merge would, reading the source
 * through the context's file layer and writing through its store. The block count is read first,
 * then the blocks in turn, with a save between reads. At the end the records of both files are
 * compared, and the source must be unchanged byte for byte.
 */
#include "context/context.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "catalog/disk_retry.h"
#include "catalog/record.h"
#include "support/catalog_fixture.h"
#include "support/context_rig.h"
#include "text/little_endian.h"

namespace varnelle {
namespace {

// A merge reads a second catalogue while saving into the open one: both
// files stay open on their own handles, each read through the retrying
// transfers, and neither disturbs the other's position.
TEST(Context, ASecondCatalogueFileReadsBesideTheOpenOne) {
  ContextRig rig;
  Context& ctx = rig.ctx;
  const std::string source = BuildCatalog({{SlotRecord, 80, 1}, {SlotRecord, 120, 2}});
  rig.dos.SetFile("C:\\SRC.KAT", source);
  ctx.catalog.entry = CatalogEntry{"C:\\", "CUR", ".KAT", ""};
  ASSERT_EQ(ctx.store.CreateCatalogFile(), StoreOk);

  FileHandle other = -1;
  ASSERT_EQ(ctx.dos.Open("C:\\SRC.KAT", OpenMode::kRead, &other), dos::kOk);
  ASSERT_NE(other, ctx.catalog.file);
  std::array<uint8_t, 2> count{};
  ASSERT_EQ(ctx.dos.Seek(other, kBlockCountOffset), dos::kOk);
  ASSERT_EQ(ReadWithRetry(ctx.dos, ctx.storeUi.retry, 'C', other, count.data(), 2), dos::kOk);
  ASSERT_EQ(ReadLe16(count.data()), 2);

  std::vector<CatalogRecord> copied;
  // There is no seek here: the first prefix follows the two count bytes and later reads go on from
  // where the last one stopped, so a save that moved this handle would spoil the next block.
  for (int i = 0; i < 2; ++i) {
    std::array<uint8_t, kBlockPrefixSize> prefix{};
    ASSERT_EQ(ReadWithRetry(ctx.dos, ctx.storeUi.retry, 'C', other, prefix.data(), kBlockPrefixSize), dos::kOk);
    // The prefix opens with the data length, low byte first.
    std::vector<uint8_t> data(ReadLe16(prefix.data()));
    ASSERT_EQ(ReadWithRetry(ctx.dos, ctx.storeUi.retry, 'C', other, data.data(), data.size()), dos::kOk);
    CatalogRecord record;
    ASSERT_TRUE(DecodeRecord(data, &record)) << "block " << i + 1;
    EXPECT_EQ(ctx.store.SaveRecord(record), StoreOk);
    copied.push_back(record);
  }
  EXPECT_EQ(ctx.dos.Close(other), dos::kOk);
  EXPECT_EQ(ctx.catalog.recordCount, 2);
  EXPECT_EQ(RecordsOfImage(rig.dos.FileBytes("C:\\CUR.KAT")), RecordsOfImage(source));
  EXPECT_EQ(RecordsOfImage(source), copied);
  EXPECT_EQ(rig.dos.FileBytes("C:\\SRC.KAT"), source);
}

}  // namespace
}  // namespace varnelle
