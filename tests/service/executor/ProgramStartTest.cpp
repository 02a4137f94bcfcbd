// Program slots: plain programs, shortcut files with and without their own
// arguments, shell aliases, and the message box when nothing can be started.
#include "ExecutorFixture.h"

#include "config/ControlMessages.h"

namespace {

// Checks what a button's program slot starts, or which name is reported when nothing can be
// started. The set-up fills the device with shortcut files and registry aliases, and both tests
// walk a table of slot texts on one running service. For a table entry they rewrite the
// configuration, post the reload, mark the journal's size and click the button, so what follows
// the mark belongs to that click.
struct ProgramStartTest : ExecutorFixture {
    void SetUp() override {
        ExecutorFixture::SetUp();
        ASSERT_TRUE(device.InstallProgram(L"\\ab", L"exectarget"));
        WriteShortcut(L"\\My Documents\\Own.LNK", "\"\\Windows\\target.exe\" -own   two");
        WriteShortcut(L"\\My Documents\\bare.lnk", "\\Windows\\target.exe");
        WriteShortcut(L"\\My Documents\\blanks.lnk", "\\Windows\\target.exe   -x y");
        WriteShortcut(L"\\My Documents\\alias.lnk", ":TARGET");
        WriteShortcut(L"\\My Documents\\noalias.lnk", ":NOALIAS");
        WriteShortcut(L"\\My Documents\\dword.lnk", ":DWORD");
        // Targets of 255 characters fit; one more does not.
        std::string longTarget = "\\Windows\\target.exe " + std::string(255 - 20, 'x');
        // The program path and its blank take 20 characters, so 235 x's bring the target to
        // exactly 255; the y on the next shortcut makes it 256.
        WriteShortcut(L"\\My Documents\\fits.lnk", longTarget);
        WriteShortcut(L"\\My Documents\\toolong.lnk", longTarget + "y");
        SetAlias(L":TARGET", REG_SZ, Utf16(L"\"\\Windows\\target.exe\" -alias"));
        // The length is given because the data holds zero bytes; built from the bare literal, the
        // string would end after one byte. The alias then exists, but not as a string value.
        SetAlias(L":DWORD", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    }
    // A shortcut file as the shell writes it: the length of the target, '#', the target.
    void WriteShortcut(const std::wstring& path, const std::string& target) {
        // The length leaves out the '#', so ":TARGET" is written as 7#:TARGET.
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, path, std::to_string(target.size()) + "#" + target));
    }
    static std::string Utf16(const std::wstring& text) {
        std::string bytes;
        // Low byte first, and two bytes a character even where wchar_t is wider; the two zero
        // bytes added at the end are the string's terminator.
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
        return bytes + std::string(2, '\0');
    }
    void SetAlias(const std::wstring& alias, DWORD type, const std::string& data) {
        device.Call([&] {
            HKEY key = nullptr;
            std::wstring name = L"SOFTWARE\\Microsoft\\Shell\\Rai\\" + alias;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExW(key, L"1", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
            RegCloseKey(key);
        }, L"setup.exe");
    }
};

// A shortcut's own arguments win over the slot's: Own.LNK drops "exec" and keeps its inner blanks,
// while bare.lnk has none and passes "exec" on. Blanks between program and arguments are skipped,
// as in blanks.lnk. An alias is replaced by its value, which is then split like a target.
TEST_F(ProgramStartTest, TheProgramOrTheShortcutsTargetStartsWithTheRightArguments) {
    struct Case {
        const char* exec;
        const char* started;  // fields of the process-start line
    } cases[] = {
        {"\\Windows\\target.exe exec", R"(image="\Windows\target.exe" args="exec")"},
        {"\\Windows\\target.exe", R"(image="\Windows\target.exe" args="")"},
        {"\"\\My Documents\\Own.LNK\" exec", R"(image="\Windows\target.exe" args="-own   two")"},
        {"\"\\My Documents\\bare.lnk\" exec", R"(image="\Windows\target.exe" args="exec")"},
        {"\"\\My Documents\\blanks.lnk\"", R"(image="\Windows\target.exe" args="-x y")"},
        {"\"\\My Documents\\alias.lnk\" exec", R"(image="\Windows\target.exe" args="-alias")"},
        {"\\ab exec", R"(image="\ab" args="exec")"},
        {"\"\\My Documents\\fits.lnk\"", R"(image="\Windows\target.exe" args="xxxxxxxxxx)"},
    };
    StartWith("Key 40C1 E0001\r\nExec 0001 \\Windows\\target.exe\r\n");
    for (const auto& c : cases) {
        WriteConfig(std::string("Key 40C1 E0001\r\nExec 0001 ") + c.exec + "\r\n");
        PostToService(WM_BTN_RELOAD, 0);
        device.RunFor(500);
        size_t from = device.journal.Size();
        device.Click(VK_APP1);
        device.RunFor(1000);
        auto starts = Lines("Morvik.exe process-start", from);
        ASSERT_EQ(starts.size(), 1u) << c.exec << "\n" << device.journal.Text(from);
        // This searches for a part of the line, which lets the fits.lnk entry give the first ten
        // of its 235 x's without a closing quote.
        EXPECT_NE(starts[0].find(c.started), std::string::npos) << c.exec << "\n" << starts[0];
        EXPECT_FALSE(Logged("message-box", from)) << c.exec;
    }
    PostToService(WM_BTN_QUIT, 0);
    device.RunFor(1000);
    EXPECT_TRUE(device.Leaks().empty()) << "the started processes' handles are closed\n" << device.journal.Text();
}

// The box names what failed, without the slot's arguments: the path of a missing program or
// shortcut, the alias when it is absent or not a string, and the shortcut itself when its target
// is too long.
TEST_F(ProgramStartTest, WhatCannotBeStartedIsNamedInABoxOwnedByTheServiceWindow) {
    struct Case {
        const char* exec;
        const char* named;
    } cases[] = {
        {"\\Windows\\missing.exe", R"(\Windows\missing.exe)"},
        {"\"\\My Documents\\gone.lnk\" exec", R"(\My Documents\gone.lnk)"},
        {"\"\\My Documents\\noalias.lnk\"", ":NOALIAS"},
        {"\"\\My Documents\\dword.lnk\"", ":DWORD"},
        {"\"\\My Documents\\toolong.lnk\"", R"(\My Documents\toolong.lnk)"},
    };
    StartWith("Key 40C1 E0001\r\nExec 0001 \\Windows\\target.exe\r\n");
    for (const auto& c : cases) {
        WriteConfig(std::string("Key 40C1 E0001\r\nExec 0001 ") + c.exec + "\r\n");
        PostToService(WM_BTN_RELOAD, 0);
        device.RunFor(500);
        size_t from = device.journal.Size();
        device.AnswerMessageBox(IDOK);
        device.Click(VK_APP1);
        device.RunFor(1000);
        std::string box = std::string(R"(Morvik.exe message-box owner=MorvikWndClass/"Morvik Window" caption="Morvik error" )") +
                          "text=\"Cannot start: " + c.named + "\" flags=0x00040010";
        EXPECT_TRUE(Logged(box, from)) << c.exec << "\n" << device.journal.Text(from);
        EXPECT_TRUE(Lines("process-start ", from).empty()) << c.exec;
    }
}

}  // namespace
