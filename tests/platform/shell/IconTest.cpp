/*
 * Tests how icons are loaded from a program's resources on a simulated device, and who owns them
 * afterwards. A resource file is registered under a program name, the program is installed at a
 * path, and the loading code then runs as a process of that path. Inside the process the Win32
 * results and last errors are checked; once it has ended, the device's leak list, journal and
 * count of unmodelled calls are read from outside. The size test reuses the fixture with other
 * icon sizes in the device's profile.
 */
#include <cwchar>
#include <fstream>

#include "ShellFixture.h"
#include "kernel/Image.h"
#include "shell/ShellServices.h"

namespace {

constexpr int kServiceIcon = 105;       // the service's own icon: 16, 32 and 48 pixels
constexpr int kKeepAwakeIcon = 11004;   // 16 and 32 pixels

// Adjust copies iconSize into the profile as both width and height, so a derived fixture has to
// set it before this SetUp runs.
struct IconTest : ShellFixture {
    int iconSize = 32;
    void Adjust(sim::Profile& p) override {
        p.Set("metrics", "cxicon", std::to_string(iconSize));
        p.Set("metrics", "cyicon", std::to_string(iconSize));
    }
    // The resources are registered before the program that uses their name is installed, and the
    // install comes after the base SetUp because it goes through the device. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        sim::Device::RegisterProgramResources(L"morvik", MORVIK_SERVICE_RES_PATH);
        ShellFixture::SetUp();
        ASSERT_TRUE(device->InstallProgram(L"\\Windows\\Morvik.exe", L"morvik"));
    }
    // Runs fn in a process of the service's program file.
    void InService(const std::function<void()>& fn) { Call(fn, L"\\Windows\\Morvik.exe"); }
};

TEST_F(IconTest, TheProgramsIconsLoadAsGdiObjectsOfTheProcessUntilDestroyed) {
    // An ASSERT that fails inside the lambda leaves only the lambda; the checks after InService
    // still run.
    InService([&] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HICON service = LoadIconW(instance, MAKEINTRESOURCE(kServiceIcon));
        HICON again = LoadIconW(instance, MAKEINTRESOURCE(kServiceIcon));
        HICON keepAwake = LoadIconW(instance, MAKEINTRESOURCE(kKeepAwakeIcon));
        ASSERT_NE(service, nullptr);
        ASSERT_NE(keepAwake, nullptr);
        EXPECT_NE(service, again) << "each load is an icon of its own";
        const sim::IconObject* icon = sim::gdi::FindIcon(*device, service);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image.width, 32);
        EXPECT_EQ(icon->image.height, 32);
        EXPECT_FALSE(icon->image.data.empty());
        // Three loads give three objects, although service and again came from the same resource.
        EXPECT_EQ(sim::gdi::IconsHeldBy(*device, GetCurrentProcessId()), 3);
        EXPECT_TRUE(DestroyIcon(service));
        EXPECT_TRUE(DestroyIcon(again));
        EXPECT_TRUE(DestroyIcon(keepAwake));
        // The handle went stale with the first DestroyIcon, so this call must fail; its reason is
        // read at once, before another call can replace it.
        EXPECT_FALSE(DestroyIcon(service)) << "an icon is destroyed once";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    });
    // Read after the process has ended, when an icon it still held would count as a leak.
    EXPECT_TRUE(device->Leaks().empty());
    EXPECT_EQ(device->Unmodelled(), 0);
}

TEST_F(IconTest, AnIconNotDestroyedIsJournaledAsALeak) {
    // Declared outside the lambda so that the handle's value can still be looked up once its
    // process is gone.
    HICON kept = nullptr;
    InService([&] { kept = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kServiceIcon)); });
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(Logged("Morvik.exe leak gdi=1"));
    ASSERT_EQ(device->Leaks().size(), 1u);
    EXPECT_EQ(device->Leaks()[0].gdiObjects, 1);
    EXPECT_EQ(sim::gdi::FindIcon(*device, kept), nullptr) << "the process's icons go with it";
}

TEST_F(IconTest, IconsThatCannotBeLoaded) {
    struct Case {
        const char* name;
        std::wstring process;
        bool ownInstance;
        int id;
        DWORD error;
    };
    // The error tells how far the lookup got: the name error when the program has icon groups but
    // not this id, the type error when it has no resources, the handle error when the instance is
    // no module of the process. Id 1 is a single image, and LoadIconW looks for groups, so it
    // counts as missing.
    const Case cases[] = {
        {"unknown id", L"\\Windows\\Morvik.exe", true, 9999, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"an image, not an icon group", L"\\Windows\\Morvik.exe", true, 1, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a program without resources", L"test.exe", true, kServiceIcon, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a module the process does not have", L"\\Windows\\Morvik.exe", false, kServiceIcon, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value, so the null expected below has to come from LoadIconW.
        HICON icon = reinterpret_cast<HICON>(1);
        DWORD error = 0;
        Call(
            [&] {
                HINSTANCE instance = c.ownInstance ? GetModuleHandleW(nullptr) : reinterpret_cast<HINSTANCE>(0x7000000);
                icon = LoadIconW(instance, MAKEINTRESOURCE(c.id));
                // Read in the same process directly after the load, since the last error belongs
                // to the calling thread.
                error = GetLastError();
            },
            c.process);
        EXPECT_EQ(icon, nullptr);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(device->Leaks().empty());
}

TEST_F(IconTest, AProgramLoadedAsADataFileGivesTheIconsOfItsResources) {
    ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\Windows\\notes.txt", "plain text"));
    ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\Windows\\radio.dll", sim::LibraryImageText(L"radio")));
    Call([&] {
        HMODULE service = LoadLibraryExW(L"\\Windows\\Morvik.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(service, nullptr);
        // LoadImageW is given the size, so the 16 pixel image is expected although the device's
        // icon size is 32. Without LR_SHARED the icon is the caller's to destroy.
        HICON icon = static_cast<HICON>(LoadImageW(service, MAKEINTRESOURCE(kServiceIcon), IMAGE_ICON, 16, 16, 0));
        ASSERT_NE(icon, nullptr);
        const sim::IconObject* object = sim::gdi::FindIcon(*device, icon);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->image.width, 16);
        EXPECT_EQ(object->owner, GetCurrentProcessId()) << "the icon is the loader's, not the module's";
        EXPECT_EQ(LoadImageW(service, MAKEINTRESOURCE(9999), IMAGE_ICON, 16, 16, 0), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        // The module goes first, so the DestroyIcon after it shows that the icon does not depend
        // on the module.
        FreeLibrary(service);
        EXPECT_TRUE(DestroyIcon(icon)) << "the icon outlives the module it came from";
        // A file that names no program holds no resources.
        HMODULE text = LoadLibraryExW(L"\\Windows\\notes.txt", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(LoadImageW(text, MAKEINTRESOURCE(1), IMAGE_ICON, 16, 16, 0), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
        FreeLibrary(text);
    });
    // Still 0 here, as a missing id and a file without resources are modelled failures; the 1
    // expected at the end is therefore due to radio.dll alone.
    EXPECT_EQ(device->Unmodelled(), 0);
    // A linked library whose icons the stand-in was never given: the device would have some.
    Call([&] {
        HMODULE radio = LoadLibraryExW(L"\\Windows\\radio.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        EXPECT_EQ(LoadImageW(radio, MAKEINTRESOURCE(1), IMAGE_ICON, 16, 16, 0), nullptr);
        FreeLibrary(radio);
    });
    EXPECT_TRUE(Logged("unmodelled LoadImageW resources of radio.dll"));
    EXPECT_EQ(device->Unmodelled(), 1);
    EXPECT_TRUE(device->Leaks().empty()) << device->journal.Text();
}

// A program that tries to destroy the icon whose handle value its command line gives.
int DestroyOthersIcon(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    // Base 16 matches the %X with which the test below writes the handle.
    HICON icon = reinterpret_cast<HICON>(static_cast<uintptr_t>(std::wcstoull(commandLine, nullptr, 16)));
    // The answer travels back as the exit code: 1 for destroyed, 0 for refused.
    return DestroyIcon(icon) ? 1 : 0;
}

TEST_F(IconTest, AnotherProcessCannotDestroyTheIcon) {
    sim::Device::RegisterProgram(L"icon-destroyer", &DestroyOthersIcon);
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\destroyer.exe", L"icon-destroyer"));
    // The destroyer exits with 0 or 1, so a 0 at the end cannot be this starting value.
    DWORD destroyed = 99;
    InService([&] {
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kServiceIcon));
        WCHAR arguments[32];
        // At most eight hex digits, so the buffer is ample; the handle's value has to fit in 32
        // bits to arrive whole.
        wsprintfW(arguments, L"%X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(icon)));
        PROCESS_INFORMATION started = {};
        ASSERT_TRUE(CreateProcessW(L"\\Windows\\destroyer.exe", arguments, nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, nullptr, &started));
        // Without the wait the exit code could still be STILL_ACTIVE, and the owner could destroy
        // the icon before the other process had tried.
        WaitForSingleObject(started.hProcess, INFINITE);
        GetExitCodeProcess(started.hProcess, &destroyed);
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
        EXPECT_TRUE(DestroyIcon(icon)) << "the icon is still its owner's";
    });
    EXPECT_EQ(destroyed, 0u);
    EXPECT_TRUE(device->Leaks().empty());
}

TEST_F(IconTest, ABrokenResourceFileIsReportedAndLoadsNothing) {
    std::string path = ::testing::TempDir() + "broken.res";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is registered.
    std::ofstream(path, std::ios::binary) << "not a resource file";
    sim::Device::RegisterProgramResources(L"broken", path);
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\broken.exe", L"broken"));
    HICON icon = nullptr;
    DWORD error = 0;
    Call(
        [&] {
            icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kServiceIcon));
            error = GetLastError();
        },
        L"\\Windows\\broken.exe");
    EXPECT_EQ(icon, nullptr);
    // icon was null from the start, so it is this code that shows the load was tried and failed.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_TRUE(Logged("device resource-error program=\"broken\""));
}

// The image drawn is the one nearest the device's icon size.
struct IconSizeTest : IconTest, ::testing::WithParamInterface<std::pair<int, int>> {
    // iconSize comes first because the base SetUp builds the device from the profile that Adjust
    // fills; set afterwards, it would leave the device at 32.
    void SetUp() override {
        iconSize = GetParam().first;
        IconTest::SetUp();
    }
};

TEST_P(IconSizeTest, TheNearestImageIsChosen) {
    InService([&] {
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(kServiceIcon));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(sim::gdi::FindIcon(*device, icon)->image.width, GetParam().second);
        DestroyIcon(icon);
    });
}

// Each pair is the device's icon size and the expected width out of 16, 32 and 48. Size 64 lies
// beyond the largest image, so 48 is nearest; 20 is 4 away from 16 but 12 away from 32, so 16
// wins.
INSTANTIATE_TEST_SUITE_P(Sizes, IconSizeTest,
                         ::testing::Values(std::make_pair(16, 16), std::make_pair(32, 32), std::make_pair(64, 48),
                                           std::make_pair(20, 16)));

}  // namespace
