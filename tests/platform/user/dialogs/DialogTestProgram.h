// The dialog tests' program and tools: a program whose resources are
// TestDialogs.res and whose main thread runs the test's script, a dialog
// procedure that records what it hears, and templates built in memory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestDeviceFolder.h"
#include "TestDialogs.h"
#include "sim/Device.h"

// What the program does, given its instance; set before it starts.
using DialogScript = std::function<void(HINSTANCE)>;

// Registers the program "dialogs" with the test resources and installs it as \Windows\dialogs.exe.
void InstallDialogProgram(sim::Device& device);
// Starts it with a script; 0 when it could not start.
DWORD StartDialogProgram(sim::Device& device, DialogScript script);

struct DialogMessage {
    HWND dialog;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the recording dialog procedure heard, and how a test steers it.
struct DialogLog {
    std::vector<DialogMessage> messages;
    // Answers a message in place of the recorder (which answers TRUE to
    // WM_INITDIALOG, ends the dialog on IDOK and IDCANCEL with their ids,
    // and answers FALSE to the rest); returns whether it did.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, BOOL*)> handle;
    std::vector<DialogMessage> Only(UINT message) const;
    // The WM_COMMAND codes received for a control, in order.
    std::vector<int> Commands(int id) const;
};
DialogLog& Heard();
BOOL CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A template in memory, written in 16-bit units as a resource compiler
// writes one (DLGTEMPLATE with DS_SETFONT, or without).
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::wstring& caption, int pointSize = 0,
                    const std::wstring& face = L"");
    // A control of a system class by its number (0x0080 BUTTON ...) or by name.
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classNumber,
                          const std::wstring& text);
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id, const std::wstring& className,
                          const std::wstring& text);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    size_t Bytes() const { return words_.size() * 2; }

private:
    void Text(const std::wstring& text);
    void Dword(DWORD value);
    void ItemHeader(DWORD style, short x, short y, short cx, short cy, WORD id);
    std::vector<WORD> words_;
    size_t countAt_ = 0;
};

// A visible top-level window of the program's own that a dialog can be owned
// by, and its end (DestroyWindow and its class).
HWND MakeOwner(HINSTANCE instance);
void EndOwner(HWND owner, HINSTANCE instance);

// Types a text of lower-case letters, digits and blanks, a key for each.
void TypeText(sim::Device& device, const std::wstring& text);

// For pictures: a device of one of the shipped profiles with the dialog
// program installed, its clock run on past the start of its own programs,
// and nothing heard yet; false (with a failure) when it did not boot.
bool BootForPictures(sim::Device& device, const char* profile);
// The end of a run: the program ended, leaving nothing open and calling nothing unmodelled.
void ExpectProgramEnded(sim::Device& device, DWORD process);

// A device with the dialog program installed, on a small Pocket PC profile.
struct DialogFixture : ::testing::Test {
    sim::Device device;
    HWND dialog = nullptr;  // OpenModal's
    DWORD process = 0;
    // Starts the program on a modal dialog of a template in memory, made by the
    // recording procedure, and finds it by its caption.
    void OpenModal(const DLGTEMPLATE* memory, const wchar_t* caption);
    // Cancels it when it is still open; the program then ends clean.
    void CloseModal();
    void SetUp() override;
    void TearDown() override;
    // The program's run ends with the test: nothing left open, leaked or unmodelled.
    void ExpectClean(DWORD process);
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
    // Journal lines of a kind, each from its kind on.
    std::vector<std::string> Lines(const std::string& kind) const;
    HWND Find(const wchar_t* caption);
    RECT ScreenRectOf(HWND window);
    HWND ItemOf(HWND dialog, int id);
    // Taps the middle of a window.
    void TapOn(HWND window);
    // The focus of the thread that owns the window.
    HWND FocusOf(HWND window);
};
