// Questions about the device both programs ask.
#ifndef MORVIK_CONFIG_PLATFORMPROBES_H
#define MORVIK_CONFIG_PLATFORMPROBES_H

bool IsSmartphone();
bool IsPhoneDevice();

#endif
