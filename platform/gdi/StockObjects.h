// The system's objects: the stock brushes, pens and font, the one-pixel
// monochrome bitmap every memory DC starts with, and a brush per system
// colour. Their handles are fixed values; deleting one does nothing.
#pragma once

#include <cstdint>

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::gdi {

struct GdiState;

constexpr uintptr_t kStockBase = 0x00F00000;
constexpr uintptr_t kDefaultBitmap = 0x00F00040;
constexpr uintptr_t kSysColorBrushBase = 0x00F00100;

inline HGDIOBJ StockHandle(int object) { return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<uintptr_t>(object)); }

// Puts the system's objects into a fresh state (with the scheme's colours).
void AddStockObjects(Device& device, GdiState& state);

}  // namespace sim::gdi
