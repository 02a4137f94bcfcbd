// Capture of the configured buttons as hot keys of the service's main window.
#ifndef MORVIK_SERVICE_HOTKEYCAPTURE_H
#define MORVIK_SERVICE_HOTKEYCAPTURE_H

#include "MorvikPlatform.h"

enum { HOTKEY_ID_BASE = 256, REREGISTRATION_TICKS = 100 };

UINT HotKeyModifiers(WORD keyCode);
void CaptureButton(int index);
void CaptureAllButtons();
void ReleaseAllButtons();
bool ReleaseForKeystroke(BYTE virtualKey);
bool RestoreAfterKeystroke(BYTE virtualKey);

#endif
