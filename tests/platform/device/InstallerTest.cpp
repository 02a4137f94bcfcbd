// The device's installer on the package the build makes: where it installs,
// what it writes and records, and how an installation that cannot be carried
// out, or that fails half-way, leaves the device.
#include "setup/PackageFixture.h"

#include <functional>

#include "CabinetWriter.h"
#include "device/InstallRecord.h"
#include "sim/ResidentProcess.h"
#include "storage/StorageState.h"
#include "kernel/Image.h"

namespace {

using sim::device::InstalledItem;

// Adds two ways to ask what an installation changed. The snapshots compare the device before and
// after, so something written and then taken back does not show there; the journal still has a
// line for it. A test that asks for both therefore says that nothing was written at all, not only
// that nothing was left.
struct InstallerTest : PackageFixture {
    // The snapshot's differences, without the package file that was copied in
    // (the installer deletes it only after a successful installation).
    std::vector<std::string> ChangesBesideThePackage(const emu::DeviceSnapshot& before) {
        // The path is matched together with its quotes, so a change is dropped only when it names
        // the package file exactly, whatever kind of change it is.
        std::vector<std::string> changes;
        for (const std::string& change : ChangesSince(before))
            if (change.find("\"\\My Documents\\Morvik.cab\"") == std::string::npos) changes.push_back(change);
        return changes;
    }
    // What the installer itself changed in storage, by its journal lines.
    std::vector<std::string> InstallerWrites() const {
        // The lines come out grouped by kind, files before folders before registry, and not in the
        // order they happened. That is enough for asking whether there are none; it would not do
        // for checking a sequence.
        std::vector<std::string> writes;
        for (const char* kind : {"wceload.exe file-", "wceload.exe dir-", "wceload.exe reg-"})
            for (const std::string& line : LinesWith(kind)) writes.push_back(line);
        return writes;
    }
};

TEST_F(InstallerTest, AnInstallationIntoMainMemoryCopiesRecordsAndStartsTheService) {
    emu::DeviceSnapshot before = Snapshot();
    EXPECT_EQ(Install(IDYES), 0u);
    // The installer has already ended here. The extra time lets the service it started come up,
    // since both its window and its change to the key click setting are checked below.
    device.RunFor(2000);
    EXPECT_TRUE(Logged("wceload.exe message-box owner=InstallerWnd/\"Installing Morvik\" caption=\"Installation\" "
                       "text=\"Install \\\"Morvik\\\" in main memory?"));
    // The hooks come around the copying, with the convention's arguments.
    size_t init = Find("wceload.exe setup-hook Install_Init parent=installer first=1 previous=0 folder=\"\\Program Files\\Morvik\"");
    // Journal positions stand for time: init before the first file, the first file before exit.
    // This one needs no check of its own, because a missing line gives npos, the largest size_t,
    // and the comparison with exit below then fails.
    size_t firstFile = Find("wceload.exe install-file");
    size_t exit = Find("wceload.exe setup-hook Install_Exit parent=installer folder=\"\\Program Files\\Morvik\" failed-dirs=0 failed-files=0");
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(exit, std::string::npos);
    EXPECT_LT(init, firstFile);
    EXPECT_LT(firstFile, exit);
    EXPECT_EQ(DeviceFile(L"\\Program Files\\Morvik\\Morvik.lng"), HostFile(MORVIK_LNG_PATH));
    // The number before the # is the length of the command with its quotes: the path has 32
    // characters and the two quotes make 34.
    EXPECT_EQ(DeviceFile(L"\\Windows\\StartUp\\Morvik Service.lnk"), "34#\"\\Program Files\\Morvik\\Morvik.exe\"");
    EXPECT_NE(ServiceWindow(), nullptr) << "Install_Exit started the service";
    EXPECT_FALSE(Exists(kPackage)) << "the installer deletes the package it installed";
    sim::device::InstallRecord record;
    ASSERT_TRUE(sim::device::ParseRecord(DeviceFile(L"\\Windows\\AppMgr\\Morvik.dat"), &record));
    EXPECT_TRUE(record.complete);
    EXPECT_EQ(record.folder, L"\\Program Files\\Morvik");
    EXPECT_EQ(record.setupLibrary, L"\\Windows\\AppMgr\\Morvik.dll");
    // The list is compared whole and in order, so one change too many fails as surely as one
    // missing. A file added to the package needs its line here, at its place in the sorted order.
    std::vector<std::string> expected = {
        "folder-added \"\\Program Files\\Morvik\"",
        "file-added \"\\Program Files\\Morvik\\Morvik Actions.lnk\"",
        "file-added \"\\Program Files\\Morvik\\Morvik Memory.lnk\"",
        "file-added \"\\Program Files\\Morvik\\Morvik Task Manager.lnk\"",
        "file-added \"\\Program Files\\Morvik\\Morvik.exe\"",
        "file-added \"\\Program Files\\Morvik\\Morvik.lng\"",
        "file-added \"\\Program Files\\Morvik\\MorvikSettings.exe\"",
        "file-added \"\\Windows\\AppMgr\\Morvik.dat\"",
        "file-added \"\\Windows\\AppMgr\\Morvik.dll\"",
        "file-added \"\\Windows\\Start Menu\\Programs\\Morvik Settings.lnk\"",
        "file-added \"\\Windows\\StartUp\\Morvik Service.lnk\"",
        "key-added \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Morvik\"",
        "key-added \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvik\"",
        // The service switches key clicks off as it starts (and the settings program as it ends).
        "value-changed key=\"HKEY_CURRENT_USER\\ControlPanel\\Volume\" value=\"Key\" from=dword:00000001 to=dword:00000000",
        "value-added key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Morvik\" value=\"Instl\"",
        "value-added key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Morvik\" value=\"InstlDir\"",
        "value-added key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvik\" value=\"InstallDir\"",
        "value-added key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvik\" value=\"Version\"",
    };
    // The unfiltered comparison is deliberate: after a successful installation the package is
    // deleted, so it must not show up as a difference either.
    EXPECT_EQ(ChangesSince(before), expected);
}

TEST_F(InstallerTest, OntoTheCardTheProgramsGoThereAndTheStartUpShortcutPointsThere) {
    EXPECT_EQ(Install(IDNO), 0u);
    EXPECT_TRUE(Logged("install-location app=\"Morvik\" folder=\"\\Storage Card\\Program Files\\Morvik\" store=card card=\"Storage Card\""));
    EXPECT_EQ(DeviceFile(L"\\Storage Card\\Program Files\\Morvik\\Morvik.lng"), HostFile(MORVIK_LNG_PATH));
    // The shortcut itself stays in main memory and only its target moves. \Storage Card adds 13
    // characters to the 34 of the main memory command, hence 47.
    EXPECT_EQ(DeviceFile(L"\\Windows\\StartUp\\Morvik Service.lnk"),
              "47#\"\\Storage Card\\Program Files\\Morvik\\Morvik.exe\"");
    EXPECT_TRUE(Exists(L"\\Windows\\AppMgr\\Morvik.dll")) << "the installer's copy stays in main memory";
    EXPECT_TRUE(Logged("Morvik.exe pid=") && Logged("image=\"\\Storage Card\\Program Files\\Morvik\\Morvik.exe\""));
}

TEST_F(InstallerTest, CancelledAtTheQuestionNothingChanges) {
    emu::DeviceSnapshot before = Snapshot();
    // The exit codes checked in these tests tell the outcomes apart: 0 for installed, 1 for a
    // package refused before copying, 2 for cancelled, and 3 for an installation that failed.
    EXPECT_EQ(Install(IDCANCEL), 2u);
    EXPECT_TRUE(Logged("wceload.exe install-cancelled app=\"Morvik\" at=location"));
    EXPECT_TRUE(ChangesBesideThePackage(before).empty());
    EXPECT_TRUE(InstallerWrites().empty());
    EXPECT_TRUE(Exists(kPackage));
}

TEST_F(InstallerTest, ADamagedPackageGetsAClearMessageAndChangesNothing) {
    std::string good = BuiltPackage();
    // The cabinet holds the description and only one of the program's files. With a description
    // that is in order, the installer therefore gets as far as noticing that MorvikSettings.exe is
    // missing, which is the last case below.
    auto withDescription = [](const std::string& description) {
        return cabinet_writer::Write({{"_setup.xml", description}, {"Morvik.exe", "x"}});
    };
    std::string source = HostFile(MORVIK_SETUP_SOURCE);
    // The piece has to be in the source: find would otherwise give npos, and replace throws
    // std::out_of_range for a position beyond the end.
    auto sourceWith = [&](const std::string& from, const std::string& to) {
        std::string text = source;
        return text.replace(text.find(from), from.size(), to);
    };
    // The reasons are compared with a journal line, not with the message itself. The journal
    // writes a quote inside a text as \" and leaves backslashes single, which is why the last
    // reason carries escaped quotes.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "the cabinet cannot be read: it says it is"},
        {"no cabinet", "just some text", "the cabinet cannot be read: it is no cabinet file"},
        {"no description", cabinet_writer::Write({{"Morvik.exe", "x"}}), "holds no install description"},
        {"a folder above its own", withDescription(sourceWith(R"(%CE1%\Morvik)", R"(%CE1%\..\..\Windows)")),
         "no plain folder name"},
        {"a file it does not hold", withDescription(source), "\\\"MorvikSettings.exe\\\", which the cabinet does not hold"},
    };
    for (const Case& c : cases) {
        emu::DeviceSnapshot before = Snapshot();
        // The message begins the same way in each case, so the search has to start at the
        // journal's present end or it would find the box of the case before.
        size_t from = device.journal.Size();
        DWORD installer = OpenPackage(c.bytes);
        ASSERT_EQ(device.OpenMessageBoxes(), 1) << c.what;
        size_t box = Find(R"(wceload.exe message-box owner=none caption="Installation" text="\"\My Documents\Morvik.cab\" cannot be installed: )", from);
        ASSERT_NE(box, std::string::npos) << c.what << "\n" << device.journal.Text();
        EXPECT_NE(device.journal.Line(box).find(c.reason), std::string::npos) << c.what << ": " << device.journal.Line(box);
        EXPECT_NE(device.journal.Line(box).find("flags=0x00040010"), std::string::npos);
        device.AnswerMessageBox(IDOK);
        EXPECT_EQ(RunUntilEnd(installer), 1u) << c.what;
        EXPECT_TRUE(ChangesBesideThePackage(before).empty()) << c.what;
    }
    // Asked once after the loop: across all the cases the installer must not have written
    // anything, not even something it removed again.
    EXPECT_TRUE(InstallerWrites().empty());
}

TEST_F(InstallerTest, TooLittleRoomIsSaidBeforeAnythingIsCopied) {
    // 10 * 1024 bytes are the 10 KB the message must name. The room is set before the installer
    // starts, so the check made ahead of the copying is what catches it.
    ASSERT_TRUE(sim::storage::SetFreeBytes(device, L"\\Storage Card", 10 * 1024));
    emu::DeviceSnapshot before = Snapshot();
    DWORD installer = OpenPackage();
    // The question about the location comes first, because only the chosen place has to have the
    // room. IDNO picks the card, and the next box is the complaint.
    device.AnswerMessageBox(IDNO);
    ASSERT_EQ(device.OpenMessageBoxes(), 1);
    // The 72 KB are matched literally, so a change in what the installer reckons for this package
    // has to be followed here.
    EXPECT_TRUE(Logged("there is not enough room on the storage card \\\"Storage Card\\\": it needs 72 KB, and 10 KB are free"));
    device.AnswerMessageBox(IDOK);
    EXPECT_EQ(RunUntilEnd(installer), 1u);
    EXPECT_TRUE(ChangesBesideThePackage(before).empty());
}

// Half-way: the card fills up, or goes, after the first file.
TEST_F(InstallerTest, ACardThatFillsUpHalfWayLeavesTheDeviceAsItWas) {
    // Taken while the card is in and has its room, so the comparison at the end covers the card as
    // well as main memory.
    emu::DeviceSnapshot before = Snapshot();
    DWORD installer = OpenPackage();
    device.AnswerMessageBox(IDNO);
    // Stops the device as soon as the first file is reported. By then the check for room has
    // passed, so shrinking the card now makes the copying itself fail, which setting it earlier
    // would not.
    ASSERT_TRUE(device.RunUntil([&] { return Find("wceload.exe install-file") != std::string::npos; }, 10000));
    ASSERT_TRUE(sim::storage::SetFreeBytes(device, L"\\Storage Card", 1000));
    device.AnswerMessageBox(IDOK);
    EXPECT_EQ(RunUntilEnd(installer), 3u);
    // The failure comes at Morvik.lng because Morvik.exe was already copied. With left=0 all that
    // had been done could be taken back, in contrast to the removed card in the next test.
    EXPECT_TRUE(Logged("wceload.exe install-failed app=\"Morvik\" reason=\"\\Storage Card\\Program Files\\Morvik\\Morvik.lng cannot be written (error 112)\" left=0"));
    EXPECT_TRUE(Logged("What the installation had done was taken back."));
    EXPECT_TRUE(ChangesBesideThePackage(before).empty());
    EXPECT_EQ(ServiceWindow(), nullptr);
}

TEST_F(InstallerTest, ACardRemovedHalfWayIsRecordedSoThatRemoveProgramsMendsItOnceTheCardIsBack) {
    emu::DeviceSnapshot before = Snapshot();
    DWORD installer = OpenPackage();
    device.AnswerMessageBox(IDNO);
    ASSERT_TRUE(device.RunUntil([&] { return Find("wceload.exe install-file") != std::string::npos; }, 10000));
    // With the card out, what was already put there cannot be taken back. The installer has to
    // leave a record of it in main memory, where it can still be written and where Remove Programs
    // finds it later.
    device.RemoveCard(L"Storage Card");
    device.AnswerMessageBox(IDOK);
    EXPECT_EQ(RunUntilEnd(installer), 3u);
    EXPECT_TRUE(Logged("left=3"));
    EXPECT_TRUE(Logged("put the card back and remove Morvik in Remove Programs"));
    sim::device::InstallRecord record;
    ASSERT_TRUE(sim::device::ParseRecord(DeviceFile(L"\\Windows\\AppMgr\\Morvik.dat"), &record));
    EXPECT_FALSE(record.complete);
    // Two folders, \Storage Card\Program Files and Morvik below it, and the one file copied before
    // the card went make the 3 that left=3 reports. The folders come before the file, so the file
    // is at index 2.
    ASSERT_EQ(record.items.size(), 3u) << "the card's folders and the file copied there";
    EXPECT_EQ(record.items[2].path, L"\\Storage Card\\Program Files\\Morvik\\Morvik.exe");
    device.InsertCard(L"Storage Card");
    // The removal works from the unfinished record. The card has to be back first, both for the
    // files to be reached and for the comparison with the snapshot, which was taken with the card
    // in.
    EXPECT_EQ(Remove(), 0u);
    EXPECT_TRUE(Logged("unload.exe remove-done app=\"Morvik\""));
    EXPECT_TRUE(ChangesBesideThePackage(before).empty());
}

// A second installation over a running service: it is stopped, its files are
// replaced, the person's configuration stays, and it runs again.
TEST_F(InstallerTest, ASecondInstallationOverARunningServiceKeepsThePersonsConfiguration) {
    ASSERT_EQ(Install(IDYES), 0u);
    device.RunFor(2000);
    const std::string config = "Options 0006\r\nKey 40C1 A0007\r\n";
    // Written after the installation, so the file belongs to the person and not to the package;
    // the second installation must leave it byte for byte.
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.cfg", config));
    sim::Process* first = device.FindProcessByName(L"Morvik.exe");
    ASSERT_NE(first, nullptr);
    // Only the id is kept for later, because this process ends during the second installation and
    // its exit code is asked for by id.
    DWORD firstId = first->id;
    // The first installation logged an Install_Init too, with previous=0. Searching from here
    // makes sure that the line with previous=1 belongs to the second one.
    size_t from = device.journal.Size();
    DWORD installer = OpenPackage();
    EXPECT_EQ(device.OpenMessageBoxes(), 0) << "a program installed before goes where it is, unasked";
    EXPECT_EQ(RunUntilEnd(installer), 0u);
    device.RunFor(2000);
    EXPECT_NE(Find("setup-hook Install_Init parent=installer first=1 previous=1 folder=\"\\Program Files\\Morvik\"", from),
              std::string::npos);
    EXPECT_EQ(device.ExitCode(firstId), 3u) << "the setup library's stop ended the service with code 3";
    EXPECT_NE(ServiceWindow(), nullptr) << "and it runs again";
    EXPECT_EQ(DeviceFile(L"\\Program Files\\Morvik\\Morvik.cfg"), config);
    EXPECT_FALSE(Exists(L"\\Program Files\\Morvik\\Morvik.exe.install-backup"));
    sim::device::InstallRecord record;
    ASSERT_TRUE(sim::device::ParseRecord(DeviceFile(L"\\Windows\\AppMgr\\Morvik.dat"), &record));
    // Compares each pair once: with three items, 0 with 1, 0 with 2 and 1 with 2. The second
    // installation writes the same files and folders as the first, so a record that merely
    // appended them would list them twice.
    for (size_t i = 0; i < record.items.size(); ++i)
        for (size_t j = i + 1; j < record.items.size(); ++j)
            EXPECT_FALSE(record.items[i] == record.items[j]) << "listed twice: " << sim::Narrow(record.items[i].path);
}

// A service that has not stopped (here, one still in its wait for the phone
// application, which has no window the setup library could find yet) keeps
// its program file in use: the installer asks, and Cancel leaves the old
// installation whole and running.
TEST_F(InstallerTest, AProgramFileStillInUseIsAskedAboutAndCancelLeavesTheOldInstallationWhole) {
    ASSERT_EQ(Install(IDYES), 0u);
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.cfg", "Key 0073 A0007\r\n"));
    device.Reboot();
    device.RunFor(1000);
    ASSERT_EQ(ServiceWindow(), nullptr) << "the service started at boot waits for the phone application";
    // Taken after the restart, so that what starting up changes is not counted against the
    // installer.
    emu::DeviceSnapshot before = Snapshot();
    DWORD installer = OpenPackage();
    // There is no question about the location, since the program is already installed; the one
    // open box is the question about the file in use.
    ASSERT_EQ(device.OpenMessageBoxes(), 1);
    EXPECT_TRUE(Logged("wceload.exe install-in-use path=\"\\Program Files\\Morvik\\Morvik.exe\""));
    EXPECT_TRUE(Logged("text=\"\\Program Files\\Morvik\\Morvik.exe is in use by a running program and cannot be replaced."));
    device.AnswerMessageBox(IDRETRY);
    // One line from the first attempt and one from the retry. The service is still waiting and
    // holds its file, so Retry has to try again and ask again, not skip the file.
    EXPECT_EQ(LinesWith("install-in-use").size(), 2u) << "still in use: asked again";
    device.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(RunUntilEnd(installer), 2u);
    EXPECT_TRUE(Logged("install-cancelled app=\"Morvik\" at=in-use"));
    EXPECT_TRUE(ChangesBesideThePackage(before).empty());
    // Long enough for the service to get past its wait for the phone application. Its window then
    // shows that the cancelled installation neither stopped it nor damaged its program file.
    device.RunFor(20000);
    EXPECT_NE(ServiceWindow(), nullptr) << "the old service goes on";
}

TEST_F(InstallerTest, RetryGoesOnOnceTheFileIsFree) {
    ASSERT_EQ(Install(IDYES), 0u);
    device.RunFor(2000);
    // A process of its own holds the file, so the setup library's stopping of the service does not
    // free it.
    auto reader = std::make_unique<sim::ResidentProcess>(device, L"\\Windows\\reader.exe");
    HANDLE held = INVALID_HANDLE_VALUE;
    reader->Run([&] {
        // FILE_SHARE_READ lets others read the file but not write or delete it while the handle is
        // open, which is what keeps the installer from replacing it.
        held = CreateFileW(L"\\Program Files\\Morvik\\Morvik.lng", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    });
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DWORD installer = OpenPackage();
    ASSERT_TRUE(device.RunUntil([&] { return device.OpenMessageBoxes() > 0; }, 10000));
    EXPECT_TRUE(Logged("install-in-use path=\"\\Program Files\\Morvik\\Morvik.lng\""));
    // The handle was opened inside the reader process and is closed there too. This has to come
    // before Retry, or the installer would find the file in use and ask once more.
    reader->Run([&] { CloseHandle(held); });
    device.AnswerMessageBox(IDRETRY);
    EXPECT_EQ(RunUntilEnd(installer), 0u);
    EXPECT_EQ(DeviceFile(L"\\Program Files\\Morvik\\Morvik.lng"), HostFile(MORVIK_LNG_PATH));
}

// Remove Programs removes exactly what the installation made: the person's
// configuration and the folder that holds it stay.
TEST_F(InstallerTest, RemoveProgramsRemovesExactlyWhatWasInstalled) {
    emu::DeviceSnapshot before = Snapshot();
    ASSERT_EQ(Install(IDYES), 0u);
    device.RunFor(2000);
    // Written after the installation, so it is not among the recorded items. It must survive the
    // removal, and it keeps its folder from being empty.
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.cfg", "Options 0006\r\n"));
    EXPECT_EQ(Remove(), 0u);
    EXPECT_TRUE(Logged("unload.exe setup-hook Uninstall_Init parent=installer folder=\"\\Program Files\\Morvik\""));
    EXPECT_TRUE(Logged("unload.exe remove-kept path=\"\\Program Files\\Morvik\" reason=not-empty"));
    EXPECT_TRUE(Logged("unload.exe remove-done app=\"Morvik\""));
    EXPECT_EQ(ServiceWindow(), nullptr);
    // What remains is the person's file, the folder that holds it, and the key click setting. That
    // setting was changed by the running service and not by the installer, so the removal does not
    // put it back.
    std::vector<std::string> expected = {
        "folder-added \"\\Program Files\\Morvik\"",
        "file-added \"\\Program Files\\Morvik\\Morvik.cfg\"",
        "value-changed key=\"HKEY_CURRENT_USER\\ControlPanel\\Volume\" value=\"Key\" from=dword:00000001 to=dword:00000000",
    };
    EXPECT_EQ(ChangesBesideThePackage(before), expected);
}

TEST_F(InstallerTest, WhatIsOnACardThatIsOutStaysListedUntilASecondRemovalWithTheCardBack) {
    emu::DeviceSnapshot before = Snapshot();
    ASSERT_EQ(Install(IDNO), 0u);
    device.RunFor(2000);
    // The card goes while the program is installed there. The removal can then clear only what is
    // in main memory and has to keep the rest listed, so that the second run still knows what to
    // remove.
    device.RemoveCard(L"Storage Card");
    device.Start(L"\\Windows\\unload.exe", L"Morvik");
    device.AnswerMessageBox(IDOK);  // the setup library's final message
    ASSERT_TRUE(device.RunUntil([&] { return Find("remove-incomplete") != std::string::npos; }, 10000));
    EXPECT_TRUE(Logged("unload.exe remove-left path=\"\\Storage Card\\Program Files\\Morvik\\Morvik.exe\" reason=card-out"));
    EXPECT_TRUE(Logged("Put the card back or close the program, then remove Morvik again."));
    device.AnswerMessageBox(IDOK);
    device.RunFor(1000);
    EXPECT_FALSE(Exists(L"\\Windows\\StartUp\\Morvik Service.lnk")) << "what is in main memory went";
    device.InsertCard(L"Storage Card");
    device.Start(L"\\Windows\\unload.exe", L"Morvik");
    device.AnswerMessageBox(IDOK);
    device.RunFor(3000);
    // Exactly one: the first removal ended as incomplete and must not have reported itself done,
    // the second must.
    EXPECT_EQ(LinesWith("unload.exe remove-done").size(), 1u);
    // No folder is left this time, because no configuration file was written into it; only the
    // service's change to the key click setting remains.
    std::vector<std::string> expected = {
        "value-changed key=\"HKEY_CURRENT_USER\\ControlPanel\\Volume\" value=\"Key\" from=dword:00000001 to=dword:00000000",
    };
    EXPECT_EQ(ChangesBesideThePackage(before), expected);
}

TEST_F(InstallerTest, RemovingAProgramThatIsNotInstalledSaysSo) {
    DWORD remover = device.Start(L"\\Windows\\unload.exe", L"Nothing");
    ASSERT_EQ(device.OpenMessageBoxes(), 1);
    EXPECT_TRUE(Logged("text=\"\\\"Nothing\\\" is not installed on this device.\""));
    device.AnswerMessageBox(IDOK);
    EXPECT_EQ(RunUntilEnd(remover), 1u);
}

// A setup library of a test's own, to reach the installer's answers to what
// the hooks can say: stop the installation, lack a hook, take it back.
enum class Behaviour { CancelInit, UninstallAtExit };
// The hooks are plain functions with fixed signatures and cannot be handed a test's state, so they
// read it from here. The returned reference lets the test assign to it. The value outlasts a test,
// so it has to be set before each installation that uses these hooks.
Behaviour& TestBehaviour() {
    static Behaviour behaviour = Behaviour::CancelInit;
    return behaviour;
}
// Cancels for CancelInit and goes on for anything else, so that with UninstallAtExit the
// installation gets as far as the copying and Install_Exit.
codeINSTALL_INIT TestInstallInit(HWND, BOOL, BOOL, LPCWSTR) {
    return TestBehaviour() == Behaviour::CancelInit ? codeINSTALL_INIT_CANCEL : codeINSTALL_INIT_CONTINUE;
}
codeINSTALL_EXIT TestInstallExit(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD) {
    return TestBehaviour() == Behaviour::UninstallAtExit ? codeINSTALL_EXIT_UNINSTALL : codeINSTALL_EXIT_DONE;
}
codeUNINSTALL_INIT TestUninstallInit(HWND, LPCWSTR) { return codeUNINSTALL_INIT_CONTINUE; }
codeUNINSTALL_EXIT TestUninstallExit(HWND) { return codeUNINSTALL_EXIT_DONE; }

// Turns a hook of any signature into the FARPROC that the export table takes. The step through
// void (*)() avoids the warning some compilers give for a direct cast between unlike function
// types. The pointer must be cast back to the hook's real type before it is called.
template <class Function>
FARPROC Export(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

TEST_F(InstallerTest, WhatTheSetupLibraryAnswersIsHeededAndTheDeviceStaysAsItWas) {
    sim::Device::RegisterLibrary(sim::LibraryImage{
        L"testsetup",
        {{"Install_Init", 0, Export(&TestInstallInit)}, {"Install_Exit", 0, Export(&TestInstallExit)},
         {"Uninstall_Init", 0, Export(&TestUninstallInit)}, {"Uninstall_Exit", 0, Export(&TestUninstallExit)}}});
    // Has Install_Init but none of the other hooks, for the case of a setup library that is
    // incomplete.
    sim::Device::RegisterLibrary(sim::LibraryImage{L"halfsetup", {{"Install_Init", 0, Export(&TestInstallInit)}}});
    // Builds a small package whose setup.dll stands for one of the two images registered above,
    // chosen by name. The description asks for tool.txt and setup.dll, so both have to be in the
    // cabinet; a package lacking a file it names is refused before any hook runs.
    auto package = [](const std::wstring& library) {
        std::string description = R"(<wap-provisioningdoc>
  <characteristic type="Install">
    <parm name="InstallPhase" value="install" /><parm name="AppName" value="Tool" />
    <parm name="InstallDir" value="%CE1%\Tool" />
  </characteristic>
  <characteristic type="FileOperation">
    <characteristic type="%InstallDir%"><characteristic type="tool.txt">
      <characteristic type="Extract"><parm name="Source" value="tool.txt" /></characteristic>
    </characteristic></characteristic>
  </characteristic>
  <characteristic type="SetupDLL"><parm name="Source" value="setup.dll" /></characteristic>
</wap-provisioningdoc>)";
        return cabinet_writer::Write(
            {{"_setup.xml", description}, {"tool.txt", "tool"}, {"setup.dll", sim::LibraryImageText(library)}});
    };
    // The second case sets CancelInit although it expects 3 and not 2. Had halfsetup's
    // Install_Init been called, it would have cancelled with 2, so the 3 shows that the missing
    // hook is noticed first.
    struct Case {
        const char* what;
        std::wstring library;
        Behaviour behaviour;
        DWORD exitCode;
        const char* line;
    } cases[] = {
        {"Install_Init stops it", L"testsetup", Behaviour::CancelInit, 2, "install-cancelled app=\"Tool\" at=setup-library"},
        {"a hook is missing", L"halfsetup", Behaviour::CancelInit, 3, "its setup library has no Install_Exit"},
        {"Install_Exit takes it back", L"testsetup", Behaviour::UninstallAtExit, 3, "its setup library took it back"},
    };
    for (const Case& c : cases) {
        TestBehaviour() = c.behaviour;
        emu::DeviceSnapshot before = Snapshot();
        size_t from = device.journal.Size();
        DWORD installer = OpenPackage(package(c.library));
        device.AnswerMessageBox(IDYES);
        // True for the missing hook only: the first case exits with 2, and the third has the other
        // behaviour. That case shows a further box with the failure, which has to be closed before
        // the installer can end; the check for open boxes below confirms that the others show
        // none.
        if (c.exitCode == 3 && c.behaviour == Behaviour::CancelInit) device.AnswerMessageBox(IDOK);
        EXPECT_EQ(RunUntilEnd(installer), c.exitCode) << c.what;
        EXPECT_NE(Find(c.line, from), std::string::npos) << c.what << "\n" << device.journal.Text();
        // The third case tests the most here: Install_Exit is called after the copying, so files,
        // folders and record all have to be taken back.
        EXPECT_TRUE(ChangesBesideThePackage(before).empty()) << c.what;
        EXPECT_EQ(device.OpenMessageBoxes(), 0) << c.what;
    }
}

}  // namespace
