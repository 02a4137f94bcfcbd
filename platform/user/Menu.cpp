// Menu handles and their items. Items are found by position, or by command:
// the first item with that id in the menu or, depth first, in the sub-menus
// its items open, as the device's window manager searches them. A pop-up
// item's sub-menu belongs to it: destroying the menu, deleting the item or
// replacing it destroys the sub-menu too; RemoveMenu hands it back.
#include <algorithm>

#include "sim/Device.h"
#include "sim/Text.h"
#include "user/MenuState.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

// As a position this means the end of the menu, even in a call by command.
constexpr UINT kNoItem = 0xFFFFFFFFu;
// What the item calls are given and the stand-in models; bitmaps and
// owner-drawn items are not.
constexpr UINT kModelledItemFlags = MF_BYPOSITION | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP |
                                    MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_DEFAULT;

// Sets the error and hands the value back, so a failing path fits in one return. For a null
// pointer T must be spelled out, as nullptr alone would deduce its own type.
template <class T>
T Fail(DWORD error, T value) {
    SetLastError(error);
    return value;
}

// Where a search ended; a null item means nothing was found. The menu may be a sub-menu of the one
// searched. The item points into that menu's vector, so inserting or erasing there makes it stale.
struct Found {
    HMENU menu = nullptr;
    int position = -1;
    MenuItem* item = nullptr;
};

// Goes through a pop-up item's sub-menu before it compares the item's own id. If the first item
// opens a sub-menu holding 101 and the second item is 101 too, the one in the sub-menu is found.
Found FindByCommand(HMENU handle, UINT id, int depth) {
    MenuObject* menu = FindMenu(handle);
    // The depth limit ends the search when a menu contains itself, directly or through others.
    if (menu == nullptr || depth > 16) return {};
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.subMenu != nullptr) {
            Found inside = FindByCommand(item.subMenu, id, depth + 1);
            if (inside.item != nullptr) return inside;
        }
        // Separators are passed over, so a search for the id they happen to carry finds a real
        // item or none.
        if (item.id == id && !item.Separator()) return Found{handle, static_cast<int>(i), &item};
    }
    return {};
}

// By position only this menu is looked at; by command the sub-menus are too. Callers must
// therefore change and announce the menu in the result, not the one they passed in.
Found FindItem(HMENU handle, UINT item, UINT flags) {
    MenuObject* menu = FindMenu(handle);
    if (menu == nullptr) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return {};
        return Found{handle, static_cast<int>(item), &menu->items[item]};
    }
    return FindByCommand(handle, item, 0);
}

void DestroyTree(HMENU handle, int depth) {
    MenuTable& table = Menus();
    auto found = table.menus.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.menus.end() || depth > 16) return;
    // The sub-menu handles are copied and the menu erased before going down. The items are gone
    // once it is erased, and a menu met again through a cycle or a second parent is simply no
    // longer found.
    std::vector<HMENU> subMenus;
    for (const MenuItem& item : found->second.items)
        if (item.subMenu != nullptr) subMenus.push_back(item.subMenu);
    table.menus.erase(found);
    for (HMENU sub : subMenus) DestroyTree(sub, depth + 1);
}

// An item from the flags of AppendMenuW and its kin; false when the stand-in
// cannot make it (a bitmap, an owner-drawn item, a pop-up that is no menu).
bool MakeItem(const char* call, UINT flags, UINT_PTR idNewItem, LPCWSTR text, MenuItem* item) {
    // One unknown flag refuses the whole item, rather than making one that lacks what was asked
    // for.
    if (flags & ~kModelledItemFlags) {
        Dev().NoteUnmodelled(call, "flags " + Hex(flags & ~kModelledItemFlags, 8));
        return Fail(ERROR_INVALID_PARAMETER, false);
    }
    *item = MenuItem{};
    // The flags word mixes looks and state; here it is split into the two fields that the
    // MENUITEMINFOW calls read and write separately.
    item->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    item->type = flags & (MF_MENUBARBREAK | MF_MENUBREAK);
    // A separator returns early: any text or id passed with it is ignored.
    if (flags & MF_SEPARATOR) {
        item->type |= MFT_SEPARATOR;
        return true;
    }
    if (text != nullptr) item->text = text;
    // For a pop-up the id argument is the sub-menu's handle. The menu is marked as a pop-up here,
    // since it may come from CreateMenu, which makes it as a bar.
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNewItem);
        MenuObject* menu = FindMenu(sub);
        if (menu == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE, false);
        menu->popup = true;
        item->subMenu = sub;
    }
    // A pop-up item gets the low 32 bits of the handle as its id, so a search by command can find
    // it with that value.
    item->id = static_cast<UINT>(idNewItem);
    return true;
}

// The common way of AppendMenuW and InsertMenuW. The item is made first, so a bad flag or sub-menu
// is reported before a bad menu handle.
BOOL Insert(const char* call, HMENU handle, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    MenuItem item;
    if (!MakeItem(call, flags, idNewItem, text, &item)) return FALSE;
    HMENU into = handle;
    size_t at = 0;
    MenuObject* menu = FindMenu(handle);
    if (menu == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    if ((flags & MF_BYPOSITION) || position == kNoItem) {
        // A position past the end is brought back to it: 10 in a menu of three items inserts at 3,
        // as does kNoItem.
        at = std::min<size_t>(position, menu->items.size());
    } else {
        // By command the new item goes right before the one found, in the menu that holds it,
        // which may be a sub-menu.
        Found found = FindByCommand(handle, position, 0);
        if (found.item == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
        into = found.menu;
        at = static_cast<size_t>(found.position);
    }
    MenuObject* target = FindMenu(into);
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    MenuChanged(into);
    return TRUE;
}

// RemoveMenu and DeleteMenu differ only in destroySubMenu.
BOOL Take(HMENU handle, UINT position, UINT flags, bool destroySubMenu) {
    if (FindMenu(handle) == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    Found found = FindItem(handle, position, flags);
    if (found.item == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // Read before the erase, which destroys the item that found.item points to.
    HMENU sub = found.item->subMenu;
    MenuObject* menu = FindMenu(found.menu);
    menu->items.erase(menu->items.begin() + found.position);
    if (destroySubMenu && sub != nullptr) DestroyTree(sub, 0);
    MenuChanged(found.menu);
    return TRUE;
}

constexpr UINT kModelledInfoMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;

// The item a MENUITEMINFOW call names; null with the error set when the
// record, the menu or the item is not there.
MenuItem* ItemOfInfo(const char* call, HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFOW* info,
                     HMENU* holder) {
    // A larger record than ours is accepted, a smaller one is not, as its last fields would lie
    // outside the caller's memory.
    if (info == nullptr || info->cbSize < sizeof(MENUITEMINFOW)) return Fail<MenuItem*>(ERROR_INVALID_PARAMETER, nullptr);
    if (FindMenu(menu) == nullptr) return Fail<MenuItem*>(ERROR_INVALID_MENU_HANDLE, nullptr);
    Found found = FindItem(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (found.item == nullptr) return Fail<MenuItem*>(ERROR_INVALID_PARAMETER, nullptr);
    // Unknown mask bits are only noted; the caller still gets the fields that are modelled.
    if (info->fMask & ~kModelledInfoMask)
        Dev().NoteUnmodelled(call, "mask " + Hex(info->fMask & ~kModelledInfoMask, 8));
    *holder = found.menu;
    return found.item;
}

// Handles count up by 4 and a destroyed one is not handed out again, so an old handle does not
// come to name a newer menu. The owner recorded is what ReleaseMenusOf later looks for.
HMENU NewMenu(bool popup) {
    MenuTable& table = Menus();
    uintptr_t value = table.next;
    table.next += 4;
    MenuObject menu;
    menu.owner = Caller().id;
    menu.popup = popup;
    table.menus[value] = std::move(menu);
    return reinterpret_cast<HMENU>(value);
}

}  // namespace

// The table is made on first use, which may be a mere lookup through FindMenu.
MenuTable& Menus() {
    UserState& state = State();
    if (!state.menus) state.menus = std::make_shared<MenuTable>();
    return *state.menus;
}

MenuObject* FindMenu(HMENU handle) {
    MenuTable& table = Menus();
    auto found = table.menus.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.menus.end() ? nullptr : &found->second;
}

HMENU MakeMenu(bool popup) { return NewMenu(popup); }

// Works on the given device and not through Menus(), which would create a table just to find it
// empty. Menus are matched by owner alone, with no walk down the trees, and the number erased is
// returned.
int ReleaseMenusOf(Device& device, DWORD processId) {
    if (!device.user || !device.user->menus) return 0;
    return static_cast<int>(std::erase_if(device.user->menus->menus,
                                          [processId](const auto& entry) { return entry.second.owner == processId; }));
}

// Takes out the marks of the access keys: "&File" becomes "File", "A && B" becomes "A & B", and a
// lone "&" at the end stays, as no character follows it.
std::wstring WithoutPrefixes(const std::wstring& text) {
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        plain.push_back(text[i]);
    }
    return plain;
}

}  // namespace sim::user

using sim::MenuItem;
using sim::MenuObject;
using sim::user::FindMenu;

HMENU WINAPI CreateMenu() { return sim::user::MakeMenu(false); }

HMENU WINAPI CreatePopupMenu() { return sim::user::MakeMenu(true); }

BOOL WINAPI DestroyMenu(HMENU menu) {
    // Checked here because DestroyTree passes over unknown handles in silence.
    if (FindMenu(menu) == nullptr) return sim::user::Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    sim::user::DestroyTree(menu, 0);
    return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    // The largest position, by position, is cut back to the number of items, so the item lands at
    // the end whatever flags the caller gave.
    return sim::user::Insert("AppendMenuW", menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, idNewItem, text);
}

BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    return sim::user::Insert("InsertMenuW", menu, position, flags, idNewItem, text);
}

// Replaces the item whole. What the flags and text do not give, such as an earlier check mark or
// the item data, goes back to its default.
BOOL WINAPI ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    if (FindMenu(menu) == nullptr) return sim::user::Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    sim::user::Found found = sim::user::FindItem(menu, position, flags);
    if (found.item == nullptr) return sim::user::Fail(ERROR_INVALID_PARAMETER, FALSE);
    MenuItem item;
    if (!sim::user::MakeItem("ModifyMenuW", flags & ~MF_BYPOSITION, idNewItem, text, &item)) return FALSE;
    found = sim::user::FindItem(menu, position, flags);
    // Kept before the overwrite, or the old sub-menu's handle would be lost. Giving the same
    // sub-menu again, say to rename a pop-up, must not destroy it, hence the comparison below.
    HMENU old = found.item->subMenu;
    *found.item = item;
    if (old != nullptr && old != item.subMenu) sim::user::DestroyTree(old, 0);
    sim::user::MenuChanged(found.menu);
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) { return sim::user::Take(menu, position, flags, false); }

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) { return sim::user::Take(menu, position, flags, true); }

// The flags both say how to find the item and whether to check it. Returns the earlier check bit,
// so 0 means it was unchecked, and 0xFFFFFFFF that there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    sim::user::Found found = sim::user::FindItem(menu, item, flags);
    if (found.item == nullptr) return 0xFFFFFFFFu;
    DWORD previous = found.item->state & MF_CHECKED;
    if (flags & MF_CHECKED)
        found.item->state |= MFS_CHECKED;
    else
        found.item->state &= ~static_cast<UINT>(MFS_CHECKED);
    sim::user::MenuChanged(found.menu);
    return previous;
}

// Moves the bullet within a range, both ends included. With 10 to 12 and check 11, items 10 and 12
// lose their mark and 11 gets it. Sub-menus of the group are not entered.
BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    HMENU group = menu;
    if (!(flags & MF_BYPOSITION)) {
        // The group is the menu that holds the first item of the range.
        sim::user::Found found = sim::user::FindByCommand(menu, first, 0);
        if (found.item == nullptr) return FALSE;
        group = found.menu;
    }
    MenuObject* object = FindMenu(group);
    if (object == nullptr) return sim::user::Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    bool checked = false;
    for (size_t i = 0; i < object->items.size(); ++i) {
        MenuItem& item = object->items[i];
        UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
        // By command, pop-up items are left out: their id comes from a handle and could fall into
        // the range by chance.
        if (key < first || key > last || item.Separator() || ((flags & MF_BYPOSITION) == 0 && item.subMenu != nullptr))
            continue;
        if (key == check) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MFS_CHECKED;
            checked = true;
        } else {
            item.type &= ~static_cast<UINT>(MFT_RADIOCHECK);
            item.state &= ~static_cast<UINT>(MFS_CHECKED);
        }
    }
    sim::user::MenuChanged(group);
    // FALSE when check names no item in the range; the marks of the others have been cleared all
    // the same.
    return checked ? TRUE : FALSE;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    sim::user::Found found = sim::user::FindItem(menu, item, enable);
    if (found.item == nullptr) return static_cast<BOOL>(0xFFFFFFFFu);
    UINT previous = found.item->state & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared before the new ones are set, so MF_ENABLED, which is 0, enables a
    // grayed item. The return value holds the earlier bits, here MF_GRAYED.
    found.item->state = (found.item->state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    sim::user::MenuChanged(found.menu);
    return static_cast<BOOL>(previous);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    MenuObject* object = FindMenu(menu);
    if (object == nullptr) return sim::user::Fail<HMENU>(ERROR_INVALID_MENU_HANDLE, nullptr);
    // A position out of range gives null without setting an error, just as an item with no
    // sub-menu does.
    if (position < 0 || static_cast<size_t>(position) >= object->items.size()) return nullptr;
    return object->items[static_cast<size_t>(position)].subMenu;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    MenuObject* object = FindMenu(menu);
    if (object == nullptr) return sim::user::Fail(ERROR_INVALID_MENU_HANDLE, -1);
    return static_cast<int>(object->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    MenuObject* object = FindMenu(menu);
    if (object == nullptr || position < 0 || static_cast<size_t>(position) >= object->items.size()) return 0xFFFFFFFFu;
    const MenuItem& item = object->items[static_cast<size_t>(position)];
    // A pop-up has no command, so its stored id is not shown; the answer is the same as for a
    // missing item.
    if (item.subMenu != nullptr) return 0xFFFFFFFFu;
    return item.Separator() ? 0 : item.id;
}

BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPMENUITEMINFOW info) {
    HMENU holder = nullptr;
    const MenuItem* found = sim::user::ItemOfInfo("GetMenuItemInfoW", menu, position, byPosition, info, &holder);
    if (found == nullptr) return FALSE;
    const MenuItem& item = *found;
    if (info->fMask & MIIM_STATE) info->fState = item.state;
    if (info->fMask & MIIM_ID) info->wID = item.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item.subMenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = item.data;
    if (info->fMask & MIIM_CHECKMARKS) {
        // No check-mark bitmaps are stored, so the answer is always the default marks.
        info->hbmpChecked = nullptr;
        info->hbmpUnchecked = nullptr;
    }
    if (info->fMask & MIIM_TYPE) {
        info->fType = item.type;
        if (item.Separator()) {
            info->cch = 0;
        } else if (info->dwTypeData == nullptr || info->cch == 0) {
            // Asked for its length only.
            info->cch = static_cast<UINT>(item.text.size());
        } else {
            // On entry cch is the room in the buffer with its final null, on return the length
            // without it. "Open" with cch 3 gives "Op" and cch 2; asked for its length first it
            // gives 4, so the caller needs room for 5.
            size_t count = std::min<size_t>(item.text.size(), info->cch - 1);
            std::copy(item.text.begin(), item.text.begin() + static_cast<std::ptrdiff_t>(count), info->dwTypeData);
            info->dwTypeData[count] = 0;
            info->cch = static_cast<UINT>(count);
        }
    }
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
    sim::Device& device = sim::Dev();
    HMENU holder = nullptr;
    MenuItem* found = sim::user::ItemOfInfo("SetMenuItemInfoW", menu, position, byPosition, info, &holder);
    if (found == nullptr) return FALSE;
    // All refusals come before the first write to the item, so a failed call leaves it as it was.
    if ((info->fMask & MIIM_TYPE) && (info->fType & (MFT_BITMAP | MFT_OWNERDRAW))) {
        device.NoteUnmodelled("SetMenuItemInfoW", "type " + sim::Hex(info->fType, 8));
        return sim::user::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if ((info->fMask & MIIM_CHECKMARKS) && (info->hbmpChecked != nullptr || info->hbmpUnchecked != nullptr))
        device.NoteUnmodelled("SetMenuItemInfoW", "check-mark bitmaps");
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu != nullptr) {
        MenuObject* sub = FindMenu(info->hSubMenu);
        if (sub == nullptr) return sim::user::Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
        sub->popup = true;
    }
    MenuItem& item = *found;
    if (info->fMask & MIIM_TYPE) {
        // The type is replaced whole, so a radio mark stays only if the caller passes it again.
        // The text goes with the type: a null pointer empties it.
        item.type = info->fType;
        if (item.Separator())
            item.text.clear();
        else
            item.text = info->dwTypeData == nullptr ? std::wstring() : std::wstring(info->dwTypeData);
    }
    // Replaces the whole state rather than adding to it; a caller who wants to keep the check mark
    // must pass it again.
    if (info->fMask & MIIM_STATE) item.state = info->fState;
    if (info->fMask & MIIM_ID) item.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) item.subMenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA) item.data = info->dwItemData;
    // The holder, not the menu passed in, is the one that changed: by command the item may sit in
    // a sub-menu.
    sim::user::MenuChanged(holder);
    return TRUE;
}
