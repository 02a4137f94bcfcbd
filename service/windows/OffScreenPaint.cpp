/*
 * Draws a window's client area into a bitmap in memory and copies it to the screen in one step, so
 * that half-finished stages do not flicker.
 */
#include "service/windows/ToolWindow.h"

void PaintOffScreen(HWND window, ToolWindowPainter draw) {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ displaced = SelectObject(memory, bitmap);
    draw(memory, &client);
    BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    // A bitmap cannot be deleted while selected into a device context, so the displaced one goes
    // back first.
    SelectObject(memory, displaced);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void DrawToolWindowFrame(HDC dc, const RECT* client) {
    HGDIOBJ brush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    Rectangle(dc, client->left, client->top, client->right, client->bottom);
    // One pixel further in, this doubles the border's thickness.
    Rectangle(dc, client->left + 1, client->top + 1, client->right - 1, client->bottom - 1);
    SelectObject(dc, brush);
}
