#include "service/windows/SplashWindow.h"

#include "resources/ResourceIds.h"
#include "service/windows/ToolWindow.h"

enum {
    SIDE_MARGIN_PX = 10,   // the block is 20 narrower than the window
    ICON_TOP_PX = 5,
    BOTTOM_MARGIN_PX = 5,  // icon top + icon + bottom: the block is 58 lower than the window
    TEXT_INSET_PX = 5,
    SCREEN_MARGIN_WIDTH_PX = 20,
    SCREEN_MARGIN_HEIGHT_PX = 60,
    PUMP_SLICE_MS = 10,
    MESSAGES_PER_SLICE = 10,
    ABOUT_SLICE_MS = 100
};

static LRESULT CALLBACK SplashWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static const ToolWindowClass kSplashClass = {L"MorvikSplashWindow", SplashWindowProc, 0, true, 0};

struct SplashState {
    bool shown;
    HWND window;
    HICON icon;
    WCHAR banner[SPLASH_BANNER_CHARS];
    SplashFit fit;
    FontSlot slot;
};
PROCESS_LOCAL(SplashState, g_splash);

static void SizeSplash(HWND window) {
    SplashState* state = g_splash.Get();
    HDC screen = GetDC(NULL);
    int screenWidth = GetDeviceCaps(screen, HORZRES), screenHeight = GetDeviceCaps(screen, VERTRES);
    state->fit = FitSplashBanner(screen, state->banner, UiFontPixels(SPLASH_START_FONT_PX),
                                 screenWidth - SCREEN_MARGIN_WIDTH_PX, screenHeight - SCREEN_MARGIN_HEIGHT_PX);
    ReleaseDC(NULL, screen);
    int width = state->fit.block.cx + 2 * SIDE_MARGIN_PX;
    int height = state->fit.block.cy + ICON_TOP_PX + SPLASH_ICON_PX + BOTTOM_MARGIN_PX;
    // Only a single word wider than the screen gets here: it is cut at the
    // screen's edges rather than the window leaving the screen.
    if (width > screenWidth) width = screenWidth;
    if (height > screenHeight) height = screenHeight;
    MoveWindow(window, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, TRUE);
}

static void PaintSplash(HWND window) {
    SplashState* state = g_splash.Get();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    Rectangle(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    SelectObject(dc, brush);
    if (state->icon != NULL)
        DrawIconEx(dc, (client.right - client.left - SPLASH_ICON_PX) / 2, ICON_TOP_PX, state->icon, SPLASH_ICON_PX,
                   SPLASH_ICON_PX, 0, NULL, DI_NORMAL);
    // The banner's measured block, centred under the icon, so that broken
    // lines break again at the same blanks; a word wider than the screen is
    // cut inside the frame.
    int room = client.right - client.left - 2 * TEXT_INSET_PX;
    int width = state->fit.block.cx < room ? state->fit.block.cx : room;
    int left = (client.right - client.left - width) / 2;
    RECT box = {left, ICON_TOP_PX + SPLASH_ICON_PX, left + width, client.bottom - BOTTOM_MARGIN_PX};
    SelectSlotFont(&state->slot, dc, state->fit.fontPixels, false);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, state->banner, -1, &box, DT_CENTER | DT_NOPREFIX | (state->fit.wrapped ? DT_WORDBREAK : 0));
    SelectSlotFont(&state->slot, dc, 0, false);
    EndPaint(window, &paint);
}

// Keys and taps go to the default handling: they do not close the splash.
static LRESULT CALLBACK SplashWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SizeSplash(window);
            return 0;
        case WM_PAINT:
            PaintSplash(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ShowSplash(HINSTANCE instance) {
    SplashState* state = g_splash.Get();
    // A second window would leave the first one, its class and its icon behind.
    if (state->shown) return;
    state->shown = true;
    BuildSplashBanner(state->banner, SPLASH_BANNER_CHARS);
    state->icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_MORVIK), IMAGE_ICON, SPLASH_ICON_PX, SPLASH_ICON_PX, 0));
    state->window = OpenToolWindowOn(instance, &kSplashClass, WHITE_BRUSH);
    PumpSplash(PUMP_SLICE_MS);
}

void PumpSplash(DWORD milliseconds) {
    DWORD start = GetTickCount();
    // The difference stays right when the tick count wraps.
    while (GetTickCount() - start < milliseconds) {
        HWND window = g_splash.Get()->window;
        MSG message;
        // Without a window a filter of none would take the caller's messages,
        // its quit among them: then the time only passes.
        for (int taken = 0; window != NULL && taken < MESSAGES_PER_SLICE; ++taken) {
            if (!PeekMessageW(&message, window, 0, 0, PM_REMOVE)) break;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(PUMP_SLICE_MS);
    }
}

void HideSplash(HINSTANCE instance) {
    SplashState* state = g_splash.Get();
    if (!state->shown) return;
    CloseToolWindow(instance, &kSplashClass, state->window);
    if (state->icon != NULL) DestroyIcon(state->icon);
    state->icon = NULL;
    state->window = NULL;
    state->shown = false;
}

void ShowAboutBox(HINSTANCE instance) {
    if (g_splash.Get()->shown) return;
    DWORD start = GetTickCount();
    ShowSplash(instance);
    // The last slice is cut short, so that the box ends at five seconds.
    for (DWORD passed = GetTickCount() - start; passed < ABOUT_BOX_MS; passed = GetTickCount() - start) {
        DWORD left = ABOUT_BOX_MS - passed;
        PumpSplash(left < ABOUT_SLICE_MS ? left : static_cast<DWORD>(ABOUT_SLICE_MS));
    }
    HideSplash(instance);
}
