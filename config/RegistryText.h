// Registry strings are UTF-16LE bytes with a terminator; these convert them
// unit by unit, so that they mean the same with a 16-bit and a 32-bit WCHAR.
#ifndef MORVIK_CONFIG_REGISTRYTEXT_H
#define MORVIK_CONFIG_REGISTRYTEXT_H

#include "MorvikPlatform.h"

// The text of size bytes, up to its terminator, cut to capacity - 1
// characters before a whole character; text is always terminated.
void DecodeRegistryText(const BYTE* bytes, DWORD size, WCHAR* text, int capacity);
// The bytes of text with its terminator; returns their count, or 0 when they
// do not fit in capacity bytes (then nothing is meant to be written).
DWORD EncodeRegistryText(const WCHAR* text, BYTE* bytes, DWORD capacity);
// A REG_SZ value of an open key into text (capacity characters), cut as
// DecodeRegistryText cuts; false when the value is missing or no string.
bool ReadRegistryText(HKEY key, const WCHAR* valueName, WCHAR* text, int capacity);

#endif
