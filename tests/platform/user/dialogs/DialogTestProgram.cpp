/*
 * Runs a test's script as the main function of a simulated program and gives the tests their means
 * to drive and inspect it. StartDialogProgram stores the script in a static slot, and
 * DialogProgram calls it when the device runs the program. Dialogs opened by the script report to
 * RecordingDialogProc, which fills the static log behind Heard and lets the test's handler answer
 * first. Slot and log are shared by all tests, so the fixture clears the log before and after each
 * one, and a program should have ended before the next is started.
 */
#include "DialogTestProgram.h"

#include "user/UserState.h"

namespace {

DialogScript& Script() {
    // A static inside a function, because DialogProgram is a plain function pointer and can't
    // carry a script of its own.
    static DialogScript script;
    return script;
}

int DialogProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (Script()) Script()(instance);
    return 0;
}

}  // namespace

void InstallDialogProgram(sim::Device& device) {
    // Program and resources are registered under the same name that InstallProgram then ties to
    // the path StartDialogProgram uses.
    sim::Device::RegisterProgram(L"dialogs", &DialogProgram);
    sim::Device::RegisterProgramResources(L"dialogs", MORVIK_TEST_DIALOGS_RES_PATH);
    device.InstallProgram(L"\\Windows\\dialogs.exe", L"dialogs");
}

DWORD StartDialogProgram(sim::Device& device, DialogScript script) {
    Script() = std::move(script);
    return device.Start(L"\\Windows\\dialogs.exe");
}

DialogLog& Heard() {
    static DialogLog log;
    return log;
}

std::vector<DialogMessage> DialogLog::Only(UINT message) const {
    std::vector<DialogMessage> found;
    for (const DialogMessage& each : messages)
        if (each.message == message) found.push_back(each);
    return found;
}

std::vector<int> DialogLog::Commands(int id) const {
    std::vector<int> codes;
    for (const DialogMessage& each : Only(WM_COMMAND))
        if (LOWORD(each.wParam) == id) codes.push_back(HIWORD(each.wParam));
    return codes;
}

BOOL CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before anyone answers, so the log also holds messages the handler takes over.
    Heard().messages.push_back(DialogMessage{dialog, message, wParam, lParam});
    BOOL answer = FALSE;
    // The handler's return value decides who answers, and *answer what is answered: a handler can
    // return true and still answer FALSE.
    if (Heard().handle && Heard().handle(dialog, message, wParam, lParam, &answer)) return answer;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TemplateBuilder::TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::wstring& caption,
                                 int pointSize, const std::wstring& face) {
    // The flag and the size and face words after the caption go together. A reader would otherwise
    // take the font for the first control, or the reverse.
    if (pointSize > 0) style |= DS_SETFONT;
    Dword(style);
    Dword(0);
    // An index, not a pointer, since words_ moves as it grows. ItemHeader raises the count there
    // for every control.
    countAt_ = words_.size();
    words_.push_back(0);
    for (short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    Text(caption);
    if (pointSize > 0) {
        words_.push_back(static_cast<WORD>(pointSize));
        Text(face);
    }
}

void TemplateBuilder::ItemHeader(DWORD style, short x, short y, short cx, short cy, WORD id) {
    // For example, the caption "Unknown" without a font gives 11 header words and 8 for the text,
    // 19 in all, so one 0 brings the control to word 20.
    if (words_.size() % 2) words_.push_back(0);  // each control on a DWORD boundary
    Dword(style | WS_CHILD);
    Dword(0);
    for (short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(id);
    ++words_[countAt_];
}

TemplateBuilder& TemplateBuilder::Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classNumber,
                                       const std::wstring& text) {
    ItemHeader(style, x, y, cx, cy, id);
    // 0xFFFF says that a class number follows in place of a class name.
    words_.push_back(0xFFFF);
    words_.push_back(classNumber);
    Text(text);
    words_.push_back(0);  // no creation data
    return *this;
}

TemplateBuilder& TemplateBuilder::Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                                       const std::wstring& className, const std::wstring& text) {
    ItemHeader(style, x, y, cx, cy, id);
    Text(className);
    Text(text);
    words_.push_back(0);
    return *this;
}

void TemplateBuilder::Text(const std::wstring& text) {
    for (wchar_t unit : text) words_.push_back(static_cast<WORD>(unit));
    words_.push_back(0);
}

void TemplateBuilder::Dword(DWORD value) {
    // Low word first, as a little-endian DWORD lies in memory: 0x00010002 becomes 0x0002, 0x0001.
    words_.push_back(static_cast<WORD>(value & 0xFFFF));
    words_.push_back(static_cast<WORD>(value >> 16));
}

HWND MakeOwner(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.lpszClassName = L"Owner";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"Owner", L"Main", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, instance, nullptr);
}

void EndOwner(HWND owner, HINSTANCE instance) {
    // The window goes first, as a class can't be unregistered while a window of it exists.
    DestroyWindow(owner);
    UnregisterClassW(L"Owner", instance);
}

void TypeText(sim::Device& device, const std::wstring& text) {
    for (wchar_t character : text) {
        // Letter keys have the codes of the capitals, so 'c' becomes 'C'. Digits are their own key
        // codes.
        BYTE key = character == L' ' ? VK_SPACE : static_cast<BYTE>(character >= L'a' && character <= L'z' ? character - L'a' + 'A' : character);
        device.TypeKey(key);
    }
}

bool BootForPictures(sim::Device& device, const char* profile) {
    std::string error;
    bool booted = device.Boot(sim::Device::ProfilesFolder() + "/" + profile, TestDeviceFolder("pictures"), true, &error);
    EXPECT_TRUE(booted) << error;
    if (!booted) return false;
    InstallDialogProgram(device);
    Heard() = DialogLog{};
    device.RunFor(1000);
    return true;
}

void ExpectProgramEnded(sim::Device& device, DWORD process) {
    EXPECT_FALSE(device.Running(process));
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
}

void DialogFixture::SetUp() {
    Heard() = DialogLog{};
    sim::Profile profile;
    profile.Parse("[device]\nname = Dialog test device\n[screen]\nwidth = 240\nheight = 320\n", ".", nullptr);
    std::string error;
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("dialogs"), true, &error)) << error;
    InstallDialogProgram(device);
}

// A handler often refers to the test's local variables, so it must not stay behind for the next
// test.
void DialogFixture::TearDown() { Heard() = DialogLog{}; }

void DialogFixture::OpenModal(const DLGTEMPLATE* memory, const wchar_t* caption) {
    // Only the pointer is captured, so the caller keeps the template alive while the dialog is
    // open.
    process = StartDialogProgram(device, [memory](HINSTANCE instance) {
        DialogBoxIndirectParamW(instance, memory, nullptr, &RecordingDialogProc, 0);
    });
    device.RunFor(10);
    dialog = Find(caption);
    ASSERT_NE(dialog, nullptr);
}

void DialogFixture::CloseModal() {
    // A test may have ended the dialog already. Posting leaves the Cancel to the dialog's own
    // loop.
    if (device.Running(process)) device.Call([&] { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    ExpectClean(process);
}

void DialogFixture::ExpectClean(DWORD process) {
    // Gives a program that is just closing the time to finish before it is judged.
    device.RunFor(100);
    EXPECT_FALSE(device.Running(process));
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
}

std::vector<std::string> DialogFixture::Lines(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : device.journal.Since()) {
        // The blanks on both sides keep a kind from matching inside a longer word. Cutting after
        // the first one drops whatever stands before the kind.
        size_t at = line.find(" " + kind + " ");
        if (at != std::string::npos) lines.push_back(line.substr(at + 1));
    }
    return lines;
}

HWND DialogFixture::Find(const wchar_t* caption) {
    HWND found = nullptr;
    device.Call([&] { found = FindWindowW(L"Dialog", caption); });
    return found;
}

RECT DialogFixture::ScreenRectOf(HWND window) {
    RECT rect{};
    device.Call([&] { GetWindowRect(window, &rect); });
    return rect;
}

HWND DialogFixture::ItemOf(HWND dialog, int id) {
    HWND item = nullptr;
    device.Call([&] { item = GetDlgItem(dialog, id); });
    return item;
}

void DialogFixture::TapOn(HWND window) {
    RECT rect = ScreenRectOf(window);
    device.Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    device.RunFor(10);
}

HWND DialogFixture::FocusOf(HWND window) {
    sim::Window* record = sim::user::FindWindowRecord(window);
    if (record == nullptr || record->thread == nullptr || !record->thread->user) return nullptr;
    // Read from the owning thread's record, because GetFocus answers only for the thread that
    // calls it.
    return record->thread->user->focus;
}
