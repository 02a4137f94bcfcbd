#include "service/MainTimer.h"

#include "service/Countdown.h"
#include "service/HotKeyCapture.h"
#include "service/PressRecognition.h"
#include "service/ServiceState.h"
#include "service/WakeDetector.h"
#include "service/actions/DisplayPower.h"
#include "service/windows/DateTimeWindow.h"
#include "service/windows/UptimeTracking.h"

enum { DISPLAY_CHECK_TICKS = 150, UPTIME_TICKS = 10, CLOCK_WINDOW_TICKS = 20 };

void StartMainTimer() { SetTimer(Service()->mainWindow, MAIN_TIMER_ID, MAIN_TIMER_MS, NULL); }

// After a wake-up the date and time window shows for about two seconds; it
// is busy-guarded like the window opened by its control message. The window
// runs its own loop inside this tick, which goes on dispatching the main
// timer: the clock step of those nested ticks closes it.
static void WakeUpClockStep(ServiceState* service) {
    if ((service->config.Options & OPT_CLOCK_ON_WAKE) == 0) return;
    if (!SampleWakeUp() || service->countdowns.clock >= 0 || service->busy) return;
    service->busy = true;
    service->countdowns.clock = CLOCK_WINDOW_TICKS;
    ShowDateTimeWindow(service->instance);
}

static void ClockStep(ServiceState* service) {
    if (!CountdownDue(&service->countdowns.clock)) return;
    service->countdowns.clock = COUNTDOWN_IDLE;
    CloseDateTimeWindow();
    service->busy = false;
}

static void DisplayCheckStep(ServiceState* service) {
    if (!CountdownRepeat(&service->countdowns.displayCheck, DISPLAY_CHECK_TICKS)) return;
    PowerKeepAlive();
}

static void UptimeStep(ServiceState* service) {
    if (CountdownRepeat(&service->countdowns.uptime, UPTIME_TICKS)) UptimeTick();
}

static void ReregistrationStep(ServiceState* service) {
    if (!CountdownDue(&service->countdowns.reregistration)) return;
    // While suspended or while a button is down, stay at 0 and try next tick.
    if (service->suspended || HeldButtonStillDown()) return;
    CaptureAllButtons();
}

void OnMainTimer() {
    ServiceState* service = Service();
    WakeUpClockStep(service);
    ClockStep(service);
    DisplayCheckStep(service);
    PendingGestureTick();
    UptimeStep(service);
    ReregistrationStep(service);
    HoldCheckTick();
}
