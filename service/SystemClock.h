// The system time as one number of milliseconds, for the waits the service
// measures in system time rather than in ticks.
#ifndef MORVIK_SERVICE_SYSTEMCLOCK_H
#define MORVIK_SERVICE_SYSTEMCLOCK_H

#include "MorvikPlatform.h"

ULONGLONG SystemTimeMs();

#endif
