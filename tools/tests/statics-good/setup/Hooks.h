#ifndef HOOKS_H
#define HOOKS_H
// A macro body is no statement of this file: static int hidden
#define DECLARE_COUNTER(name) \
    static int name
int WINAPI Install(HWND parent, LPCWSTR folder);
template <class T> inline T Larger(T a, T b) { return a > b ? a : b; }
#endif
