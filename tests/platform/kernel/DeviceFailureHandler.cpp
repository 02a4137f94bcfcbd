// In the test binary, a thread that the device had to stop (a busy loop that
// would never let the clock move) fails the running test, whatever the test
// itself checks.
#include <gtest/gtest.h>

#include "sim/Device.h"

namespace {

const bool installed = [] {
    sim::Device::SetFailureHandler(
        [](const std::string& line) { ADD_FAILURE() << "the device stopped a thread: " << line; });
    return true;
}();

}  // namespace
