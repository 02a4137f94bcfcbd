#include "service/actions/DisplayPower.h"

// The display driver's escapes, the orientation settings and the power services are not
// driven yet: the display counts as on and nothing is switched, rotated or restarted.
bool DisplayIsOn() { return true; }

void DisplaySetPower(bool) {}

void DisplayToggle() { DisplaySetPower(!DisplayIsOn()); }

void PowerOff() {}

void SoftReset() {}

void RotateScreen(bool) {}

void KeepAwakeToggle() {}

void PowerKeepAlive() {}
