// The timeline of a run, read from its journal: each button's presses and
// releases over the person's time, and the actions the service ran. The
// service's journal names what an action did (a program started, keys
// injected, a radio switched), not which slot of the button it ran, so the
// slot is read from the presses as the service tells them apart: a press
// held past 400 ms is a hold, else the presses since the last action count.
#pragma once

#include <string>
#include <vector>

#include "kernel/Scheduler.h"

namespace emu {

struct KeyPress {
    sim::Ms down = 0;
    sim::Ms up = 0;       // the end of the journal while it is still down
    bool released = false;
};

struct KeyRow {
    std::string key;  // as the journal names it (VK_APP1)
    std::vector<KeyPress> presses;
};

struct ServiceAction {
    sim::Ms time = 0;
    std::string key;     // the row it belongs to
    std::string slot;    // single, double, triple or hold
    std::string effect;  // what the journal says it did, its first line
    int lines = 0;       // journal lines it wrote at that moment
};

struct Timeline {
    std::vector<KeyRow> rows;  // in the order of their first press
    std::vector<ServiceAction> actions;
    sim::Ms end = 0;           // the time of the last line
};

// Reads journal lines ("<seconds.ms> <actor> <kind> <details>"); the service
// is the process of that program file name.
Timeline ReadTimeline(const std::vector<std::string>& journal, const std::string& service = "Morvik.exe");
// The timeline as an SVG picture; the stretches without presses or actions
// are cut short, with their length written in the gap.
std::string TimelineSvg(const Timeline& timeline);

}  // namespace emu
