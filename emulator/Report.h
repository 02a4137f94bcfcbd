// The report of a run (morvik-emu run --report DIR): DIR/index.html, a page
// without external resources, with the scenario, the outcome, the journal
// with every screenshot where it was taken and the screen at the end, and the
// timeline of the buttons and of the service's actions. Its pictures lie
// beside it as PNG files; the timeline is inline SVG.
#pragma once

#include <string>

#include "emulator/Scenario.h"

namespace emu {

// Writes the report of a run that has ended on `device` (booted or not);
// false, with the reason, when the folder cannot be written.
bool WriteReport(const std::string& folder, const Scenario& scenario, const RunResult& result, sim::Device& device,
                 bool booted, std::string* error);

}  // namespace emu
