// Names of the device's keys, as the journal and the scenario language write
// them ("VK_TEND", "APP1", "0x73").
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim {

std::string KeyName(BYTE virtualKey);
// Accepts a name from KeyName, its short form without "VK_", a single letter
// or digit, or a number (decimal or 0x hex). Returns -1 when unknown.
int KeyFromName(const std::string& name);

}  // namespace sim
