// Stock objects: fixed handles that belong to the system and are never freed.
#include "sim/Device.h"

HGDIOBJ WINAPI GetStockObject(int object) {
    if (object < WHITE_BRUSH || object > SYSTEM_FONT) {
        sim::Dev().NoteUnmodelled("GetStockObject", std::to_string(object));
        return nullptr;
    }
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x00F00000 + object));
}
