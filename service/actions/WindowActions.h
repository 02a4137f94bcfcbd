// Actions on the application windows: close, minimise, desktop, previous application.
#ifndef MORVIK_SERVICE_ACTIONS_WINDOWACTIONS_H
#define MORVIK_SERVICE_ACTIONS_WINDOWACTIONS_H

// Asks the foreground application to close; a window of the shell is only minimised.
void CloseForegroundApp();
void MinimizeForegroundWindow();
void ShowDesktop();
// Brings the window directly behind the foreground one to the front.
void SwitchToPreviousTask();

#endif
