/*
 * Checks when a boot may empty a folder of the host and what it must leave alone, since a wrong
 * answer would delete a person's files. The tests lay real files out under a test folder with Put,
 * boot a device there or only ask for a refusal, and look at the disk afterwards. What decides is
 * the marker file, whose first line says that the folder belongs to a device. Without it, only a
 * folder that holds nothing but a device's own files is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestDeviceFolder.h"
#include "sim/Device.h"
#include "sim/DeviceFolder.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& text) {
    // Makes the parents first, because opening a stream does not create folders.
    fs::create_directories(path.parent_path());
    // Binary mode keeps the line ends as given, so that Read can compare the exact text. The
    // temporary stream is closed at the end of the statement, before a boot looks at the file.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first line has to be the known one; the text after it is free, and stands for whatever
// else a marker may say.
std::string Marker() { return std::string(sim::kDeviceFolderMarkerLine) + "\nwritten by a test\n"; }

// Each case lays a folder out by hand, boots a fresh device in it and says
// whether the boot may use it, and which of the laid files are still there.
TEST(DeviceFolder, AFreshBootEmptiesOnlyADeviceFolderAndOnlyOfWhatTheStandInMade) {
    // A root folder alone does not make a device folder, so thesis.tex is kept and the boot
    // refused. With a valid marker the boot goes ahead, and a foreign file such as mine.txt is
    // still left. Without a marker a single foreign file, like cv.pdf, is enough to refuse the
    // whole folder.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path in the folder, content
        bool boots;
        std::vector<std::string> kept;  // of the files, after the boot
    } cases[] = {
        {"a person's file beside a root folder",
         {{"precious.txt", "keep me"}, {"root/notes.txt", "mine too"}},
         false,
         {"precious.txt", "root/notes.txt"}},
        {"a person's folder holding only a root folder", {{"root/thesis.tex", "years"}}, false, {"root/thesis.tex"}},
        {"a marker that is not ours", {{"morvik-device.txt", "my own notes\n"}, {"a.txt", "a"}}, false,
         {"morvik-device.txt", "a.txt"}},
        {"a device folder with a person's file beside it",
         {{"morvik-device.txt", Marker()}, {"root/Windows/old.txt", "x"}, {"registry.txt", "[HKLM\\x]\n"},
          {"attributes.txt", "- | - | - | \\x\n"}, {"removed-cards/SD/song.mp3", "x"}, {"mine.txt", "keep"}},
         true,
         {"mine.txt"}},
        // What an older stand-in left: exactly its own files, without a marker.
        {"an unmarked device folder of an older stand-in",
         {{"root/Windows/old.txt", "x"}, {"registry.txt", ""}, {"attributes.txt", ""}},
         true,
         {}},
        {"an older device folder with a person's file in it",
         {{"root/Windows/old.txt", "x"}, {"registry.txt", ""}, {"cv.pdf", "x"}},
         false,
         {"root/Windows/old.txt", "registry.txt", "cv.pdf"}},
        {"an empty folder", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the distance between the case and the start of the array, so the
        // loop must go by reference; a copy would have an unrelated address. Each case gets a
        // folder of its own.
        fs::path folder = TestDeviceFolder("folder") + "-" + std::to_string(&c - cases);
        // Takes away what an earlier run left, which would otherwise count among the files of this
        // case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [path, content] : c.files) Put(folder / path, content);
        sim::Device device;
        std::string error;
        bool booted = device.Boot("minimal", folder.string(), true, &error);
        EXPECT_EQ(booted, c.boots) << error;
        if (!booted) {
            // The refusal has to name the marker file, so that the reader of the message learns
            // what the boot looked for.
            EXPECT_NE(error.find("no device folder"), std::string::npos) << error;
            EXPECT_NE(error.find(sim::kDeviceFolderMarker), std::string::npos) << error;
        } else {
            // A search from the end limited to position 0 finds the text only at the very start,
            // so this asks whether the marker begins with the known line.
            EXPECT_EQ(Read(folder / sim::kDeviceFolderMarker).rfind(sim::kDeviceFolderMarkerLine, 0), 0u);
            EXPECT_FALSE(fs::exists(folder / "root/Windows/old.txt"));
            EXPECT_FALSE(fs::exists(folder / "removed-cards"));
            EXPECT_TRUE(fs::is_directory(folder / "root"));
            EXPECT_TRUE(fs::exists(folder / "registry.txt")) << "the device is laid out again";
        }
        // Only files listed as kept are compared. The others are not checked to be gone here,
        // because some, such as registry.txt, are written anew by the boot.
        for (const auto& [path, content] : c.files) {
            bool kept = std::find(c.kept.begin(), c.kept.end(), path) != c.kept.end();
            if (kept) {
                EXPECT_EQ(Read(folder / path), content) << path;
            }
        }
    }
}

TEST(DeviceFolder, TheRootAndTheHomeFolderAreRefusedWhateverTheyHold) {
    fs::path home = TestDeviceFolder("home");
    fs::remove_all(home);
    // The folder carries a valid marker, so the refusals below come from where it is and not from
    // what it holds.
    Put(home / sim::kDeviceFolderMarker, Marker());
    const char* previous = std::getenv("HOME");
    // Copied before HOME is changed, because setenv may invalidate the pointer that getenv
    // returned.
    std::string saved = previous != nullptr ? previous : "";
    ::setenv("HOME", home.c_str(), 1);
    // Only asked, never booted: a fault here must not be able to empty them.
    std::vector<std::string> refusals = {sim::DeviceFolderRefusal("/"), sim::DeviceFolderRefusal(home.string()),
                                         sim::DeviceFolderRefusal(home.string() + "/"),
                                         sim::DeviceFolderRefusal(home.string() + "/sub/.."),
                                         sim::DeviceFolderRefusal(home.parent_path().string())};
    // Asked while HOME still points at the test's folder; after the next lines the answer would be
    // about another home.
    std::string inside = sim::DeviceFolderRefusal((home / "device").string());
    // HOME is put back before the checks, and removed if it was not set, so later tests in the
    // same process see the old environment.
    if (previous != nullptr) ::setenv("HOME", saved.c_str(), 1);
    else ::unsetenv("HOME");
    // The spellings with a trailing slash and with /sub/.. mean the home folder itself, and the
    // parent contains it, so they must be refused as plainly as the bare path.
    for (const std::string& refusal : refusals)
        EXPECT_NE(refusal.find("the file system's root or holds the home folder"), std::string::npos) << refusal;
    EXPECT_EQ(inside, "") << "a new folder inside the home folder is fine";
}

TEST(DeviceFolder, AFileWhereTheFolderShouldBeIsRefusedAndKept) {
    fs::path file = TestDeviceFolder("file");
    fs::remove_all(file);
    // Puts a file at the very path where the boot expects a folder.
    Put(file, "a person's file");
    sim::Device device;
    std::string error;
    EXPECT_FALSE(device.Boot("minimal", file.string(), true, &error));
    EXPECT_NE(error.find("it is no folder"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "a person's file");
}

// A restart keeps what the device holds, and a later fresh boot of the
// same folder empties it again: the folder stays a device folder.
TEST(DeviceFolder, ARestartKeepsTheFilesAndTheMarker) {
    std::string folder = TestDeviceFolder("restart");
    fs::remove_all(folder);
    {
        // The inner block ends this device before the next one boots in the same folder.
        sim::Device device;
        ASSERT_TRUE(device.Boot("minimal", folder));
        // Written straight to the host's disk, through the path that the device maps its own path
        // to.
        Put(device.HostPath(L"\\My Documents\\note.txt"), "n");
    }
    {
        sim::Device device;
        std::string error;
        // The false asks for a restart instead of a fresh boot, so the note must survive.
        ASSERT_TRUE(device.Boot("minimal", folder, false, &error)) << error;
        EXPECT_TRUE(fs::exists(device.HostPath(L"\\My Documents\\note.txt")));
    }
    sim::Device device;
    // Without that argument the boot is a fresh one. It is accepted only because the folder still
    // counts as a device's after the restart, and it removes the note.
    ASSERT_TRUE(device.Boot("minimal", folder));
    EXPECT_FALSE(fs::exists(device.HostPath(L"\\My Documents\\note.txt")));
    EXPECT_TRUE(fs::exists(fs::path(folder) / sim::kDeviceFolderMarker));
}

}  // namespace
