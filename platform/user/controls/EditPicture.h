// An edit control's state and its picture: where its lines lie (word-wrapped
// in a multi-line edit without ES_AUTOHSCROLL), where each character and the
// caret are, what a tap points at, and the drawing of the text, the
// selection and the caret. Edit.cpp takes the messages, keys and pen.
#pragma once

#include <vector>

#include "user/controls/Control.h"
#include "user/controls/EditBuffer.h"

namespace sim::user {

struct EditRecord : ControlRecord {
    EditBuffer buffer;
    int scrollX = 0;          // pixels of the text scrolled out at the left
    size_t firstLine = 0;     // the line at the top of a multi-line edit
    bool modified = false;    // EM_GETMODIFY
    WCHAR passwordChar = 0;   // shown for each character (ES_PASSWORD); 0: the text itself
    // The text and selection before the last change, for EM_UNDO.
    EditBuffer undo;
    bool canUndo = false;
    // Its text as shown: a password field's is its password characters.
    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override;
};

// A line of the text as shown: [begin, end) without its line break; the
// next line begins at `next` (after the break, or at `end` for a line that
// wrapped).
struct EditLine {
    size_t begin = 0, end = 0, next = 0;
};

// The layout of an edit in a DC that has its font selected.
struct EditView {
    HDC dc = nullptr;
    DWORD style = 0;
    RECT area{};              // the text's room in the client area
    int lineHeight = 0;
    std::wstring shown;       // the text as drawn (the password character for each one)
    std::vector<EditLine> lines;
    int scrollX = 0;
    size_t firstLine = 0;
};

EditView ViewOf(HWND window, const EditRecord& record, HDC dc);
size_t LineOf(const EditView& view, size_t position);
// Where the caret stands before a position, in client coordinates (the top of its line).
POINT PositionOf(const EditView& view, size_t position);
// The position nearest to a point of the client area.
size_t PositionAt(const EditView& view, POINT point);
// The position on another line (`lines` up when negative) nearest the same x.
size_t PositionOnLine(const EditView& view, size_t position, int lines);
// Scrolls the record so that the caret can be seen.
void ScrollToCaret(HWND window, EditRecord& record, HDC dc);
// Whether the text fits the edit as it is laid out (an edit that does not
// scroll takes no more than fits).
bool Fits(HWND window, const EditRecord& record, HDC dc);

void PaintEdit(HWND window, const EditRecord& record, HDC dc, const RECT& client, HBRUSH brush);

}  // namespace sim::user
