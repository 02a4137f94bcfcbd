// Taking back the shell's registrations of the application buttons that
// Morvik's settings program wrote: those of older versions, known by their
// names and icons in a fixed table, and those of this version, known by the
// marker "MorvikFlags".
#ifndef MORVIK_SETUP_SHELLBUTTONCLEANUP_H
#define MORVIK_SETUP_SHELLBUTTONCLEANUP_H

// Deletes the registrations of application buttons 5 to 15 whose name and
// icon file both equal a row of the removal table (without regard to case).
void RemoveTableRegistrations();
// Deletes the registrations of application buttons 1 to 15 that carry the
// marker.
void RemoveMarkedRegistrations();

#endif
