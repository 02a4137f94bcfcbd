// What the shell's windows show: the task bar (the tray on a Smartphone) and
// the desktop, which is the Today screen on a Pocket PC and the home screen
// on a Smartphone.
#pragma once

#include <string>

#include "MorvikPlatform.h"
#include "user/controls/Control.h"

namespace sim {
class Device;
}

namespace sim::shell {

// What the task bar showed when it was last painted: the title and the clock
// to read, and the "ok" to tap.
struct TaskBarTexts : user::ControlRecord {
    std::wstring title, clock;
    RECT titleBox{}, clockBox{}, done{};
    void VisibleTexts(HWND window, std::vector<user::VisibleText>* texts) const override;
};

void PaintTaskBar(HWND taskBar, HDC dc, bool smartphone);
// The window in front when it shows "ok" in the task bar (WS_EX_CAPTIONOKBTN
// on a Pocket PC), and where that button lies; null and an empty place otherwise.
HWND DoneWindow(bool smartphone);
RECT DonePlace(HWND taskBar, HDC dc, bool smartphone);
void PaintDesktop(HWND desktop, HDC dc, bool smartphone);
// The task bar's clock: a timer due at the start of every minute of the
// device's local time, which repaints the clock.
void StartClock(HWND taskBar);
// The battery's gauge changed (a charger plugged or unplugged, the level
// set): the task bar shows it at once, as the shell's power notification
// makes it on the device. The slow fall and rise are shown at each minute.
void ShowPowerChange(Device& device);
void OnClockTimer(HWND taskBar, UINT_PTR id);

}  // namespace sim::shell
