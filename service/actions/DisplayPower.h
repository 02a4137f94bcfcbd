// The display's power, the screen orientation, suspend, restart and keep-awake.
#ifndef MORVIK_SERVICE_ACTIONS_DISPLAYPOWER_H
#define MORVIK_SERVICE_ACTIONS_DISPLAYPOWER_H

// True unless the driver reports the display off; true also clears the display-off flag.
bool DisplayIsOn();
void DisplaySetPower(bool on);
// Off when on, on when off.
void DisplayToggle();
// Suspends the device, or switches the display on when it is off or the device has just woken.
void PowerOff();
void SoftReset();
// To the next allowed orientation, or the previous one when backward.
void RotateScreen(bool backward);
// Toggles keep-awake mode with its lasting notice.
void KeepAwakeToggle();
// The main timer's call about every 15 seconds.
void PowerKeepAlive();

#endif
