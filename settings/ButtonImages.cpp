/*
 * Keeps the process's one image list together with the icon size chosen for it. CreateButtonImages
 * must come first, because it sets the size at which icons are loaded. An image's index follows
 * from the order of adding, so the program's own icons go in before any from other files.
 */
#include "settings/ButtonImages.h"

#include "service/windows/ToolWindow.h"

enum { SMALL_ICON_PX = 16, LARGE_ICON_PX = 32 };

struct ButtonImagesState {
    HIMAGELIST list;
    int sizePx;
};
PROCESS_LOCAL(ButtonImagesState, g_buttonImages);

void CreateButtonImages() {
    ButtonImagesState* state = g_buttonImages.Get();
    DestroyButtonImages();
    state->sizePx = IsHighResScreen() ? LARGE_ICON_PX : SMALL_ICON_PX;
    // Room for the eight own icons at first; the list grows by eight more when a ninth is added.
    state->list = ImageList_Create(state->sizePx, state->sizePx, ILC_MASK, OWN_BUTTON_ICONS, OWN_BUTTON_ICONS);
}

static HICON LoadSizedIcon(HINSTANCE module, WORD number) {
    int size = g_buttonImages->sizePx;
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCE(number), IMAGE_ICON, size, size, 0));
}

void LoadOwnButtonImages() {
    ButtonImagesState* state = g_buttonImages.Get();
    if (state->list == NULL) CreateButtonImages();
    HINSTANCE instance = GetModuleHandleW(NULL);
    HICON icons[OWN_BUTTON_ICONS];
    HICON stand = NULL;
    for (int i = 0; i < OWN_BUTTON_ICONS; ++i) {
        icons[i] = LoadSizedIcon(instance, static_cast<WORD>(FIRST_OWN_BUTTON_ICON + i));
        if (stand == NULL) stand = icons[i];
    }
    // The fixed buttons name their images by index: an icon that does not
    // load is stood in for by another, so that the ones after it keep theirs.
    for (int i = 0; i < OWN_BUTTON_ICONS && stand != NULL; ++i)
        ImageList_AddIcon(state->list, icons[i] != NULL ? icons[i] : stand);
    for (int i = 0; i < OWN_BUTTON_ICONS; ++i)
        if (icons[i] != NULL) DestroyIcon(icons[i]);
}

int AddButtonImage(const WCHAR* iconFile, WORD iconNumber) {
    ButtonImagesState* state = g_buttonImages.Get();
    if (state->list == NULL || iconFile == NULL || iconFile[0] == 0) return -1;
    // Loaded as data, the file gives access to its resources without its code being run.
    HMODULE module = LoadLibraryExW(iconFile, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (module == NULL) return -1;
    int index = -1;
    HICON icon = LoadSizedIcon(module, iconNumber);
    if (icon != NULL) {
        index = ImageList_AddIcon(state->list, icon);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
    return index;
}

HIMAGELIST ButtonImages() { return g_buttonImages->list; }

int ButtonImageSizePx() { return g_buttonImages->sizePx; }

void DestroyButtonImages() {
    ButtonImagesState* state = g_buttonImages.Get();
    if (state->list != NULL) ImageList_Destroy(state->list);
    // Cleared so that a second call does nothing and LoadOwnButtonImages can tell that it must
    // make a new list.
    state->list = NULL;
}
