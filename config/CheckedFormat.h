// Formatting of texts that come from the language file. The code knows which
// arguments it passes with each string number; a conversion in a text that
// does not fit them is shown as it stands, so a faulty or hostile language
// file can change what a message says but never what memory is read.
#ifndef MORVIK_CONFIG_CHECKEDFORMAT_H
#define MORVIK_CONFIG_CHECKEDFORMAT_H

#include "MorvikPlatform.h"

enum { ARG_INTEGER = 'i', ARG_TEXT = 's', ARG_REAL = 'f' };

struct FormatArg {
    char kind;
    int number;
    const WCHAR* text;
    double real;
};

FormatArg IntegerArg(int number);
FormatArg TextArg(const WCHAR* text);
FormatArg RealArg(double real);

// Formats text with args into out (capacity characters, always terminated).
// signature lists the argument kinds the text may use, one character each;
// a conversion fits when its position is within both signature and args and
// its type matches both. Returns the length written.
int FormatCheckedText(WCHAR* out, int capacity, const WCHAR* text, const char* signature, const FormatArg* args,
                      int argCount);
// True when every conversion of text fits signature; otherwise false, and
// the first conversion that does not fit is copied into bad (optional, 16
// characters).
bool TextFitsSignature(const WCHAR* text, const char* signature, WCHAR* bad);
// The next conversion of text as the formatter reads it, "%" with its flags,
// width, precision, prefix and type ("%%" is literal text and no conversion):
// returns where it starts and sets length to its characters; null when the
// text has no further conversion. The language check compares the
// conversions of one string across its languages with it.
const WCHAR* NextConversion(const WCHAR* text, int* length);
// The text of a string number (GetString), formatted against the number's
// own signature; a number that is never a format is copied as it stands.
int FormatString(WCHAR* out, int capacity, WORD number, const FormatArg* args, int argCount);

#endif
