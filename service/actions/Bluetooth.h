// The Bluetooth radio, through whichever of the two stacks the device carries.
#ifndef MORVIK_SERVICE_ACTIONS_BLUETOOTH_H
#define MORVIK_SERVICE_ACTIONS_BLUETOOTH_H

enum {
    WIDCOMM_NO_STACK = -1,   // the Widcomm key does not open
    WIDCOMM_NO_CONSOLE = -2  // the stack's console window is not there
};

// WIDCOMM_NO_STACK, else 1 when "StackMode" is a non-zero REG_DWORD and 0 when not.
int WidcommBluetoothState();
// Asks the Widcomm console to switch the radio over: WIDCOMM_NO_STACK,
// WIDCOMM_NO_CONSOLE, or 0 once the console has handled the command.
int WidcommBluetoothToggle();

// A stack answers: the Widcomm key opens, or the system stack reports a mode.
bool BluetoothAvailable();
bool BluetoothIsOn();
// Switches the radio to the other state; reports nothing.
void BluetoothToggle();

#endif
