/*
 * Recognizes a wake-up by the time that passed between two samples of the system clock. The main
 * thread and the watchdog thread sample into one locked record, so whichever samples first notes
 * the moment and the other still learns of it through the time window. StartWakeDetector creates
 * the lock and must precede all sampling; WaitForWatchdog must come before StopWakeDetector
 * deletes it.
 */
#include "service/WakeDetector.h"

#include "service/ServiceState.h"
#include "service/SystemClock.h"

enum { WATCHDOG_NAPS = 5, WATCHDOG_NAP_MS = 100 };

// Shared by the main thread and the watchdog thread, always under the lock.
struct WakeDetectorState {
    CRITICAL_SECTION lock;
    bool started;
    ULONGLONG lastSample;
    ULONGLONG wakeMoment;
    HANDLE watchdog;
};
PROCESS_LOCAL(WakeDetectorState, g_wake);

void StartWakeDetector() {
    WakeDetectorState* wake = g_wake.Get();
    // A repeated start only resets the samples; the lock is not initialized twice.
    if (!wake->started) InitializeCriticalSection(&wake->lock);
    wake->started = true;
    EnterCriticalSection(&wake->lock);
    wake->lastSample = SystemTimeMs();
    wake->wakeMoment = 0;
    LeaveCriticalSection(&wake->lock);
}

void StopWakeDetector() {
    WakeDetectorState* wake = g_wake.Get();
    if (!wake->started) return;
    DeleteCriticalSection(&wake->lock);
    wake->started = false;
}

bool SampleWakeUp() {
    WakeDetectorState* wake = g_wake.Get();
    EnterCriticalSection(&wake->lock);
    ULONGLONG now = SystemTimeMs();
    // Signed, so a clock set back by three seconds gives -3000 and not an enormous gap.
    LONGLONG gap = static_cast<LONGLONG>(now - wake->lastSample);
    wake->lastSample = now;
    bool awake;
    if (gap > WAKE_GAP_MS) {
        wake->wakeMoment = now;
        awake = true;
    } else {
        // Also when the clock was set back: a time before the wake-up counts as within it.
        awake = static_cast<LONGLONG>(now - wake->wakeMoment) < WAKE_WINDOW_MS;
    }
    LeaveCriticalSection(&wake->lock);
    return awake;
}

static DWORD WINAPI WatchdogThread(LPVOID) {
    ServiceState* service = Service();
    while (!service->quit) {
        SampleWakeUp();
        // Five naps of 100 ms keep samples well under the one-second gap, while quit is noticed
        // within about one nap.
        for (int nap = 0; nap < WATCHDOG_NAPS; ++nap) {
            if (service->quit) return 0;
            Sleep(WATCHDOG_NAP_MS);
        }
    }
    return 0;
}

bool StartWatchdog() {
    WakeDetectorState* wake = g_wake.Get();
    wake->watchdog = CreateThread(NULL, 0, WatchdogThread, NULL, 0, NULL);
    return wake->watchdog != NULL;
}

void WaitForWatchdog() {
    WakeDetectorState* wake = g_wake.Get();
    if (wake->watchdog == NULL) return;
    // Waits without limit, so quit must be set beforehand.
    WaitForSingleObject(wake->watchdog, INFINITE);
    CloseHandle(wake->watchdog);
    wake->watchdog = NULL;
}
