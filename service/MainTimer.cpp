#include "service/MainTimer.h"

#include "service/Countdown.h"
#include "service/HotKeyCapture.h"
#include "service/PressState.h"
#include "service/ServiceState.h"

enum { DISPLAY_CHECK_TICKS = 150, UPTIME_TICKS = 10 };

void StartMainTimer() { SetTimer(Service()->mainWindow, MAIN_TIMER_ID, MAIN_TIMER_MS, NULL); }

static void ClockStep(ServiceState* service) {
    if (!CountdownDue(&service->countdowns.clock)) return;
    service->countdowns.clock = COUNTDOWN_IDLE;
    service->busy = false;
}

static void DisplayCheckStep(ServiceState* service) {
    if (!CountdownRepeat(&service->countdowns.displayCheck, DISPLAY_CHECK_TICKS)) return;
    if (service->displayOffByService || service->keepAwake) SystemIdleTimerReset();
}

static void PendingGestureStep() {
    PressState* press = Press();
    if (!CountdownDue(&press->pending)) return;
    press->pending = COUNTDOWN_IDLE;
}

static void UptimeStep(ServiceState* service) { CountdownRepeat(&service->countdowns.uptime, UPTIME_TICKS); }

static void ReregistrationStep(ServiceState* service) {
    if (!CountdownDue(&service->countdowns.reregistration)) return;
    // While suspended or while a button is down, stay at 0 and try next tick.
    if (service->suspended || AnyButtonDown()) return;
    CaptureAllButtons();
}

void OnMainTimer() {
    ServiceState* service = Service();
    ClockStep(service);
    DisplayCheckStep(service);
    PendingGestureStep();
    UptimeStep(service);
    ReregistrationStep(service);
}
