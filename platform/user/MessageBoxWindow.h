// A message box's own window: a top-level popup of the system's class
// "Dialog", owned by the box's owner, that lays out, paints and answers the
// box (keys and pen). MessageBox.cpp runs the modal loop around it.
#pragma once

#include <string>
#include <vector>

#include "user/UserState.h"

namespace sim::user {

std::vector<int> ButtonsOf(UINT type);
// Gives the box the answer when its buttons offer it; else it stays open.
bool Answer(Device& device, MessageBoxState& box, int answer);

// Enter answers with the default button (MB_DEFBUTTON1..3, the first when
// the box has fewer buttons); Escape with Cancel where there is one, with OK
// in a box of OK alone, and not at all otherwise (0).
int DefaultAnswer(const MessageBoxState& box);
int EscapeAnswer(const MessageBoxState& box);

// Sizes the box to its text, centred on the screen, and makes its window
// (shown, so it takes the foreground and the focus). Null when it cannot.
HWND CreateMessageBoxWindow(MessageBoxState& box, HWND owner);
void DestroyMessageBoxWindow(MessageBoxState& box);

// The box's picture (MessageBoxPicture.cpp).
MessageBoxLayout LayOutMessageBox(HDC measuring, const MessageBoxState& box);
void PaintMessageBox(HDC dc, const MessageBoxState& box);
const wchar_t* ButtonText(int answer);

}  // namespace sim::user
