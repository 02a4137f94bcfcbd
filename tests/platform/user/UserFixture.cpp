/*
 * Runs a small window program and keeps every message its windows get in one shared Recording,
 * which the tests read and steer. The program makes its window, calls the setUp entry for its
 * title if there is one, then pumps messages until WM_QUIT. The window procedure records first,
 * then offers the message to the handler, and only then falls back to DefWindowProcW.
 */
#include "UserFixture.h"

Recording& Recorded() {
    static Recording recording;
    return recording;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorded().messages.push_back(Received{window, message, wParam, lParam, GetTickCount()});
    LRESULT result = 0;
    if (Recorded().handle && Recorded().handle(window, message, wParam, lParam, &result)) return result;
    // Ends the program's message loop; a handler that answers WM_DESTROY itself also keeps this
    // quit from being posted.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterRecorderClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.lpszClassName = L"Recorder";
    RegisterClassW(&windowClass);
}

int RecorderProgram(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int) {
    RegisterRecorderClass();
    HWND window = CreateWindowExW(0, L"Recorder", arguments, WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                  nullptr, instance, nullptr);
    auto setUp = Recorded().setUp.find(arguments);
    if (setUp != Recorded().setUp.end()) setUp->second(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnregisterClassW(L"Recorder", instance);
    return static_cast<int>(message.wParam);
}
