// The class "EDIT": a single-line or multi-line text field. The person types
// into it through WM_CHAR (Backspace deletes, a multi-line edit takes Enter
// as a line break), moves the caret with the arrows, Home and End (Shift
// extends the selection), deletes with Delete, and places the caret with a
// tap (dragging selects). The program reads and sets the text (WM_GETTEXT,
// WM_SETTEXT), the selection (EM_GETSEL, EM_SETSEL, EM_REPLACESEL) and a
// limit (EM_LIMITTEXT). ES_NUMBER takes digits only, ES_PASSWORD shows a
// character for each one, ES_UPPERCASE and ES_LOWERCASE convert what is
// typed, ES_READONLY takes nothing. An edit without ES_AUTOHSCROLL takes no
// more than fits its width. Every change tells the parent EN_UPDATE and then
// EN_CHANGE (but WM_SETTEXT in a multi-line edit); the focus EN_SETFOCUS and
// EN_KILLFOCUS; the limit EN_MAXTEXT. In a dialog a multi-line edit passes
// Tab, Escape and (without ES_WANTRETURN) Enter on to the dialog.
#include <cwctype>

#include "sim/Device.h"
#include "sim/Keys.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"
#include "user/controls/EditPicture.h"
#include "user/dialogs/DialogRecord.h"

namespace sim::user {

namespace {

// The limit of a multi-line edit from its creation, and of either kind after EM_LIMITTEXT with 0.
// It stays positive in a 32-bit LRESULT, as EM_GETLIMITTEXT returns it.
constexpr size_t kNoLimit = 0x7FFFFFFE;

// Read from the window each time and not kept in the record, because EM_SETREADONLY changes the
// style while the edit lives.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// The window's text follows the buffer, so that it can be read from other threads.
void Show(HWND window, EditRecord& record) {
    // Must run after each change to the buffer, or the window's text would go on giving the old
    // content. Without a DC only the scrolling is left out; the text is still copied and the
    // repaint still asked for.
    if (Window* self = FindWindowRecord(window)) self->text = record.buffer.text;
    MeasuringDc measuring(window, record);
    if (measuring.dc() != nullptr) ScrollToCaret(window, record, measuring.dc());
    InvalidateRect(window, nullptr, TRUE);
}

// The window's text is brought up to date before the parent hears of the change, so a handler that
// reads the edit gets the new content. With `tell` false the parent gets no message.
void Changed(HWND window, EditRecord& record, bool tell) {
    Show(window, record);
    if (!tell) return;
    Notify(window, EN_UPDATE);
    Notify(window, EN_CHANGE);
}

// For the journal: a password edit's text is written as its mask character repeated, so five
// characters typed with the mask '*' give "*****".
std::string Shown(const EditRecord& record) {
    return record.passwordChar != 0 ? Quote(std::wstring(record.buffer.text.size(), record.passwordChar))
                                    : Quote(record.buffer.text);
}

void JournalTyping(HWND window, const EditRecord& record, const std::string& input) {
    JournalPersonAction(window, "control-type", "input=" + input + " text=" + Shown(record));
}

// Makes a change to the buffer the edit can take back: kept when it fits the
// edit, undone when it does not. True when it was kept.
template <class Change>
bool ChangeText(HWND window, EditRecord& record, Change change) {
    // The whole buffer is copied first, since the change has to be made before its width can be
    // measured.
    EditBuffer before = record.buffer;
    // A change that reports nothing done leaves the undo copy and the modified flag as they were.
    if (!change(record.buffer)) return false;
    MeasuringDc measuring(window, record);
    // Without a DC the width cannot be checked and the change is kept. A refused change puts the
    // copy back and does not touch the earlier undo state.
    if (measuring.dc() != nullptr && !Fits(window, record, measuring.dc())) {
        record.buffer = before;
        return false;
    }
    // One step of undo is held: this replaces the state saved by the change before.
    record.undo = before;
    record.canUndo = true;
    record.modified = true;
    return true;
}

// Text the edit takes from typing: digits alone with ES_NUMBER, converted with
// ES_UPPERCASE or ES_LOWERCASE. False for a character it refuses.
bool Accepts(DWORD style, WCHAR* character) {
    // Only the digits 0 to 9 pass, so a minus sign or a decimal point is refused. The character is
    // converted in place, and the caller goes on with the converted one.
    if ((style & ES_NUMBER) && (*character < L'0' || *character > L'9')) return false;
    if (style & ES_UPPERCASE) *character = static_cast<WCHAR>(std::towupper(*character));
    if (style & ES_LOWERCASE) *character = static_cast<WCHAR>(std::towlower(*character));
    return true;
}

bool InDialog(HWND window) { return DialogOf(GetParent(window)) != nullptr; }

// Types text over the selection or at the caret. `input` is the name the journal gives to what was
// typed, which for Enter is the key and not the two characters inserted.
void Insert(HWND window, EditRecord& record, const std::wstring& text, const std::string& input) {
    bool cut = false;
    bool kept = ChangeText(window, record, [&](EditBuffer& buffer) {
        size_t taken = buffer.Replace(text, &cut);
        // Nothing taken, for instance with the limit reached, counts as no change: no journal line
        // and no EN_CHANGE.
        return taken > 0;
    });
    if (kept) {
        JournalTyping(window, record, input);
        Changed(window, record, true);
    }
    // Independent of `kept`: text that was partly taken brings EN_CHANGE and then EN_MAXTEXT, text
    // that was wholly cut EN_MAXTEXT alone.
    if (cut) Notify(window, EN_MAXTEXT);
}

void OnChar(HWND window, EditRecord& record, WCHAR character) {
    DWORD style = StyleOf(window);
    // Comes before the other tests, so a read-only edit ignores Backspace and Enter as well as
    // letters.
    if (style & ES_READONLY) return;
    bool multiline = (style & ES_MULTILINE) != 0;
    if (character == VK_BACK) {
        // The journal and the parent hear of Backspace only when something was deleted and the
        // result was kept.
        if (ChangeText(window, record, [](EditBuffer& buffer) { return buffer.DeleteBack(); })) {
            JournalTyping(window, record, KeyName(VK_BACK));
            Changed(window, record, true);
        }
        return;
    }
    // A line break is stored as the pair CR LF, whichever of the two characters arrives. A
    // single-line edit drops it.
    if (character == L'\r' || character == L'\n') {
        // A multi-line edit in a dialog without ES_WANTRETURN has passed Enter to the dialog.
        if (multiline && ((style & ES_WANTRETURN) || !InDialog(window))) Insert(window, record, L"\r\n", KeyName(VK_RETURN));
        return;
    }
    if (character == L'\t') {
        // In a dialog Tab moves the focus, which OnKeyDown has already done, so the character that
        // follows the key is dropped here.
        if (multiline && !InDialog(window)) Insert(window, record, L"\t", KeyName(VK_TAB));
        return;
    }
    if (character < L' ') return;  // control characters: the clipboard's keys are not modelled
    // May change the character, so the text and the journal both get the converted one: with
    // ES_UPPERCASE a typed "a" is inserted and journalled as "A".
    if (!Accepts(style, &character)) return;
    Insert(window, record, std::wstring(1, character), Quote(std::wstring(1, character)));
}

// The selection runs from the anchor to the caret. With anchor 2 and caret 5, extending to 6
// selects 2 to 6; without extending both ends become 6 and nothing is selected.
void MoveCaret(HWND window, EditRecord& record, size_t to, bool extend) {
    EditBuffer& buffer = record.buffer;
    buffer.Select(extend ? buffer.anchor : to, to);
    Show(window, record);
}

// Enter in a dialog's multi-line edit without ES_WANTRETURN: the default button, as the dialog would.
void PressDefault(HWND window) {
    HWND dialog = GetParent(window);
    LRESULT definition = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // The high word says whether the dialog has a default button at all; only then is the low word
    // its id. Otherwise IDOK is used.
    int id = HIWORD(definition) == DC_HASDEFID ? LOWORD(definition) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    // A disabled button stops the command. If no control has the id, the command still goes out,
    // with a null handle, so a dialog without an OK button can answer Enter.
    if (button == nullptr || IsWindowEnabled(button))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Handles the keys that move, delete or belong to the dialog; characters come separately through
// OnChar. Moving the caret works in a read-only edit too, so that its text can be selected.
void OnKeyDown(HWND window, EditRecord& record, WPARAM key) {
    DWORD style = StyleOf(window);
    bool multiline = (style & ES_MULTILINE) != 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0, control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    EditBuffer& buffer = record.buffer;
    switch (key) {
    case VK_LEFT:
        MoveCaret(window, record, buffer.Before(buffer.caret), shift);
        return;
    case VK_RIGHT:
        MoveCaret(window, record, buffer.After(buffer.caret), shift);
        return;
    case VK_UP:
    case VK_DOWN: {
        if (!multiline) {
            // With a single line, Up and Down act as Left and Right.
            MoveCaret(window, record, key == VK_UP ? buffer.Before(buffer.caret) : buffer.After(buffer.caret), shift);
            return;
        }
        MeasuringDc measuring(window, record);
        if (measuring.dc() == nullptr) return;
        // Lines depend on the font and the width, so they are laid out afresh before the caret
        // moves one line up or down.
        EditView view = ViewOf(window, record, measuring.dc());
        MoveCaret(window, record, PositionOnLine(view, buffer.caret, key == VK_UP ? -1 : 1), shift);
        return;
    }
    case VK_HOME:
    case VK_END: {
        // Start or end of the whole text, which holds for a single-line edit and for Ctrl+Home and
        // Ctrl+End; otherwise it is narrowed to the caret's line below.
        size_t to = key == VK_HOME ? 0 : buffer.text.size();
        if (multiline && !control) {
            MeasuringDc measuring(window, record);
            if (measuring.dc() == nullptr) return;
            EditView view = ViewOf(window, record, measuring.dc());
            const EditLine& line = view.lines[LineOf(view, buffer.caret)];
            to = key == VK_HOME ? line.begin : line.end;
        }
        MoveCaret(window, record, to, shift);
        return;
    }
    case VK_DELETE:
        if (style & ES_READONLY) return;
        if (shift) {
            Dev().NoteUnmodelled("EDIT", "Shift+Delete (the clipboard)");
            return;
        }
        if (ChangeText(window, record, [](EditBuffer& edited) { return edited.DeleteForward(); })) {
            JournalTyping(window, record, KeyName(VK_DELETE));
            Changed(window, record, true);
        }
        return;
    case VK_RETURN:
        // OnChar refuses the line break under the same conditions, so one press of Enter does not
        // both press the button and add a line.
        if (multiline && InDialog(window) && !(style & ES_WANTRETURN)) PressDefault(window);
        return;
    case VK_ESCAPE:
        // Posted, so that the dialog deals with closing after this procedure has returned and no
        // longer uses the record.
        if (multiline && InDialog(window)) PostMessageW(GetParent(window), WM_CLOSE, 0, 0);
        return;
    case VK_TAB:
        // With lParam 0, wParam gives a direction and not a window: 1 goes to the previous
        // control, 0 to the next.
        if (multiline && InDialog(window)) SendMessageW(GetParent(window), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
        return;
    default:
        return;
    }
}

// A tap places the caret; moving while the pen touches selects from there.
void OnPen(HWND window, EditRecord& record, UINT message, LPARAM point) {
    if (message == WM_LBUTTONDOWN) {
        SetFocus(window);
        SetCapture(window);
    } else if (GetCapture() != window) {
        return;
    }
    MeasuringDc measuring(window, record);
    if (measuring.dc() == nullptr) return;
    EditView view = ViewOf(window, record, measuring.dc());
    // The casts keep the sign. While the edit holds the capture, a point can lie left of it or
    // above it: a low word of 0xFFFB is -5, not 65531.
    size_t at = PositionAt(view, POINT{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))});
    // The first touch sets anchor and caret together; later points move the caret alone, so the
    // selection can grow in either direction.
    MoveCaret(window, record, at, message != WM_LBUTTONDOWN);
    // Released last, after the final point has been taken into the selection.
    if (message == WM_LBUTTONUP) ReleaseCapture();
}

// Puts in the program's text without ChangeText: neither the limit nor the width is applied, and
// the change cannot be undone. A null pointer empties the edit. Caret and scrolling go back to the
// start, since the old positions may lie beyond the new text.
LRESULT SetText(HWND window, EditRecord& record, LPCWSTR text) {
    record.buffer.text = text == nullptr ? std::wstring() : std::wstring(text);
    record.buffer.Select(0, 0);
    record.scrollX = 0;
    record.firstLine = 0;
    record.modified = false;
    record.canUndo = false;
    Changed(window, record, !(StyleOf(window) & ES_MULTILINE));
    return TRUE;
}

// EM_GETSEL's answer: both ends, and each in a DWORD where the caller gives one.
LRESULT Selection(const EditRecord& record, WPARAM startOut, LPARAM endOut) {
    DWORD start = static_cast<DWORD>(record.buffer.SelectionStart()), end = static_cast<DWORD>(record.buffer.SelectionEnd());
    if (startOut != 0) *reinterpret_cast<DWORD*>(startOut) = start;
    if (endOut != 0) *reinterpret_cast<DWORD*>(endOut) = end;
    // Each half of the result holds 16 bits, so larger positions are cut to 65535: a selection
    // from 70000 to 70010 returns 0xFFFF twice, while the two DWORDs get the exact numbers.
    return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

// The lines as the edit lays them out now (EM_GETLINECOUNT and the like).
template <class Answer>
LRESULT WithView(HWND window, const EditRecord& record, Answer answer) {
    // Without a DC there is no layout, and the message is answered with 0.
    MeasuringDc measuring(window, record);
    if (measuring.dc() == nullptr) return 0;
    return answer(ViewOf(window, record, measuring.dc()));
}

// Answers the messages about lines and positions from one layout made for the call. Depending on
// the message, wParam is a line number or a character's index; -1 stands for the caret's line in
// both.
LRESULT LineMessage(HWND window, EditRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    return WithView(window, record, [&](const EditView& view) -> LRESULT {
        size_t caretLine = LineOf(view, record.buffer.caret);
        auto lineOf = [&](WPARAM line) { return static_cast<int>(line) == -1 ? caretLine : static_cast<size_t>(line); };
        switch (message) {
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(view.lines.size());
        case EM_LINEINDEX: {
            size_t line = lineOf(wParam);
            // A line past the last gives -1, because 0 is the valid start of the first line.
            return line < view.lines.size() ? static_cast<LRESULT>(view.lines[line].begin) : -1;
        }
        case EM_LINEFROMCHAR:
            return static_cast<LRESULT>(static_cast<int>(wParam) == -1 ? caretLine : LineOf(view, wParam));
        case EM_LINELENGTH: {
            // Takes the index of a character, not a line number. In "ab\r\ncde", when nothing
            // wraps, index 5 lies in the second line and the answer is 3.
            const EditLine& line = view.lines[static_cast<int>(wParam) == -1 ? caretLine : LineOf(view, wParam)];
            return static_cast<LRESULT>(line.end - line.begin);
        }
        case EM_GETLINE: {
            size_t line = lineOf(wParam);
            WCHAR* buffer = reinterpret_cast<WCHAR*>(lParam);
            if (line >= view.lines.size() || buffer == nullptr) return 0;
            // The caller puts the buffer's size in characters into its first WORD. It has to be
            // read before the copying overwrites it. No terminating null is added, so the caller
            // must go by the returned count: room for 10 and a line of 4 give 4.
            size_t room = static_cast<WORD>(buffer[0]);
            size_t count = std::min(room, view.lines[line].end - view.lines[line].begin);
            for (size_t i = 0; i < count; ++i) buffer[i] = record.buffer.text[view.lines[line].begin + i];
            return static_cast<LRESULT>(count);
        }
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(record.firstLine);
        case EM_POSFROMCHAR: {
            // An index beyond the text is taken as its end, which keeps the lookup inside the
            // layout.
            POINT at = PositionOf(view, std::min<size_t>(wParam, record.buffer.text.size()));
            return MAKELONG(at.x, at.y);
        }
        case EM_CHARFROMPOS: {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            size_t at = PositionAt(view, point);
            // The character's index goes in the low word and its line in the high word, each cut
            // to 65535 so that neither spills into the other.
            return MAKELONG(std::min<size_t>(at, 0xFFFF), std::min<size_t>(LineOf(view, at), 0xFFFF));
        }
        case EM_GETRECT:
            if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = view.area;
            return 0;
        default:
            return 0;
        }
    });
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record is attached here, before the lookup below, so that this message and the later
    // ones find it. WM_NCCREATE then goes on to ControlDefault, whose result decides whether the
    // window is created.
    if (message == WM_NCCREATE) {
        EditRecord* created = AttachControl<EditRecord>(window);
        const CREATESTRUCTW& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The name may be a resource number in place of a pointer; read as a string it would be an
        // invalid address.
        if (create.lpszName != nullptr && !IS_INTRESOURCE(create.lpszName)) created->buffer.text = create.lpszName;
        if (create.style & ES_PASSWORD) created->passwordChar = L'*';
        // A single-line edit keeps the limit its record starts with.
        if (create.style & ES_MULTILINE) created->buffer.limit = kNoLimit;
    }
    EditRecord* record = ControlOf<EditRecord>(window);
    // Without a record there is no buffer to work on, so the message gets the default treatment.
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        // A multi-line edit asks for all keys, so the dialog no longer handles Tab, Escape and
        // Enter itself; that is why OnKeyDown passes them on.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((StyleOf(window) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0u);
    case WM_CHAR:
        OnChar(window, *record, static_cast<WCHAR>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(window, *record, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnPen(window, *record, message, lParam);
        return 0;
    case WM_SETTEXT:
        return SetText(window, *record, reinterpret_cast<LPCWSTR>(lParam));
    case WM_SETFOCUS:
        // The shared part runs first, so the default button has been updated before the parent
        // hears EN_SETFOCUS.
        ControlDefault(window, message, wParam, lParam);
        Show(window, *record);
        Notify(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlDefault(window, message, wParam, lParam);
        Notify(window, EN_KILLFOCUS);
        return 0;
    case EM_GETSEL:
        return Selection(*record, wParam, lParam);
    case EM_SETSEL: {
        EditBuffer& buffer = record->buffer;
        int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        // A start of -1 drops the selection and leaves the caret in place. A negative end means
        // the end of the text, so 0 and -1 select everything, with the caret at the end.
        if (start == -1) buffer.Select(buffer.caret, buffer.caret);
        else buffer.Select(static_cast<size_t>(start), end < 0 ? buffer.text.size() : static_cast<size_t>(end));
        Show(window, *record);
        return 0;
    }
    // The program's own insertion: it works in a read-only edit, skips the tests for typed
    // characters and writes no journal line, but limit and width still apply.
    case EM_REPLACESEL: {
        LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        bool cut = false;
        if (ChangeText(window, *record, [&](EditBuffer& buffer) {
                buffer.Replace(text == nullptr ? L"" : text, &cut);
                // True even when nothing was inserted, unlike in Insert: replacing the selection
                // with empty text is how a program deletes it.
                return true;
            }))
            Changed(window, *record, true);
        if (cut) Notify(window, EN_MAXTEXT);
        return 0;
    }
    case WM_CLEAR:
        // The selection must be checked first, because DeleteBack is also what Backspace uses and
        // would otherwise take the character before the caret.
        if (!(StyleOf(window) & ES_READONLY) && record->buffer.HasSelection() &&
            ChangeText(window, *record, [](EditBuffer& buffer) { return buffer.DeleteBack(); }))
            Changed(window, *record, true);
        return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        Dev().NoteUnmodelled("EDIT", "the clipboard (" + MessageName(message) + ")");
        return 0;
    case EM_LIMITTEXT:
        // Holds for later insertions; text already longer than the new limit is not shortened.
        record->buffer.limit = wParam == 0 ? kNoLimit : static_cast<size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(record->buffer.limit);
    case EM_GETMODIFY:
        return record->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        record->modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return record->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        if (!record->canUndo) return FALSE;
        // Swapped, not copied, so the state just left becomes the next undo: a second EM_UNDO
        // brings the change back.
        std::swap(record->buffer, record->undo);
        Changed(window, *record, true);
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        // Clearing the flag is enough, since the saved buffer is used only while it is set, and
        // the next kept change overwrites it.
        record->canUndo = false;
        return 0;
    case EM_SETPASSWORDCHAR:
        record->passwordChar = static_cast<WCHAR>(wParam);
        Show(window, *record);
        return 0;
    case EM_GETPASSWORDCHAR:
        return record->passwordChar;
    case EM_SETREADONLY:
        // The style bit is the only record of the read-only state, so the next key already follows
        // it. The repaint is needed because WM_PAINT picks its colours by the same bit.
        SetWindowLongW(window, GWL_STYLE,
                       static_cast<LONG>(wParam ? StyleOf(window) | ES_READONLY : StyleOf(window) & ~ES_READONLY));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case EM_SCROLLCARET:
        Show(window, *record);
        return TRUE;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_GETRECT:
        return LineMessage(window, *record, message, wParam, lParam);
    case WM_PAINT: {
        // A read-only or disabled edit asks the parent for a static text's colours, so by default
        // its background is that of a label and not of a field.
        bool plain = (StyleOf(window) & ES_READONLY) || !IsWindowEnabled(window);
        PaintControl(window, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                     [&](HDC dc, const RECT& client, HBRUSH brush) { PaintEdit(window, *record, dc, client, brush); });
        return 0;
    }
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterEditClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &EditProc;
    windowClass.lpszClassName = L"EDIT";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user
