// The wireless LAN adapter, the phone radio and the data connections.
#ifndef MORVIK_SERVICE_ACTIONS_RADIOS_H
#define MORVIK_SERVICE_ACTIONS_RADIOS_H

// Refreshes the adapter list when due; true when a wireless adapter is present.
bool WlanProbe();
bool WlanIsOn();
void WlanSetPower(bool on);
void WlanToggle();
// Switches every phone-radio device to the other state.
void PhoneRadioToggle();
// True when at least one connection was hung up.
bool HangUpAllConnections();
// Requests the Internet connection and keeps the request in force.
void ConnectData();

#endif
