/*
 * Turns a message box's state into a modal dialog and its commands into answers.
 * CreateMessageBoxWindow loads the icon, builds a template and passes the state through the
 * dialog's creation parameter; on WM_INITDIALOG, BoxProc records the window in it and LayOut gives
 * the controls their pixel positions. Later messages find the state again through the shared list
 * of open boxes, so the box must be in that list while its dialog runs. Each button's control id
 * is its answer, which lets WM_COMMAND lead straight to Answer.
 */
#include <algorithm>

#include "sim/Device.h"
#include "user/MessageBoxWindow.h"
#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"

namespace sim::user {

namespace {

constexpr DWORD kIconId = 0x0440;
constexpr DWORD kTextId = 0xFFFF;

// The list keeps ownership of the box returned. A dialog matches only after WM_INITDIALOG has
// stored its window; otherwise the result is null.
MessageBoxState* BoxOf(HWND window) {
    for (auto& box : State().boxes)
        if (box->window == window) return box.get();
    return nullptr;
}

bool Offers(const MessageBoxState& box, int answer) {
    return std::find(box.buttons.begin(), box.buttons.end(), answer) != box.buttons.end();
}

LPCWSTR IconName(UINT type) {
    switch (type & 0xF0u) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

DialogItem Item(const wchar_t* className, DWORD style, DWORD id, const std::wstring& title) {
    DialogItem item;
    item.className = gdi::ResourceName::Text(className);
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.id = id;
    item.title = gdi::ResourceName::Text(title);
    return item;
}

DialogTemplate TemplateOf(const MessageBoxState& box) {
    DialogTemplate dialog;
    dialog.style = kMessageBoxStyle;
    dialog.exStyle = (box.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    dialog.caption = box.caption;
    if (box.icon != nullptr) dialog.items.push_back(Item(L"STATIC", SS_ICON, kIconId, L""));
    dialog.items.push_back(Item(L"STATIC", SS_LEFT | SS_NOPREFIX, kTextId, box.text));
    int defaultAnswer = DefaultAnswer(box);
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        // WS_GROUP on the first button alone puts the whole row in one group, through which the
        // arrow keys move.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0u) |
                      (box.buttons[i] == defaultAnswer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        dialog.items.push_back(Item(L"BUTTON", style, static_cast<DWORD>(box.buttons[i]), ButtonText(box.buttons[i])));
    }
    return dialog;
}

void Place(HWND control, const RECT& rect) {
    if (control != nullptr) MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

// Lays the box out in pixels, centred on the screen, with the focus waiting
// on the default button for the box to be shown.
void LayOut(HWND dialog, MessageBoxState& box) {
    HDC screen = GetDC(nullptr);
    box.layout = LayOutMessageBox(screen, box);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    SIZE size = box.layout.size;
    // No repaint is asked for here or in Place, as MessageBoxW shows the window only after it is
    // made.
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2,
               size.cx, size.cy, FALSE);
    if (HWND icon = GetDlgItem(dialog, kIconId)) {
        Place(icon, box.layout.icon);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(box.icon), 0);
    }
    Place(GetDlgItem(dialog, kTextId), box.layout.text);
    for (size_t i = 0; i < box.buttons.size(); ++i) Place(GetDlgItem(dialog, box.buttons[i]), box.layout.buttons[i]);
    if (DialogRecord* record = DialogOf(dialog)) record->focus = GetDlgItem(dialog, DefaultAnswer(box));
}

BOOL CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        MessageBoxState* box = reinterpret_cast<MessageBoxState*>(lParam);
        box->window = dialog;
        LayOut(dialog, *box);
        // FALSE tells the dialog manager not to set its own default focus, leaving the one LayOut
        // recorded.
        return FALSE;
    }
    MessageBoxState* box = BoxOf(dialog);
    if (box == nullptr || message != WM_COMMAND) return FALSE;
    // Cancel (Escape, closing the box) answers only where the box allows it.
    int answer = LOWORD(wParam);
    // With OK alone, Cancel becomes IDOK; with Yes and No it becomes 0, and the box stays open.
    if (answer == IDCANCEL && !Offers(*box, IDCANCEL)) answer = EscapeAnswer(*box);
    if (answer != 0 && Offers(*box, answer)) Answer(Dev(), *box, answer);
    return TRUE;
}

}  // namespace

int DefaultAnswer(const MessageBoxState& box) {
    if (box.buttons.empty()) return 0;
    // MB_DEFBUTTON2 (0x100) gives index 1, so a Yes/No box defaults to IDNO; MB_DEFBUTTON3 gives
    // 2, past its end, and falls back to IDYES.
    size_t index = (box.type & 0x0F00u) >> 8;
    return box.buttons[index < box.buttons.size() ? index : 0];
}

int EscapeAnswer(const MessageBoxState& box) {
    if (Offers(box, IDCANCEL)) return IDCANCEL;
    if (box.buttons == std::vector<int>{IDOK}) return IDOK;
    return 0;
}

HWND CreateMessageBoxWindow(MessageBoxState& box, HWND owner) {
    // Must precede TemplateOf, which adds the icon item only if the icon is loaded.
    if (LPCWSTR name = IconName(box.type)) box.icon = LoadIconW(nullptr, name);
    DialogRequest request;
    request.parent = owner;
    request.proc = &BoxProc;
    // The dialog receives the box's address, not a copy, so the caller must keep the box alive.
    request.param = reinterpret_cast<LPARAM>(&box);
    request.modal = true;
    return MakeDialog(TemplateOf(box), request);
}

}  // namespace sim::user
