// Finding out that the device has just woken up: samples of the system clock
// that follow each other closely while the device runs; a gap of more than a
// second means no thread ran, so the device slept.
#ifndef MORVIK_SERVICE_WAKEDETECTOR_H
#define MORVIK_SERVICE_WAKEDETECTOR_H

enum { WAKE_GAP_MS = 1000, WAKE_WINDOW_MS = 2000 };

// Sets the first sample to now (before the main window exists).
void StartWakeDetector();
void StopWakeDetector();
// True when a wake-up was seen now or less than two seconds ago.
bool SampleWakeUp();
// The watchdog thread keeps sampling about every half second until quit.
bool StartWatchdog();
void WaitForWatchdog();

#endif
