// Keeps the product library non-empty while the product folders fill up, and
// proves on every build that the platform header compiles as device code.
#include "MorvikPlatform.h"
