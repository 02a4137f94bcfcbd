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
// The same, but a text that does not fit is cut before a whole character,
// never between the two halves of a surrogate pair.
void CopyWhole(WCHAR* target, const WCHAR* source, int capacity);
void AppendWhole(WCHAR* buffer, int capacity, const WCHAR* text);
// Drops a first half of a surrogate pair that a cut left at the end of text.
void DropCutHalf(WCHAR* text);
WCHAR LowerAscii(WCHAR c);
// Equal without regard to the case of ASCII letters.
bool SameTextNoCase(const WCHAR* a, const WCHAR* b);
// Lower case of the letters of the device's languages: ASCII, Latin-1 and
// Cyrillic; other characters stay as they are.
WCHAR FoldLetter(WCHAR c);
// Order without regard to the case of those letters: below 0, 0 or above 0.
int CompareTextNoCase(const WCHAR* a, const WCHAR* b);

#endif
