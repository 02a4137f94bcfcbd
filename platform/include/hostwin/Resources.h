// A program's resources as the host build sees them: finding one in a
// module's file by type and name and reaching its bytes. Plain C++03:
// product code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_RESOURCES_H
#define HOSTWIN_RESOURCES_H

#include "WinTypes.h"
#include "WinConstants.h"

DECLARE_HANDLE(HRSRC);
typedef HANDLE HGLOBAL;

// Resource types are numbers passed as names.
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// The bytes stay where the loader put them for as long as the module is
// loaded: LoadResource and LockResource hand out the same memory every time,
// and nothing needs to be freed.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
#define FindResource FindResourceW

#endif
