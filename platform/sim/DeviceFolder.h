// The device folder on the host: what the stand-in makes in it, and the rule
// that keeps a boot from emptying a folder that is not a device's. A folder
// is a device folder when it holds the marker the stand-in writes at the first
// boot; a fresh boot then removes the stand-in's own entries and nothing else.
#pragma once

#include <string>

namespace sim {

// The marker's name, and the first line that makes it one.
constexpr const char* kDeviceFolderMarker = "morvik-device.txt";
constexpr const char* kDeviceFolderMarkerLine = "This folder is a device of the Morvik stand-in.";

// Why a boot may not use the folder, or "" when it may: a folder that exists
// and is neither empty nor a device folder is refused, and so are the file
// system's root and the home folder (and any folder that holds it), whatever
// they hold. A folder that does not exist yet may be used.
std::string DeviceFolderRefusal(const std::string& folder);

// Readies the folder for a boot: makes it when missing, empties what the
// stand-in made in it when fresh is set, and writes the marker. False, with
// the reason, when the folder is refused or cannot be made.
bool PrepareDeviceFolder(const std::string& folder, bool fresh, std::string* error);

// Removes what the stand-in made in a device folder, then the folder itself
// when nothing else is left in it. A folder without the marker stays as it is.
void RemoveDeviceFolder(const std::string& folder);

}  // namespace sim
