#include "service/actions/Bluetooth.h"

// The stacks are not driven yet: no stack answers, so the radio counts as off and stays as it is.
bool BluetoothAvailable() { return false; }

bool BluetoothIsOn() { return false; }

void BluetoothToggle() {}
