// The button image list: the icons of the main list's rows, 32x32 on a
// high-resolution screen and 16x16 otherwise. Images 0 to 7 are the
// program's own icons 10000 to 10007; the icons of the shell's registered
// application buttons follow.
#ifndef MORVIK_SETTINGS_BUTTONIMAGES_H
#define MORVIK_SETTINGS_BUTTONIMAGES_H

#include "MorvikPlatform.h"

enum { OWN_BUTTON_ICONS = 8, FIRST_OWN_BUTTON_ICON = 10000 };

// Makes the empty list, replacing one made before.
void CreateButtonImages();
// Appends the program's own icons as images 0 to 7.
void LoadOwnButtonImages();
// Appends the icon with that number from a file loaded as data (a program or
// library); its image index, or -1 when the file or the icon cannot be loaded.
int AddButtonImage(const WCHAR* iconFile, WORD iconNumber);
HIMAGELIST ButtonImages();
int ButtonImageSizePx();
void DestroyButtonImages();

#endif
