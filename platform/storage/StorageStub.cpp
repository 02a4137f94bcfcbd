// Placeholder hooks until the storage subsystem lands.
#include "sim/Device.h"
#include "storage/StorageState.h"

namespace sim::storage {
void Boot(Device& device) { device.storage = std::make_unique<StorageState>(); }
void OnProcessEnd(Device&, Process&, LeakReport&) {}
void InsertCard(Device&, const std::wstring&) {}
void RemoveCard(Device&, const std::wstring&) {}
}  // namespace sim::storage
