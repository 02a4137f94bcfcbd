// The input panel (the on-screen keyboard of a Pocket PC): whether the device
// has one ([shell] input_panel, yes on a Pocket PC and no on a Smartphone by
// default), whether it is up, and where it lies: across the screen just above
// the menu bar, 80 pixels high at 96 dpi. Its state changes only through
// SipShowIM and SHSipInfo, which tell every top-level window with
// WM_SETTINGCHANGE (SPI_SETSIPINFO). The panel itself is not drawn.
#pragma once

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::shell {

bool HasInputPanel(const Device& device);
bool InputPanelUp(const Device& device);
RECT InputPanelRect(const Device& device);
// The screen that the task bar, the menu bar and the panel (when it is up) leave.
RECT VisibleDesktop(const Device& device);

}  // namespace sim::shell
