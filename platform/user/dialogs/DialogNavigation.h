// The keyboard's way through a dialog: the tab order (the controls with
// WS_TABSTOP in the order they were made), the groups (from a control with
// WS_GROUP to the next one) the arrow keys move in, Enter for the default
// push button and Escape for Cancel.
#pragma once

#include "MorvikPlatform.h"

namespace sim::user {

// WM_NEXTDLGCTL: the focus to a given control (lParam's low word set), or
// to the next (wParam 0) or previous tab stop.
void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);

}  // namespace sim::user
