// A message box's own window: a modal dialog of the system's class "Dialog"
// made from a template the box builds: its icon, its text and a push button
// for each answer, the default one marked and with the focus. The dialog
// manager and the controls draw it and take its keys and pen (Enter the
// default button, Escape Cancel); MessageBox.cpp runs it.
#pragma once

#include <string>
#include <vector>

#include "user/UserState.h"

namespace sim::user {

// A box is a popup with a caption (within a border) and nothing else.
constexpr DWORD kMessageBoxStyle = WS_POPUP | WS_CAPTION;

std::vector<int> ButtonsOf(UINT type);
// Gives the box the answer when its buttons offer it; else it stays open.
bool Answer(Device& device, MessageBoxState& box, int answer);

// Enter answers with the default button (MB_DEFBUTTON1..3, the first when
// the box has fewer buttons); Escape with Cancel where there is one, with OK
// in a box of OK alone, and not at all otherwise (0).
int DefaultAnswer(const MessageBoxState& box);
int EscapeAnswer(const MessageBoxState& box);

// Makes the box's dialog, owned by `owner` (disabled while the box lasts),
// sized to its text and centred on the screen. Null when it cannot.
HWND CreateMessageBoxWindow(MessageBoxState& box, HWND owner);

// The box's parts (MessageBoxLayout.cpp).
MessageBoxLayout LayOutMessageBox(HDC measuring, const MessageBoxState& box);
const wchar_t* ButtonText(int answer);

}  // namespace sim::user
