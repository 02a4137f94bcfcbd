// A header may hold a mutable global too.
#ifndef HEADER_H
#define HEADER_H
#define MAKE_STATIC(name) static int name
extern int g_declaredElsewhere;
inline int Twice(int x) { static int memo; return memo = x * 2; }  // FOUND
#endif
