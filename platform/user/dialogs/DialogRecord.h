// What the dialog manager keeps for each dialog it made, and the steps its
// files share: making a dialog from a template record, running the modal
// loop, ending it, the units and the default push button. The message box
// (user/MessageBox.cpp) is a dialog made and run through these same steps.
#pragma once

#include <string>

#include "user/UserState.h"
#include "user/dialogs/DialogTemplate.h"

namespace sim::user {

struct DialogRecord {
    DLGPROC proc = nullptr;      // kept in DWL_DLGPROC too when the class has the bytes
    HFONT font = nullptr;        // WM_SETFONT's (the template's); null: the system font
    HFONT templateFont = nullptr;  // made from the template: deleted with the dialog
    SIZE baseUnits{};            // the font's average character width and its height, in pixels
    HWND focus = nullptr;        // the control that gets the focus when the dialog does
    int defaultId = 0;           // DM_SETDEFID's, or the template's BS_DEFPUSHBUTTON; 0: none
    bool modal = false;
    HWND disabledOwner = nullptr;  // the owner a modal dialog disabled, enabled again at its end
    bool ended = false;          // EndDialog was called
    INT_PTR result = 0;
    bool journaled = false;      // made by a program's call: its end is a journal line
    bool endJournaled = false;
};

// The record of a dialog, or null for a window the dialog manager did not make.
DialogRecord* DialogOf(HWND window);

struct DialogRequest {
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;       // the owner of a popup, the parent of a child dialog
    DLGPROC proc = nullptr;
    LPARAM param = 0;
    bool modal = false;
    bool journaled = false;
};

// Makes the dialog: the window, the font, the controls in template order,
// then WM_INITDIALOG and its focus rule. A modal dialog's owner is disabled
// first; a modeless dialog is shown when its template says WS_VISIBLE.
// Null when the window or (without DS_NOFAILCREATE) a control could not be
// made, with the last error set.
HWND MakeDialog(const DialogTemplate& dialogTemplate, const DialogRequest& request);

// Shows a modal dialog and runs the thread's messages through it until it is
// ended, then enables its owner and destroys it. A WM_QUIT ends the loop too
// and is posted again for the thread's own loop. *result holds the EndDialog
// result when it was ended.
enum class ModalEnd { Ended, Quit, Destroyed };
ModalEnd RunModalDialog(HWND dialog, INT_PTR* result);

// EndDialog's step, from any context (the scripted person answers message
// boxes from outside the program): the loop ends when it next looks.
bool EndDialogOf(HWND dialog, INT_PTR result);

// The pixels of a horizontal (x) and vertical (y) dialog unit count.
int DialogUnitsToPixels(const DialogRecord& record, int units, bool vertical);

// The default push button follows the focus: a push button that takes the
// focus is drawn as the default one, and the dialog's own default button is
// again when the focus goes to a control that is no push button.
void DefaultButtonFollowsFocus(HWND dialog, HWND focus);

// Gives a control of the dialog the focus as the keyboard does: an edit's
// text is selected whole.
void FocusControl(HWND dialog, HWND control);

// The journal's name of a dialog: its caption, or its class without one.
std::wstring DialogName(HWND dialog);

}  // namespace sim::user
