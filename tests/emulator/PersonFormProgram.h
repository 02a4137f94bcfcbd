// The program the scripted person's scenarios operate: "person-form", a
// modal dialog "Person" with a label, an edit for a name, buttons (two of
// them showing the same text, one disabled), a group box of radio buttons,
// a line that tells what the last command did, and a menu bar: "Menu"
// opens About (a message box) and Quit, "Options" a sub-menu of languages,
// a greyed item and Reset; the task bar shows its "ok". The program exits
// with the dialog's result.
#pragma once

#include "sim/Device.h"

// Registers the program with its resources (the menu bar of
// tests/platform/MenuResources.rc); once per host process is enough.
void RegisterPersonForm();

// The dialog's controls.
constexpr int kFormName = 101;
constexpr int kFormGreet = 102;
constexpr int kFormSaid = 103;  // what the last command did
constexpr int kFormCopyLeft = 104;
constexpr int kFormCopyRight = 105;
constexpr int kFormOff = 106;
