// The service's state: one record in the service process, owned by the main
// thread (the watchdog thread reads quit only).
#ifndef MORVIK_SERVICE_SERVICESTATE_H
#define MORVIK_SERVICE_SERVICESTATE_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"
#include "config/HotKeyRelease.h"

typedef HotKeyReleaseFunc UnregisterFunc;

enum { MAIN_TIMER_ID = 1234, MAIN_TIMER_MS = 100, COUNTDOWN_IDLE = -1 };

struct ServiceCountdowns {
    int clock;           // the date and time window shown after a wake-up
    int displayCheck;    // display-off flag and idle timer, every 151 ticks
    int uptime;          // uptime tracking, every 11 ticks
    int reregistration;  // capture all again, every 101 ticks; negative: off
};

struct ServiceState {
    ButtonConfig config;
    HWND mainWindow;
    HINSTANCE instance;
    bool isSmartphone;
    volatile bool quit;
    bool busy;
    bool suspended;
    bool keepAwake;
    bool displayOffByService;
    ServiceCountdowns countdowns;
    HANDLE instanceName;  // held for the service's whole life (a second start looks for it)
    HMODULE coredll;
    UnregisterFunc unregisterFunc;
    int exitCode;
};

ServiceState* Service();

#endif
