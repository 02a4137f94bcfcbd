// Mutable statics of every kind the check must find; each is marked "FOUND".
#include "MorvikPlatform.h"

static int g_presses;                          // FOUND
int g_releases = 0;                            // FOUND
HWND g_mainWindow = NULL, g_otherWindow;       // FOUND
static const WCHAR* g_lastTitle = L"x";        // FOUND (the pointer can be set)
const char* const kFine = "no";
static const WCHAR* kNames[] = {L"a", L"b"};   // FOUND (an array of settable pointers)
static void (*g_handler)(int) = 0;             // FOUND
struct Totals { int count; } g_totals;         // FOUND
struct Limits { int most; };
Limits g_limits = {3};                         // FOUND

namespace {
int g_hidden;                                  // FOUND
const int kHidden = 4;
}  // namespace

namespace service {
namespace inner {
DWORD g_lastTick;                              // FOUND
}
}

class Recogniser {
public:
    static int instances;                      // FOUND
    static const int kMost = 3;
    static void Reset();
    int ordinary;
    struct Step { int at; } step;
    int Count() const {
        static int calls = 0;                  // FOUND
        return ++calls + ordinary;
    }
};
int Recogniser::instances = 0;                 // FOUND

extern "C" {
int g_exported;                                // FOUND
}

int CountPress(int code) {
    static const int kLimit = 10;
    static WORD lastCode;                      // FOUND
    if (code > kLimit) {
        static                                 // FOUND
        bool seen = false;                     // reported where "static" stands
        seen = true;
    }
    for (int i = 0; i < code; ++i) {
        static int total;                      // FOUND
        total += i;
    }
    lastCode = static_cast<WORD>(code);
    return code;
}
