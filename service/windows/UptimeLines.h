// The lines the uptime window shows, rebuilt from the battery and the
// statistics at every refresh; the window is laid out and repainted only
// when a line changed.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMELINES_H
#define MORVIK_SERVICE_WINDOWS_UPTIMELINES_H

#include "MorvikPlatform.h"

enum { MAX_UPTIME_LINES = 30, UPTIME_LABEL_CHARS = 64, UPTIME_VALUE_CHARS = 32 };

struct UptimeLine {
    WCHAR label[UPTIME_LABEL_CHARS];
    WCHAR value[UPTIME_VALUE_CHARS];
};

enum UptimeLineKind { UPTIME_VALUE_LINE, UPTIME_TITLE_LINE, UPTIME_SEPARATOR };

// The texts stay in place between builds, so that a build can tell what changed.
struct UptimeLines {
    UptimeLine lines[MAX_UPTIME_LINES];
    int count;
    bool changed;
};

// A line without a value is a title, unless its label is "-": a separator.
UptimeLineKind KindOfLine(const UptimeLine* line);
void ClearUptimeLines(UptimeLines* lines);
// Sets the next line; a label or value unlike the one there before (letter
// case counts) marks the list changed. A value of null is empty. Beyond the
// last line nothing happens.
void AddUptimeLine(UptimeLines* lines, const WCHAR* label, const WCHAR* value);
// The battery, the charge and the restart lines, from a fresh battery reading
// and the statistics.
void BuildUptimeLines(UptimeLines* lines);

#endif
