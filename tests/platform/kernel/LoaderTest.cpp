/*
 * Checks how a library file on the device leads to registered code and how loads are counted.
 * SetUp registers testlib with its exports, boots with a profile that hides one of them, then
 * writes one file that names the library and one that is no image. The tests load these by name,
 * look up exports and free the handles, and afterwards read the device's leaks and journal.
 * Registration comes first, then the boot, and the files last because they need the booted
 * device's storage.
 */
#include "TestDeviceFolder.h"
#include "KernelFixture.h"

#include "kernel/Image.h"

namespace {

INT_PTR WINAPI Answer42() { return 42; }
INT_PTR WINAPI Answer7() { return 7; }

struct LoaderTest : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        // The second export has no name and can be reached only through ordinal 5. Hidden is
        // registered like the others, so a failed lookup of it must come from the profile.
        sim::Device::RegisterLibrary(sim::LibraryImage{
            L"testlib", {{"Answer", 0, &Answer42}, {"", 5, &Answer7}, {"Hidden", 6, &Answer7}}});
        sim::Profile profile;
        ASSERT_TRUE(profile.Parse("[loader]\nmissing = testlib.dll!Hidden\n", ".", nullptr));
        ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("kernel-loader")));
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\testlib.dll", sim::LibraryImageText(L"testlib")));
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\data.dll", "not an image"));
    }
};

TEST_F(LoaderTest, ExportsAreFoundByNameAndByOrdinalUnlessTheProfileLeavesThemOut) {
    device.Call([&] {
        HMODULE library = LoadLibraryW(L"TESTLIB.DLL");
        ASSERT_NE(library, nullptr);
        FARPROC byName = GetProcAddressW(library, L"Answer");
        // An ordinal travels as a small number in place of the name pointer.
        FARPROC byOrdinal = GetProcAddressW(library, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(5)));
        ASSERT_NE(byName, nullptr);
        ASSERT_NE(byOrdinal, nullptr);
        EXPECT_EQ(byName(), 42);
        EXPECT_EQ(byOrdinal(), 7);
        EXPECT_EQ(GetProcAddressW(library, L"answer"), nullptr) << "export names are case-sensitive";
        EXPECT_EQ(GetProcAddressW(library, L"Hidden"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        EXPECT_TRUE(FreeLibrary(library));
        // The single load was released by the call before, so there is nothing left to free.
        EXPECT_FALSE(FreeLibrary(library));
    });
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(LoaderTest, MissingLibrariesFailAndDataFilesLoadWithoutExports) {
    device.Call([&] {
        EXPECT_EQ(LoadLibraryW(L"absent.dll"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_EQ(LoadLibraryW(L"data.dll"), nullptr);
        HMODULE data = LoadLibraryExW(L"data.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(GetProcAddressW(data, L"Answer"), nullptr);
        FreeLibrary(data);
    });
}

TEST_F(LoaderTest, ALibraryLeftLoadedIsALeakAndAFaultMakesTheLoadFail) {
    // The fault strikes once: the first load fails and the next one succeeds.
    device.faults.Add("LoadLibraryW", "testlib.dll", 1);
    device.Call([&] {
        EXPECT_EQ(LoadLibraryW(L"testlib.dll"), nullptr);
        HMODULE first = LoadLibraryW(L"testlib.dll");
        // The name without its extension finds the same module and counts as a second load. One
        // free leaves one load open, hence one leaked module below.
        HMODULE second = LoadLibraryW(L"testlib");
        EXPECT_EQ(first, second);
        FreeLibrary(first);
    });
    ASSERT_EQ(device.Leaks().size(), 1u);
    EXPECT_EQ(device.Leaks()[0].modules, 1);
    EXPECT_NE(device.journal.Find("fault LoadLibraryW"), std::string::npos);
}

}  // namespace
