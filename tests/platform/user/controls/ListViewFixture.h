// The list view's tests: a modal dialog of the dialog test program holding
// one list view, and a parent that answers it as a program does: it gives
// the rows' texts and images when asked (LVN_GETDISPINFOW), keeps what the
// list told it, and runs a test's steps on the program's own thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../dialogs/DialogTestProgram.h"

constexpr WORD kListId = 100, kButtonId = 101;

// A question of LVN_GETDISPINFOW, as the list asked it.
struct Asked {
    int item;
    int subItem;
    UINT mask;
    int room;  // cchTextMax
    bool operator==(const Asked&) const = default;
};

// Any other notification from the list, with what it carried.
struct Told {
    UINT code;
    int item = -1;
    UINT oldState = 0, newState = 0;
    POINT point{};      // ptAction
    UINT_PTR from = 0;  // idFrom
};

struct ListParent {
    std::vector<std::wstring> names;    // column 0, by item
    std::vector<std::wstring> details;  // column 1
    bool pointAtOwnText = false;        // answer with a text of the parent's, not in the list's buffer
    int refused = -1;                   // the item whose changes LVN_ITEMCHANGING refuses
    std::vector<Asked> asked;
    std::vector<std::pair<int, int>> hints;  // LVN_ODCACHEHINT's ranges
    std::vector<Told> told;
    // Run in WM_INITDIALOG with the dialog and the list.
    std::function<void(HWND, HWND)> setUp;
    std::function<void()> step;
    std::vector<UINT> Codes() const;
    std::vector<Told> Only(UINT code) const;
};
ListParent& Parent();
// The parent's answers, as the recording dialog procedure's handler (DialogLog::handle).
bool AnswerList(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, BOOL* answer);
// The program's instance, kept when the test's dialog program starts.
HINSTANCE& Instance();

// A report of owner data: one column "Name" 200 wide, the four test icons
// as small images, `count` items named "Item 0", "Item 1", ...
void SetUpOwnerData(HWND list, int count);
// Each of the test icons in a small image list (the list's own, destroyed with it).
HIMAGELIST MakeSmallImages(HINSTANCE instance);

// The pen held still this long is a tap and hold on the fixture's device.
constexpr sim::Ms kHoldMs = 800;

struct ListViewFixture : DialogFixture {
    HWND list = nullptr;
    // The dialog fixture's small Pocket PC, with its hold time set.
    void SetUp() override;
    // Opens a dialog of 150x110 dialog units with the list view (`style` with
    // WS_CHILD, WS_VISIBLE, WS_BORDER, WS_TABSTOP) at 4,4 and 142x90, and a
    // button below; `setUp` runs in WM_INITDIALOG. The dialog is modal, or
    // with `ownLoop` modeless in a loop of the program's that hands every
    // message to its window, as the settings program's does (the keys reach
    // the focused control, none goes to the dialog manager).
    void Open(DWORD style, std::function<void(HWND dialog, HWND list)> setUp, bool ownLoop = false);
    // Runs on the program's thread, inside its dialog.
    void InProgram(std::function<void()> step);
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    int Selected();  // the first selected item, -1 for none
    int Focused();
    int Top() { return static_cast<int>(Send(LVM_GETTOPINDEX)); }
    int PerPage() { return static_cast<int>(Send(LVM_GETCOUNTPERPAGE)); }
    // A point of the screen in the item's row: its label, or its icon.
    POINT OnRow(int item, int part = LVIR_LABEL);
    void TapRow(int item);
    void Key(BYTE key);
    // The texts the list shows now, as the scripted person reads them.
    std::vector<std::wstring> ShownTexts();
    void TearDown() override;
};
