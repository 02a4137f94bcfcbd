// The service's hidden main window, which other programs find by class and title.
#ifndef MORVIK_SERVICE_MAINWINDOW_H
#define MORVIK_SERVICE_MAINWINDOW_H

#include "MorvikPlatform.h"

bool RegisterMainWindowClass(HINSTANCE instance);
void UnregisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
