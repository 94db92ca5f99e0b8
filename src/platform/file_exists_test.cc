#include "platform/file_exists.h"

#include <gtest/gtest.h>

#include "support/memory_dos_files.h"

namespace varnelle {
namespace {

TEST(FileExists, OpensAndClosesAtOnce) {
  MemoryDosFiles dos;
  dos.SetFile("C:\\CAT\\TEST.KAT", "x");
  EXPECT_TRUE(FileExists(dos, "C:\\CAT\\TEST.KAT"));
  EXPECT_TRUE(FileExists(dos, "c:\\cat\\test.kat"));
  EXPECT_FALSE(FileExists(dos, "C:\\CAT\\AUTRE.KAT"));
  EXPECT_EQ(dos.OpenHandles(), 0);
}

}  // namespace
}  // namespace varnelle
