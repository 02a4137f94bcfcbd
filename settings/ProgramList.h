// The programs the person may pick for a program action: the shortcuts of the
// Start menu and every program the configuration uses, by display name.
#ifndef MORVIK_SETTINGS_PROGRAMLIST_H
#define MORVIK_SETTINGS_PROGRAMLIST_H

#include "MorvikPlatform.h"

enum { MAX_PROGRAMS = 255, PROGRAM_NAME_CHARS = MAX_PATH };

// The Start menu's shortcuts (depth first), then the programs of the button
// list's slots, sorted by display name.
void BuildProgramList();
// Appends a copy of path unless the list holds it already (without regard to
// case) or is full. False when it was not added.
bool AddProgram(const WCHAR* path);
// By display name, without regard to case.
void SortPrograms();
int ProgramCount();
// The full path of entry index, or null.
const WCHAR* ProgramPath(int index);
// The file name of entry index without its last four characters (".lnk",
// ".exe"), into name (PROGRAM_NAME_CHARS); empty for a name shorter than
// that, an index out of range or an empty place.
void ProgramDisplayName(int index, WCHAR* name);
// The display name of the entry equal to path, or path itself when it is not listed.
void DisplayNameForPath(const WCHAR* path, WCHAR* name);
void FreeProgramList();

#endif
