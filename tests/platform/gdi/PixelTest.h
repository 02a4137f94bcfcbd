// Pixel tests: a picture compared with a committed expected image in
// tests/platform/gdi/images/. On a difference the test fails naming the first
// differing pixel and writes the actual picture and a difference picture
// (differing pixels red over a faded copy of the expected one) beside the
// test's temporary files. MORVIK_UPDATE_IMAGES=1 rewrites the expected images
// instead, after an intended change of the drawing (look at each one before
// committing it).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gdi/Surface.h"

::testing::AssertionResult MatchesPicture(const sim::gdi::Surface& actual, const std::string& name);
