#include "config/CheckedFormat.h"

namespace {

// One conversion of a format text: "%[-#0][width][.precision][l|h]type".
struct Conversion {
    int length;  // characters of the conversion in the text
    char kind;   // ARG_INTEGER, ARG_TEXT, or 0 when it fits no argument
    bool percent;  // "%%"
};

bool IsDigit(WCHAR c) { return c >= L'0' && c <= L'9'; }

Conversion ScanConversion(const WCHAR* p) {
    Conversion conversion = {1, 0, false};
    int i = 1;
    if (p[i] == L'%') {
        conversion.length = 2;
        conversion.percent = true;
        return conversion;
    }
    while (p[i] == L'-' || p[i] == L'#' || p[i] == L'0') ++i;
    int digits = 0;
    while (IsDigit(p[i])) ++i, ++digits;
    bool tooWide = digits > 3;
    if (p[i] == L'.') {
        ++i;
        digits = 0;
        while (IsDigit(p[i])) ++i, ++digits;
        tooWide = tooWide || digits > 3;
    }
    bool narrowPrefix = false;
    if (p[i] == L'l') ++i;
    else if (p[i] == L'h') ++i, narrowPrefix = true;
    WCHAR type = p[i];
    if (type == 0) {
        conversion.length = i;
        return conversion;
    }
    conversion.length = i + 1;
    // Flags repeated without end or wide fields make no sense in a message
    // and would not fit the conversion buffer: shown as text.
    if (tooWide || conversion.length > 12) return conversion;
    switch (type) {
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'c':
            conversion.kind = ARG_INTEGER;
            break;
        case L's':
            // "%hs" would read an 8-bit string.
            if (!narrowPrefix) conversion.kind = ARG_TEXT;
            break;
        default:
            break;
    }
    return conversion;
}

void Put(WCHAR* out, int capacity, int* length, WCHAR c) {
    if (*length < capacity - 1) out[(*length)++] = c;
}

}  // namespace

FormatArg IntegerArg(int number) {
    FormatArg arg = {ARG_INTEGER, number, NULL};
    return arg;
}

FormatArg TextArg(const WCHAR* text) {
    FormatArg arg = {ARG_TEXT, 0, text};
    return arg;
}

int FormatCheckedText(WCHAR* out, int capacity, const WCHAR* text, const char* signature, const FormatArg* args,
                      int argCount) {
    if (capacity <= 0) return 0;
    int length = 0;
    int signatureLength = 0;
    while (signature != NULL && signature[signatureLength] != 0) ++signatureLength;
    int position = 0;
    for (const WCHAR* p = text; *p != 0;) {
        if (*p != L'%') {
            Put(out, capacity, &length, *p++);
            continue;
        }
        Conversion conversion = ScanConversion(p);
        if (conversion.percent) {
            Put(out, capacity, &length, L'%');
            p += conversion.length;
            continue;
        }
        int index = position++;
        bool fits = conversion.kind != 0 && index < signatureLength && index < argCount &&
                    signature[index] == conversion.kind && args[index].kind == conversion.kind &&
                    (conversion.kind != ARG_TEXT || args[index].text != NULL);
        if (!fits) {
            for (int i = 0; i < conversion.length; ++i) Put(out, capacity, &length, p[i]);
            p += conversion.length;
            continue;
        }
        // The conversion alone, with the one argument it fits; wsprintfW
        // writes at most 1024 characters.
        WCHAR spec[16];
        for (int i = 0; i < conversion.length; ++i) spec[i] = p[i];
        spec[conversion.length] = 0;
        WCHAR piece[1025];
        int written = conversion.kind == ARG_TEXT ? wsprintfW(piece, spec, args[index].text)
                                                  : wsprintfW(piece, spec, args[index].number);
        for (int i = 0; i < written; ++i) Put(out, capacity, &length, piece[i]);
        p += conversion.length;
    }
    out[length] = 0;
    return length;
}

bool TextFitsSignature(const WCHAR* text, const char* signature, WCHAR* bad) {
    int signatureLength = 0;
    while (signature != NULL && signature[signatureLength] != 0) ++signatureLength;
    int position = 0;
    for (const WCHAR* p = text; *p != 0;) {
        if (*p != L'%') {
            ++p;
            continue;
        }
        Conversion conversion = ScanConversion(p);
        if (!conversion.percent) {
            int index = position++;
            if (conversion.kind == 0 || index >= signatureLength || signature[index] != conversion.kind) {
                if (bad != NULL) {
                    int n = conversion.length < 15 ? conversion.length : 15;
                    for (int i = 0; i < n; ++i) bad[i] = p[i];
                    bad[n] = 0;
                }
                return false;
            }
        }
        p += conversion.length;
    }
    return true;
}
