// What the system's controls share. Each control class ("BUTTON", "STATIC",
// "EDIT", and those to come beside them) is a window class of the system with
// a procedure of its own in a file of its own, and a record of its state
// that derives from ControlRecord and hangs on its window. The procedure
// answers its own messages and hands the rest to ControlDefault, which does
// what every control does alike: its font, repainting on enabling and focus,
// the default push button following the focus in a dialog, and painting
// through PaintControl with the colours its parent gives (WM_CTLCOLOR*).
// A control tells its parent of changes in WM_COMMAND (Notify) or WM_NOTIFY
// (NotifyParent), and journals what the person does to it.
//
// A new control class: a record deriving from ControlRecord, a procedure that
// attaches it on WM_NCCREATE (AttachControl), answers WM_GETDLGCODE and
// WM_PAINT (PaintControl with its colour message) and falls back to
// ControlDefault, and a Register...Class beside the others in
// RegisterControlClasses.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "user/UserState.h"

namespace sim::user {

// A text a person can see on a control, where it is (client coordinates of
// the control) and, for a control with items (a list, a combo box's list),
// the item it belongs to. The scripted person finds what to tap by these.
struct VisibleText {
    std::wstring text;
    RECT rect = {};
    int item = -1;
    // A greyed item: it shows, but a tap on it does nothing.
    bool enabled = true;
    // A title that is nothing to tap (a group box's): it counts for what the
    // screen shows, never for what a person taps.
    bool label = false;
};

struct ControlRecord {
    virtual ~ControlRecord() = default;
    HFONT font = nullptr;  // WM_SETFONT's; null: the system font
    // The texts the control shows now. A control that shows no more than its
    // window text leaves this empty: its window text over its client area
    // stands for it. Called from outside every process (user/ScreenTexts.h),
    // so it reads the records and calls nothing that needs a calling thread.
    virtual void VisibleTexts(HWND, std::vector<VisibleText>*) const {}
};

template <class T>
T* ControlOf(HWND window) {
    Window* record = FindWindowRecord(window);
    return record == nullptr ? nullptr : dynamic_cast<T*>(record->control.get());
}

template <class T>
T* AttachControl(HWND window) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return nullptr;
    auto control = std::make_shared<T>();
    record->control = control;
    return control.get();
}

// The messages every control answers alike; the rest go to DefWindowProcW.
LRESULT ControlDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// WM_PAINT: the whole client area is painted by `paint` with the control's
// font selected, the text and background colours the parent chose for
// `colourMessage` set on the DC, and the brush it gave for the background.
// A control with colours of its own (the list view) passes 0: the parent is
// not asked, and the colours are the window's.
void PaintControl(HWND control, UINT colourMessage, const std::function<void(HDC, const RECT&, HBRUSH)>& paint);

// A DC of a control with its font selected, for measuring and laying out.
class MeasuringDc {
public:
    MeasuringDc(HWND control, const ControlRecord& record);
    ~MeasuringDc();
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// The colours WM_CTLCOLOR* gives when nobody chooses others (DefWindowProcW's answer).
HBRUSH DefaultControlColours(HDC dc, UINT colourMessage);

// Tells the parent in WM_COMMAND: the id in the low word, the code in the high one.
void Notify(HWND control, UINT code);
// Sends the parent WM_NOTIFY with the header filled in for the control.
LRESULT NotifyParent(HWND control, NMHDR& header);

// A journal line of the person's: what they did to the control, with the
// window it is in, its class and id first (platform/JOURNAL.md).
void JournalPersonAction(HWND control, const char* kind, const std::string& details);

// Sizes of a 96-dpi screen are multiplied by this.
int ScaleOf(HDC dc);

// What `measure` finds with the control's font (the system font without one)
// selected into a DC of the screen; `fallback` when there is no DC.
int MeasureInFont(const ControlRecord& record, int fallback, const std::function<int(HDC)>& measure);

void RegisterControlClasses();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterUpDownClass();
void RegisterListViewClass();

}  // namespace sim::user
