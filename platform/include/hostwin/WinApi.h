// The device API calls the stand-in provides, under their platform names.
// Declared with C++ linkage; the loader hands out these same functions when a
// program looks an export up by name.
#ifndef HOSTWIN_WINAPI_H
#define HOSTWIN_WINAPI_H

#include "WinTypes.h"
#include "WinConstants.h"
#include "Gdi.h"

// ---- kernel: errors, time, waits ----
DWORD WINAPI GetLastError();
// The error value belongs to the calling thread. Read it straight after the failing call, since a
// later call may overwrite it.
void WINAPI SetLastError(DWORD error);
// Counts milliseconds in 32 bits and wraps after about 49.7 days. Subtract unsigned values instead
// of comparing them: from 0xFFFFFFF0 to 0x00000010 the difference is still 0x20, 32 ms.
DWORD WINAPI GetTickCount();
void WINAPI GetSystemTime(LPSYSTEMTIME time);
void WINAPI GetLocalTime(LPSYSTEMTIME time);
BOOL WINAPI SetSystemTime(const SYSTEMTIME* time);
BOOL WINAPI SetLocalTime(const SYSTEMTIME* time);
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime);
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME time);
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
// The result tells whether standard or daylight time applies, which decides the extra bias to add.
// Biases are minutes with UTC = local time + bias, so a zone one hour ahead of UTC has -60.
DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);

// ---- locales, date and time formats ----
LCID WINAPI GetUserDefaultLCID();
LCID WINAPI GetSystemDefaultLCID();
// The size counts characters, not bytes. With a size of 0 nothing is written and the result is the
// length needed, terminator included; 0 as the result means failure. The date and time formatters
// below follow the same rule.
int WINAPI GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR buffer, int size);
int WINAPI GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size);
int WINAPI GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size);
void WINAPI Sleep(DWORD milliseconds);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// With waitAll FALSE the result is WAIT_OBJECT_0 plus the index of the signaled handle, the lowest
// one if several are. Put the handle that must win, such as a stop event, first in the array.
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
BOOL WINAPI CloseHandle(HANDLE handle);
// A manual-reset event stays signaled until ResetEvent, while an auto-reset one lets a single
// waiter through and clears itself. If the name already exists, the existing event is opened and
// GetLastError gives ERROR_ALREADY_EXISTS.
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);

// ---- kernel: processes and threads ----
BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                           LPPROCESS_INFORMATION processInformation);
HANDLE WINAPI OpenProcess(DWORD access, BOOL inherit, DWORD processId);
BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
void WINAPI ExitProcess(UINT exitCode);
// Gives STILL_ACTIVE (259) while the process runs, so a program that exits with 259 looks as if it
// had not ended. Waiting on the handle avoids the confusion.
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
HANDLE WINAPI GetCurrentProcess();
DWORD WINAPI GetCurrentProcessId();
// The caller owns the returned handle and must close it, which does not stop the thread. The
// parameter has to outlive this call, because the new thread may read it only later.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
void WINAPI ExitThread(DWORD exitCode);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
HANDLE WINAPI GetCurrentThread();
DWORD WINAPI GetCurrentThreadId();
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
int WINAPI GetThreadPriority(HANDLE thread);
LPWSTR WINAPI GetCommandLineW();
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
// The owning thread may enter again without blocking, but each entry needs its own
// LeaveCriticalSection before another thread gets in.
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);

// ---- kernel: loader ----
HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
HMODULE WINAPI LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
// Takes the export's name as wide text, as on the device, where desktop Windows takes narrow text.
// The result has to be cast to the exact signature and calling convention of the export.
FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName);
BOOL WINAPI FreeLibrary(HMODULE module);

// ---- kernel: memory and text ----
HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes);
// Returns NULL on success and the handle itself on failure, the reverse of most calls here.
HLOCAL WINAPI LocalFree(HLOCAL memory);
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status);
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount);
// A wideCount of -1 means that the text ends in a zero, which is then converted and counted too.
// With an explicit count no terminator is added. A multiByteCount of 0 only asks for the number of
// bytes needed.
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar);

// ---- storage: files ----
HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                          DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
// At the end of a file this succeeds with bytesRead set to 0, so a read loop must check both the
// result and the count.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped);
// The result is the low half of the new position, and 0xFFFFFFFF can be a valid one. When
// distanceHigh is used, only GetLastError tells that value from a failure.
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL WINAPI SetEndOfFile(HANDLE file);
BOOL WINAPI FlushFileBuffers(HANDLE file);
BOOL WINAPI DeleteFileW(LPCWSTR fileName);
BOOL WINAPI MoveFileW(LPCWSTR existingName, LPCWSTR newName);
BOOL WINAPI CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists);
BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES attributes);
BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName);
DWORD WINAPI GetFileAttributesW(LPCWSTR fileName);
BOOL WINAPI SetFileAttributesW(LPCWSTR fileName, DWORD attributes);
// Fails with INVALID_HANDLE_VALUE, not NULL, and already delivers the first match, so loops handle
// findData before they call FindNextFileW. The handle is closed with FindClose, not CloseHandle.
HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData);
BOOL WINAPI FindClose(HANDLE find);
BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailable,
                                PULARGE_INTEGER totalBytes, PULARGE_INTEGER totalFreeBytes);
BOOL WINAPI GetStoreInformation(LPSTORE_INFORMATION info);
BOOL WINAPI DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                            LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned, LPVOID overlapped);

// ---- storage: registry ----
LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                            REGSAM access, LPSECURITY_ATTRIBUTES attributes, PHKEY result, LPDWORD disposition);
// Registry calls return their error code directly and do not report it through GetLastError.
// dataSize is in bytes and works both ways: capacity going in, actual size coming out, so it must
// be set again before each call. Stored text may lack its terminator.
LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize);
LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                           DWORD dataSize);
// nameSize counts characters and is overwritten with the length found, so reset it for each index.
// Deleting keys while counting upwards skips entries, because the later ones move down.
LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPWSTR className, LPDWORD classSize, LPFILETIME lastWrite);
LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName);
LONG WINAPI RegCloseKey(HKEY key);
LONG WINAPI RegFlushKey(HKEY key);

// ---- user: classes and windows ----
ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass);
// Fails while a window of the class still exists, so destroy the windows first.
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// The window procedure already runs during this call, with WM_CREATE among its messages, before
// the caller has the handle. For a child window the menu argument carries the child's id.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL WINAPI BringWindowToTop(HWND window);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
// Client coordinates start at 0,0, so right and bottom are the width and height. GetWindowRect
// gives screen coordinates instead.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount);
int WINAPI GetWindowTextLengthW(HWND window);
int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount);
DWORD WINAPI GetClassLongW(HWND window, int index);
LONG WINAPI GetWindowLongW(HWND window, int index);
LONG WINAPI SetWindowLongW(HWND window, int index, LONG value);
HWND WINAPI GetParent(HWND window);
HWND WINAPI GetWindow(HWND window, UINT command);
BOOL WINAPI IsChild(HWND parent, HWND window);
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName);
// The walk goes on while the callback returns TRUE and stops at the first FALSE.
BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM param);
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);
HWND WINAPI GetDesktopWindow();
HWND WINAPI GetForegroundWindow();
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI GetActiveWindow();
HWND WINAPI SetActiveWindow(HWND window);
HWND WINAPI GetFocus();
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetCapture();
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture();
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Pairs with EndPaint in a WM_PAINT handler. It also clears the update region; a handler that
// leaves that region in place gets WM_PAINT again and again.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);

// ---- user: messages ----
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns without waiting for the message to be handled, so lParam must not point to the sender's
// local variables. SendMessageW waits, which keeps such pointers valid.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Returns 0 for WM_QUIT, which ends the usual loop, but can return -1 on an error, so test for a
// result greater than 0.
BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageW(const MSG* msg);
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Used by a subclassing procedure to pass messages on to the one it replaced; calling
// DefWindowProcW there would lose the control's own behavior.
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
DWORD WINAPI GetMessagePos();
LONG WINAPI GetMessageTime();

// ---- user: timers, hot keys, input ----
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);
BOOL WINAPI RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL WINAPI UnregisterHotKey(HWND window, int id);
void WINAPI keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, DWORD extraInfo);
// The key is down if the high bit is set, which makes the SHORT negative. GetKeyState instead
// reflects the messages the thread has already taken from its queue.
SHORT WINAPI GetAsyncKeyState(int virtualKey);
SHORT WINAPI GetKeyState(int virtualKey);

// ---- gdi: stock objects and icons; the rest of drawing is in Gdi.h ----
HGDIOBJ WINAPI GetStockObject(int object);
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL WINAPI DestroyIcon(HICON icon);
// A macro replaces the name wherever it appears later, so a member called LoadIcon is renamed as
// well in sources that include this header.
#define LoadIcon LoadIconW

// ---- power ----
void WINAPI SystemIdleTimerReset();

// ---- user: message boxes, formatting, system information ----
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// Has no WINAPI because a variable argument list needs the caller to clean up the stack. It takes
// no buffer size, so the caller must provide room for the longest possible result.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info);
// Callers set dwOSVersionInfoSize in the record before the call, which uses it to recognize the
// layout.
#define GetVersionEx GetVersionExW

#endif
