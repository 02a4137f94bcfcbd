// Small helpers for zero-terminated wide texts, shared by both programs.
#ifndef MORVIK_CONFIG_WIDETEXT_H
#define MORVIK_CONFIG_WIDETEXT_H

#include "MorvikPlatform.h"

int TextLength(const WCHAR* text);
// Copies at most capacity - 1 characters; the target is always terminated.
void CopyBounded(WCHAR* target, const WCHAR* source, int capacity);
// The same for the first count characters of source.
void CopyCount(WCHAR* target, const WCHAR* source, int count, int capacity);
// Appends as much of text as fits; the buffer stays terminated.
void AppendBounded(WCHAR* buffer, int capacity, const WCHAR* text);
WCHAR LowerAscii(WCHAR c);
// Equal without regard to the case of ASCII letters.
bool SameTextNoCase(const WCHAR* a, const WCHAR* b);

#endif
