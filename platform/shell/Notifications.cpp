// Notifications: the shell shows them in the title bar until the program that
// added them removes them; they outlive the program. The stand-in draws none
// of them; it journals each add and remove and keeps the list for tests.
#include <algorithm>
#include <cstdio>

#include "device/Drivers.h"
#include "gdi/GdiState.h"
#include "shell/ShellServices.h"
#include "shell/ShellState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

// Keeps one list of notifications per device, in a services object hung on the device's shell
// state, and lets programs change it through the two SHNotification calls. Both calls reach the
// list through this accessor, which creates the shell state and then the services on first use, so
// no caller has to set them up. An entry is identified by its CLSID and id together: adding an
// existing pair overwrites it, and removing looks for the same pair. The lookups in the shell
// namespace read that same list.
ShellServices& Services(Device& device) {
    if (!device.shell) device.shell = std::make_unique<ShellState>();
    if (!device.shell->services) device.shell->services = std::make_shared<ShellServices>();
    return *device.shell->services;
}

namespace shell {

namespace {

// Flags outside this mask do not fail an add: they are reported as unmodelled and still stored
// with the entry.
constexpr DWORD kKnownFlags = SHNF_STRAIGHTTOTRAY | SHNF_CRITICAL | SHNF_FORCEMESSAGE | SHNF_DISPLAYON | SHNF_SILENT |
                              SHNF_HASMENU | SHNF_TITLETIME | SHNF_SPINNERS | SHNF_ALERTONUPDATE;

bool SameClsid(const CLSID& a, const CLSID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::equal(a.Data4, a.Data4 + 8, b.Data4);
}

// Both parts of the key must match, so two programs may use the same id under different CLSIDs.
// Returns end() when nothing matches, which callers must test before dereferencing.
std::vector<Notification>::iterator Find(std::vector<Notification>& list, const CLSID& clsid, DWORD id) {
    return std::find_if(list.begin(), list.end(),
                        [&](const Notification& shown) { return shown.id == id && SameClsid(shown.clsid, clsid); });
}

}  // namespace

std::string ClsidText(const CLSID& clsid) {
    // The text takes 38 characters, 32 hex digits plus four hyphens and two braces, and a
    // terminating null, so 40 is enough.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
    return text;
}

const std::vector<Notification>& Notifications(Device& device) { return Services(device).notifications; }

// The pointer leads into the vector itself, so it holds only until the next add or remove.
const Notification* FindNotification(Device& device, const CLSID& clsid, DWORD id) {
    std::vector<Notification>& list = Services(device).notifications;
    auto found = Find(list, clsid, id);
    return found == list.end() ? nullptr : &*found;
}

// The notification list is left alone here, even for entries whose owner is the ending process.
void ServicesOnProcessEnd(Device& device, Process& process, LeakReport& leaks) {
    device::DriversOnProcessEnd(device, process);
    gdi::OnProcessEnd(device, process, leaks);
}

}  // namespace shell
}  // namespace sim

LRESULT WINAPI SHNotificationAdd(SHNOTIFICATIONDATA* data) {
    sim::Device& device = sim::Dev();
    // The null test must come first, and the size must match exactly before any other field is
    // relied on.
    if (data == nullptr || data->cbStruct != sizeof(SHNOTIFICATIONDATA)) return ERROR_INVALID_PARAMETER;
    if (data->npPriority != SHNP_INFORM && data->npPriority != SHNP_ICONIC) return ERROR_INVALID_PARAMETER;
    if (data->grfFlags & ~sim::shell::kKnownFlags)
        device.NoteUnmodelled("SHNotificationAdd", "flags " + sim::Hex(data->grfFlags & ~sim::shell::kKnownFlags, 8));
    // An injected failure returns before the list is touched, so a failed add leaves an earlier
    // entry with the same key as it was.
    if (device.faults.Fire("SHNotificationAdd", sim::shell::ClsidText(data->clsid))) return ERROR_OUTOFMEMORY;
    sim::Notification shown;
    shown.clsid = data->clsid;
    shown.id = data->dwID;
    shown.priority = static_cast<DWORD>(data->npPriority);
    shown.durationSeconds = data->csDuration;
    shown.flags = data->grfFlags;
    shown.icon = data->hicon;
    shown.sink = data->hwndSink;
    shown.title = sim::WideOf(data->pszTitle);
    shown.html = sim::WideOf(data->pszHTML);
    shown.lParam = data->lParam;
    shown.owner = sim::Caller().id;
    std::vector<sim::Notification>& list = sim::Services(device).notifications;
    auto existing = sim::shell::Find(list, shown.clsid, shown.id);
    // Taken before the list changes, because push_back may invalidate the iterator and the log
    // line still needs the answer. With ids 1 and 2 listed under one CLSID, adding 1 again
    // overwrites the first slot and the size stays 2, while adding 3 appends.
    bool replaced = existing != list.end();
    if (replaced)
        *existing = shown;
    else
        list.push_back(shown);
    device.Log("notification-add",
               "id=" + std::to_string(shown.id) + " priority=" + sim::Hex(shown.priority, 8) +
                   " duration=" + std::to_string(shown.durationSeconds) + " flags=" + sim::Hex(shown.flags, 8) +
                   " clsid=" + sim::shell::ClsidText(shown.clsid) + " title=" + sim::Quote(shown.title) +
                   " html=" + sim::Quote(shown.html) + " icon=" + (shown.icon != nullptr ? "yes" : "no") +
                   (replaced ? " replaced=yes" : ""));
    return ERROR_SUCCESS;
}

LRESULT WINAPI SHNotificationRemove(const CLSID* clsid, DWORD id) {
    sim::Device& device = sim::Dev();
    if (clsid == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<sim::Notification>& list = sim::Services(device).notifications;
    auto found = sim::shell::Find(list, *clsid, id);
    // Saved before erase, which invalidates the iterator. A removal that finds nothing is still
    // logged, with found=no, and returns ERROR_INVALID_PARAMETER, so removing the same entry twice
    // fails the second time.
    bool shown = found != list.end();
    if (shown) list.erase(found);
    device.Log("notification-remove", "clsid=" + sim::shell::ClsidText(*clsid) + " id=" + std::to_string(id) +
                                          " found=" + (shown ? "yes" : "no"));
    return shown ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}
