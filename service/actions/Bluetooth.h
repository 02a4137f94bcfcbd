// The Bluetooth radio, through whichever of the two stacks the device carries.
#ifndef MORVIK_SERVICE_ACTIONS_BLUETOOTH_H
#define MORVIK_SERVICE_ACTIONS_BLUETOOTH_H

// A stack answers: the Widcomm key opens, or the system stack reports a mode.
bool BluetoothAvailable();
bool BluetoothIsOn();
// Switches the radio to the other state; reports nothing.
void BluetoothToggle();

#endif
