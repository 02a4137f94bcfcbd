/* The product's version, in one place: the version resource of each program
 * and the banner of the splash window and the about box take it from here.
 *
 * Like ResourceIds.h it holds nothing but #define lines, so that the device's
 * resource compiler, windres and a C or C++03 compiler can all read it.
 */
#ifndef MORVIK_VERSION_H
#define MORVIK_VERSION_H

#define MORVIK_VERSION_MAJOR    1
#define MORVIK_VERSION_MINOR    0
/* The same numbers as text, as a person reads them. */
#define MORVIK_VERSION_TEXT     "1.0"
#define MORVIK_COPYRIGHT_YEAR   "2026"

#endif
