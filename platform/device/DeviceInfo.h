// What the device is, as the profile says: platform type, screen, metrics,
// phone or not. The system-information calls, the shell and the device's own
// programs all read it through these functions, so that a later change of the
// screen (rotation) has one place to go.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::device {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The screen as programs see it now ([screen] width, height; 240x320 when the
// profile gives none).
ScreenSize Screen(const Device& device);
int Dpi(const Device& device);  // [screen] dpi, 96 by default
bool IsSmartphone(const Device& device);  // [device] platform = SmartPhone
bool IsPhone(const Device& device);       // [device] phone = yes
// The two soft-key buttons below the screen: a Smartphone's, and a Pocket
// PC's from Windows Mobile 5 on (an older one has its menu bar's buttons
// only on the screen).
bool HasSoftKeys(const Device& device);
// "PocketPC" or "SmartPhone", as SPI_GETPLATFORMTYPE answers.
std::wstring PlatformType(const Device& device);

// The value of a system metric: the profile's [metrics] entry (by the metric's
// name without "SM_", lower-case, or by its number), else the default for
// the screen, else not known (*known false, 0).
int Metric(const Device& device, int index, bool* known);
// Heights of the shell's bars: the task bar (or tray) at the top, the menu bar
// (soft keys) at the bottom.
int TaskBarHeight(const Device& device);
int MenuBarHeight(const Device& device);
// The screen without the task bar and the menu bar.
RECT WorkArea(const Device& device);

// Puts the device's libraries and programs into the tables the loader uses.
// Idempotent; called at every boot.
void RegisterLibraries();
void RegisterPrograms();

}  // namespace sim::device
