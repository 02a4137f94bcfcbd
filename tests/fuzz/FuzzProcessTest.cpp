// The fuzz targets' device runs millions of inputs in one process: what each
// input wrote to the journal must not stay.
#include <gtest/gtest.h>

#include "fuzz/FuzzDevice.h"

namespace {

TEST(FuzzProcess, KeepsNoJournalLinesOfTheInputsItRan) {
    FuzzProcess fuzz("journal");
    for (int input = 0; input < 3; ++input) {
        sim::storage::WriteWholeFile(fuzz.Device(), L"\\Windows\\input.bin", std::string(10, 'x'));
        fuzz.Run([] {
            HANDLE file = CreateFileW(L"\\Windows\\input.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
        });
        EXPECT_GT(fuzz.Device().journal.Size(), 0u);
        EXPECT_EQ(fuzz.Device().journal.First(), fuzz.Device().journal.Size()) << "input " << input;
    }
}

}  // namespace
