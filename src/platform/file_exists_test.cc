#include "platform/file_exists.h"

#include <gtest/gtest.h>

#include "platform/fault_injecting_dos_files.h"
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

// A name is taken by a file that may not be read as by one that may; a
// refusal that says nothing of the file leaves it free. The printer is
// never probed: it refuses to be read, yet takes a new report.
TEST(NameTaken, AFileRefusedToTheReaderIsThereThePrinterIsNot) {
  struct Case {
    const char* name;
    DosStatus openGives;  // 0: the open is not failed
    bool taken;
  };
  const Case cases[] = {
      {"C:\\CAT\\TEST.KAT", 0, true},
      {"C:\\CAT\\TEST.KAT", dos::kAccessDenied, true},
      {"C:\\CAT\\AUTRE.KAT", 0, false},
      {"C:\\CAT\\AUTRE.KAT", dos::kDriveNotReady, false},
      {"C:\\CAT\\AUTRE.KAT", dos::kPathNotFound, false},
      {"PRN", dos::kAccessDenied, false},
      {"prn:", dos::kAccessDenied, false},
  };
  for (const Case& c : cases) {
    MemoryDosFiles memory;
    memory.SetFile("C:\\CAT\\TEST.KAT", "x");
    FaultInjectingDosFiles dos(memory);
    if (c.openGives != 0) dos.FailNth(IoKind::kOpen, 1, c.openGives, true);
    EXPECT_EQ(NameTaken(dos, c.name), c.taken) << c.name << " " << c.openGives;
    EXPECT_EQ(memory.OpenHandles(), 0);
  }
}

}  // namespace
}  // namespace varnelle
