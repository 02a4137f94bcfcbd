// The user subsystem's share of the device: windows, classes, queues, hot keys, input.
#pragma once

namespace sim {

struct UserState {
    virtual ~UserState() = default;
};

struct ThreadUserState {
    virtual ~ThreadUserState() = default;
};

}  // namespace sim
