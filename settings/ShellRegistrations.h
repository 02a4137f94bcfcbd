// The shell registrations a save leaves: every application button that a
// taken-over button's gesture sends as a keystroke and that the device has
// not registered itself gets the program's own registration; the program's
// own registrations that no gesture uses any more are deleted. The device's
// registrations are never written or deleted.
#ifndef MORVIK_SETTINGS_SHELLREGISTRATIONS_H
#define MORVIK_SETTINGS_SHELLREGISTRATIONS_H

void SaveShellRegistrations();

#endif
