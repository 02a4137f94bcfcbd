// Questions about the device both programs ask.
#ifndef MORVIK_CONFIG_PLATFORMPROBES_H
#define MORVIK_CONFIG_PLATFORMPROBES_H

bool IsSmartphone();
bool IsPhoneDevice();
// The major number of the system's version: 4 on Windows Mobile 2003, 5 on
// Windows Mobile 5 and 6; 0 when the system does not say.
unsigned OsMajorVersion();

#endif
