// LoadMenuW: a menu template from the program's resources, as the resource
// compilers write it. A MENU template begins with two zero words; each item
// is its flags (MF_POPUP for one that opens a sub-menu, MF_END on the last of
// its level), a command id unless it is a pop-up, and its text; a pop-up's
// items follow it. A separator is an item with neither id nor text. A MENUEX
// template (version 1) gives each item a type, a state and a 32-bit id, a
// byte of flags (0x01 pop-up, 0x80 last), the text aligned to 32 bits, and
// for a pop-up a help id before its items.
//
// The menu loaded is a menu bar's (CreateMenu) whose pop-ups are pop-up menus.
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/ProgramResources.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/MenuState.h"

namespace sim::user {

namespace {

constexpr int kDeepestMenu = 16;

class TemplateReader {
public:
    explicit TemplateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool Word(uint16_t* value) {
        if (offset_ + 2 > bytes_.size()) return Broken("the template ends inside an item");
        *value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
        offset_ += 2;
        return true;
    }
    bool Dword(uint32_t* value) {
        uint16_t low = 0, high = 0;
        if (!Word(&low) || !Word(&high)) return false;
        *value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
        return true;
    }
    bool Text(std::wstring* text) {
        text->clear();
        for (;;) {
            uint16_t unit = 0;
            if (!Word(&unit)) return false;
            if (unit == 0) return true;
            text->push_back(static_cast<wchar_t>(unit));
        }
    }
    bool AtEnd() const { return offset_ >= bytes_.size(); }
    void AlignToDword() { offset_ = (offset_ + 3) & ~static_cast<size_t>(3); }
    void Skip(size_t bytes) { offset_ += bytes; }
    bool Broken(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    const std::string& Error() const { return error_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t offset_ = 0;
    std::string error_;
};

// Appends the items of one level to `menu`, sub-menus made as they come.
bool ReadItems(TemplateReader& reader, HMENU menu, bool extended, int depth) {
    if (depth > kDeepestMenu) return reader.Broken("the menu nests too deeply");
    for (;;) {
        MenuItem item;
        uint16_t flags = 0;
        bool popup = false, last = false;
        if (extended) {
            uint32_t type = 0, state = 0, id = 0;
            uint16_t resInfo = 0;
            if (!reader.Dword(&type) || !reader.Dword(&state) || !reader.Dword(&id) || !reader.Word(&resInfo) ||
                !reader.Text(&item.text))
                return false;
            reader.AlignToDword();
            item.type = type;
            item.state = state;
            item.id = id;
            popup = (resInfo & 0x01) != 0;
            last = (resInfo & 0x80) != 0;
            if (popup) {
                uint32_t helpId = 0;
                if (!reader.Dword(&helpId)) return false;
            }
        } else {
            if (!reader.Word(&flags)) return false;
            popup = (flags & MF_POPUP) != 0;
            last = (flags & MF_END) != 0;
            uint16_t id = 0;
            if (!popup && !reader.Word(&id)) return false;
            if (!reader.Text(&item.text)) return false;
            item.id = id;
            item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK);
            if ((flags & MF_SEPARATOR) || (!popup && id == 0 && item.text.empty())) item.type |= MFT_SEPARATOR;
        }
        if (popup) {
            HMENU sub = MakeMenu(true);
            item.subMenu = sub;
            item.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(sub));
            FindMenu(menu)->items.push_back(item);
            if (!ReadItems(reader, sub, extended, depth + 1)) return false;
        } else {
            FindMenu(menu)->items.push_back(item);
        }
        if (last) return true;
    }
}

std::string NameText(LPCWSTR name) {
    return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<uintptr_t>(name)) : Quote(std::wstring(name));
}

}  // namespace

}  // namespace sim::user

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    sim::Device& device = sim::Dev();
    DWORD error = 0;
    const std::vector<sim::gdi::Resource>* resources = sim::gdi::ModuleResources(device, instance, "LoadMenuW", &error);
    if (resources == nullptr) {
        SetLastError(error);
        return nullptr;
    }
    sim::gdi::ResourceName wanted =
        IS_INTRESOURCE(name) ? sim::gdi::ResourceName::Id(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)))
                             : sim::gdi::ResourceName::Text(name);
    const sim::gdi::Resource* resource = sim::gdi::FindResourceIn(*resources, sim::gdi::kResourceMenu, wanted);
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    sim::user::TemplateReader reader(resource->data);
    uint16_t version = 0, headerBytes = 0;
    HMENU menu = sim::user::MakeMenu(false);
    bool read = reader.Word(&version) && reader.Word(&headerBytes);
    if (read && version > 1) read = reader.Broken("unknown template version");
    if (read) {
        reader.Skip(headerBytes);
        read = reader.AtEnd() || sim::user::ReadItems(reader, menu, version == 1, 0);
    }
    if (!read) {
        DestroyMenu(menu);
        device.LogAs("device", "resource-error",
                     "process=" + device.ActorLabel() + " menu=" + sim::user::NameText(name) +
                         " reason=" + sim::Quote(reader.Error()));
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return menu;
}
