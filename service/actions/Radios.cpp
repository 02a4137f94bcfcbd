#include "service/actions/Radios.h"

// The power manager, the radio library and the connection services are not driven yet:
// no adapter answers, no connection is found and nothing is switched or requested.
bool WlanProbe() { return false; }

bool WlanIsOn() { return false; }

void WlanSetPower(bool) {}

void WlanToggle() { WlanSetPower(!WlanIsOn()); }

void PhoneRadioToggle() {}

bool HangUpAllConnections() { return false; }

void ConnectData() {}
