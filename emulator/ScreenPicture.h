// The screen as the person of a simulated device sees it, for the scenario's
// screen commands and the report.
#pragma once

#include "gdi/Pictures.h"
#include "sim/Device.h"

namespace emu {

// The framebuffer at the screen's present size, dark while the display is off.
sim::gdi::RgbPicture ScreenPicture(sim::Device& device);

}  // namespace emu
