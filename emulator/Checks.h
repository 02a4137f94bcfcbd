// morvik-emu check-config and check-lng: the device's own readers run on a
// bare simulated device, and what they make of a file is printed for a person.
#pragma once

#include <string>

namespace emu {

// Both return the process exit code: 0 when the file is good, 1 when it has
// an error (or cannot be read).
int CheckConfigFile(const std::string& hostPath);
int CheckLanguageFile(const std::string& hostPath);

}  // namespace emu
