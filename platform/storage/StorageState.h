// The storage subsystem's share of the device: open files, the registry.
#pragma once

namespace sim {

struct StorageState {
    virtual ~StorageState() = default;
};

}  // namespace sim
