// Countdowns of the main timer, in 100 ms ticks. A countdown set to n acts
// on the (n+1)-th tick after it was set; a negative one is idle.
#ifndef MORVIK_SERVICE_COUNTDOWN_H
#define MORVIK_SERVICE_COUNTDOWN_H

// Above 0: one tick less. True when it stands at 0 (the caller acts and
// decides what comes next).
inline bool CountdownDue(int* countdown) {
    if (*countdown > 0) {
        --*countdown;
        return false;
    }
    return *countdown == 0;
}

// A repeating countdown: acts at 0 or below and starts again at period.
inline bool CountdownRepeat(int* countdown, int period) {
    if (*countdown > 0) {
        --*countdown;
        return false;
    }
    *countdown = period;
    return true;
}

#endif
