// A button's state and its picture (Button.cpp behaves, ButtonPicture.cpp draws).
#pragma once

#include "user/controls/Control.h"

namespace sim::user {

struct ButtonRecord : ControlRecord {
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // held down by the pen or Space (BM_SETSTATE)
    HICON icon = nullptr;    // BM_SETIMAGE's, drawn in place of the text
    // Its label without the '&' prefixes; a group box's is a title, nothing to tap.
    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override;
};

// How a button looks: a push button (a check box or radio button with
// BS_PUSHLIKE too, pushed while checked), a check box, a radio button or a
// group box.
enum class ButtonKind { Push, PushLike, Check, Radio, Group };
ButtonKind KindOf(DWORD style);

// The whole picture of a button in its client area, over the parent's brush.
void PaintButton(HWND window, const ButtonRecord& record, HDC dc, const RECT& client, HBRUSH brush);

}  // namespace sim::user
