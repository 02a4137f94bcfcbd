// Dial-up connections (RAS) and the connection manager of cellcore.dll.
//
// A connection is open from its dial until it is hung up: by a program
// (RasHangUp), by the person's remote side, or never. The connection manager
// maps a web address to a destination network (an address whose host name
// has a dot to the Internet, any other to the work network) and, asked for
// the Internet, dials the profile's "[radios] internet" entry at once unless
// that entry is already connected; with no such entry the request waits and
// nothing is dialled. A request holds as long as the process that made it
// runs; its handle is not a kernel handle, so keeping it is no leak.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comm/RadioState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {

// The usual values of S_OK, E_FAIL and E_INVALIDARG.
constexpr HRESULT kOk = 0;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);

// Comparing raw bytes is sound because a GUID's fields (4, 2, 2 and 8 bytes) leave no padding
// between them.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Tests for a file by reading it whole and dropping the content.
bool HasFile(Device& device, const std::wstring& path) {
    std::string content;
    return storage::ReadWholeFile(device, path, &content);
}

// The host part of "scheme://host[:port]/path", or of a bare "host/path".
std::wstring HostOf(const std::wstring& url) {
    size_t start = url.find(L"://");
    start = start == std::wstring::npos ? 0 : start + 3;
    // Searching from start keeps the colon of "http:" from ending the host; a port, path, query or
    // fragment does end it.
    size_t end = url.find_first_of(L":/?#", start);
    return url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

std::string HResultText(HRESULT result) { return Hex(static_cast<DWORD>(result), 8); }

}  // namespace

namespace comm {

// The two identifiers differ only in their last byte. ConnMgrMapURL hands them out, and
// ConnMgrEstablishConnection accepts no others.
const GUID kInternetNetwork = {0xC2E9A4B1, 0x7F31, 0x4D0E, {0x9A, 0x55, 0x3B, 0x1D, 0x2E, 0x8F, 0x6A, 0x01}};
const GUID kWorkNetwork = {0xC2E9A4B1, 0x7F31, 0x4D0E, {0x9A, 0x55, 0x3B, 0x1D, 0x2E, 0x8F, 0x6A, 0x02}};

std::string GuidText(const GUID& guid) {
    // The text takes 38 characters with its braces, 39 with the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// Opens a connection without looking for one already open to the same entry, so two calls give two
// connections. A caller that wants only one must look first, as ConnMgrEstablishConnection does.
uintptr_t Connect(Device& device, const std::wstring& entry, std::string_view actor) {
    RadioState& state = Radios(device);
    DialConnection connection;
    connection.handle = state.nextConnection;
    // Handles only grow, so within one state a closed connection's handle is not given to a later
    // one.
    state.nextConnection += 4;
    connection.entry = entry;
    state.connections.push_back(connection);
    device.LogAs(actor, "ras-connect", "entry=" + Quote(entry) + " connection=" + Hex(connection.handle, 8));
    return connection.handle;
}

}  // namespace comm

// ---- the person and a test ----

void Device::OpenConnection(const std::wstring& entry) { comm::Connect(*this, entry, "person"); }

// Closes the first connection whose entry matches, letter case aside. With several to the same
// entry the others stay open, and with no match nothing is journaled.
void Device::DropConnection(const std::wstring& entry) {
    auto& connections = comm::Radios(*this).connections;
    for (auto it = connections.begin(); it != connections.end(); ++it)
        if (SameNoCase(it->entry, entry)) {
            LogAs("person", "ras-drop", "entry=" + Quote(it->entry) + " connection=" + Hex(it->handle, 8));
            // The line above needs the entry, so the erase comes after it. The iterator is invalid
            // from here on, hence the return at once.
            connections.erase(it);
            return;
        }
}

std::vector<std::wstring> Device::Connections() const {
    std::vector<std::wstring> entries;
    for (const DialConnection& connection : comm::Radios(const_cast<Device&>(*this)).connections)
        entries.push_back(connection.entry);
    return entries;
}

// Requests of ended processes stay in the list but are not counted, so the number falls when an
// owner exits without any call to release them.
int Device::ConnectionRequests() const {
    int held = 0;
    for (const ConnectionRequest& request : comm::Radios(const_cast<Device&>(*this)).requests)
        if (Running(request.owner)) ++held;
    return held;
}

}  // namespace sim

using sim::Dev;

// The caller sets dwSize in the first record and the buffer's size in bytes. A buffer that is too
// small gets the needed size back, so the caller can enlarge it and call again.
DWORD WINAPI RasEnumConnections(LPRASCONN connections, LPDWORD bufferSize, LPDWORD count) {
    if (connections == nullptr || bufferSize == nullptr || count == nullptr) return ERROR_INVALID_PARAMETER;
    if (connections->dwSize != sizeof(RASCONN)) return ERROR_INVALID_SIZE;
    sim::Device& device = Dev();
    if (device.faults.Fire("RasEnumConnections", "*")) return ERROR_GEN_FAILURE;
    const auto& open = sim::comm::Radios(device).connections;
    DWORD needed = static_cast<DWORD>(open.size() * sizeof(RASCONN));
    // With two connections and room for one record, the caller gets twice the size of RASCONN, a
    // count of 0 and no records. With none open, needed is 0 and any size passes.
    if (*bufferSize < needed) {
        *bufferSize = needed;
        *count = 0;
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < open.size(); ++i) {
        RASCONN& record = connections[i];
        record.dwSize = sizeof(RASCONN);
        record.hrasconn = reinterpret_cast<HRASCONN>(open[i].handle);
        // A longer entry name is cut, which leaves room for the terminator written after it.
        size_t length = std::min<size_t>(open[i].entry.size(), RAS_MaxEntryName);
        for (size_t c = 0; c < length; ++c) record.szEntryName[c] = open[i].entry[c];
        record.szEntryName[length] = 0;
    }
    *bufferSize = needed;
    *count = static_cast<DWORD>(open.size());
    return ERROR_SUCCESS;
}

// Closes a connection by its handle, whichever process opened it. Each outcome writes one
// "ras-hang-up" line with its result.
DWORD WINAPI RasHangUp(HRASCONN connection) {
    sim::Device& device = Dev();
    auto& open = sim::comm::Radios(device).connections;
    uintptr_t value = reinterpret_cast<uintptr_t>(connection);
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->handle != value) continue;
        // Built before the erase, since the entry's name is gone after it.
        std::string fields = "entry=" + sim::Quote(it->entry) + " connection=" + sim::Hex(value, 8);
        // An injected fault leaves the connection in the list, so it still shows in
        // RasEnumConnections and can be hung up later.
        if (device.faults.Fire("RasHangUp", it->entry)) {
            device.Log("ras-hang-up", fields + " result=" + std::to_string(ERROR_GEN_FAILURE));
            return ERROR_GEN_FAILURE;
        }
        open.erase(it);
        device.Log("ras-hang-up", fields + " result=0");
        return ERROR_SUCCESS;
    }
    // Also the answer to a second hang-up of the same connection, as the first one took it off the
    // list.
    device.Log("ras-hang-up", "connection=" + sim::Hex(value, 8) + " result=" + std::to_string(ERROR_INVALID_HANDLE));
    return ERROR_INVALID_HANDLE;
}

HRESULT WINAPI ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index) {
    if (url == nullptr || network == nullptr) return sim::kInvalidArgument;
    sim::Device& device = Dev();
    if (!sim::HasFile(device, L"\\Windows\\cellcore.dll")) {
        device.NoteUnmodelled("ConnMgrMapURL", "no cellcore.dll: a program importing it would not start");
        return sim::kFail;
    }
    if (device.faults.Fire("ConnMgrMapURL", std::wstring_view(url))) return sim::kFail;
    std::wstring host = sim::HostOf(url);
    if (host.empty()) return sim::kInvalidArgument;
    *network = host.find(L'.') != std::wstring::npos ? sim::comm::kInternetNetwork : sim::comm::kWorkNetwork;
    if (index != nullptr) *index = 0;
    return sim::kOk;
}

// Records a request and, for the Internet, may dial. The result tells whether the request was
// accepted, not whether a connection is open.
HRESULT WINAPI ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
    sim::Device& device = Dev();
    if (info == nullptr || connection == nullptr) return sim::kInvalidArgument;
    if (!sim::HasFile(device, L"\\Windows\\cellcore.dll")) {
        device.NoteUnmodelled("ConnMgrEstablishConnection", "no cellcore.dll: a program importing it would not start");
        return sim::kFail;
    }
    *connection = nullptr;
    // Options the model does not follow are noted here and below, but do not fail the request: it
    // goes on as if they were not set.
    if (info->dwParams & ~static_cast<DWORD>(CONNMGR_PARAM_GUIDDESTNET))
        device.NoteUnmodelled("ConnMgrEstablishConnection", "params " + sim::Hex(info->dwParams, 8));
    if (info->dwFlags != 0) device.NoteUnmodelled("ConnMgrEstablishConnection", "flags " + sim::Hex(info->dwFlags, 8));
    if (info->bExclusive || info->bDisabled)
        device.NoteUnmodelled("ConnMgrEstablishConnection", "exclusive or disabled requests");
    if (info->hWnd != nullptr) device.NoteUnmodelled("ConnMgrEstablishConnection", "status messages");

    sim::RadioState& state = sim::comm::Radios(device);
    std::string fields = "network=" + sim::comm::GuidText(info->guidDestNet) +
                         " priority=" + sim::Hex(info->dwPriority, 8);
    bool internet = sim::SameGuid(info->guidDestNet, sim::comm::kInternetNetwork);
    bool known = internet || sim::SameGuid(info->guidDestNet, sim::comm::kWorkNetwork);
    HRESULT result = sim::kOk;
    // The request's form is checked before the fault, so a malformed request gets the
    // invalid-argument result and does not reach the fault check.
    if (info->cbSize != sizeof(CONNMGR_CONNECTIONINFO) || (info->dwParams & CONNMGR_PARAM_GUIDDESTNET) == 0 || !known)
        result = sim::kInvalidArgument;
    else if (device.faults.Fire("ConnMgrEstablishConnection", sim::comm::GuidText(info->guidDestNet)))
        result = sim::kFail;
    // A refused request is journaled but not recorded; *connection stays null and no handle is
    // used up.
    if (result != sim::kOk) {
        device.Log("connmgr-request", fields + " result=" + sim::HResultText(result));
        return result;
    }
    sim::ConnectionRequest request;
    request.handle = state.nextRequest;
    state.nextRequest += 4;
    // The calling process owns the request; ConnectionRequests counts it only while that process
    // runs.
    request.owner = sim::Caller().id;
    request.network = info->guidDestNet;
    state.requests.push_back(request);
    *connection = reinterpret_cast<HANDLE>(request.handle);
    device.Log("connmgr-request", fields + " handle=" + sim::Hex(request.handle, 8) + " result=" +
                                      sim::HResultText(result));
    // A work network request, or an Internet one without a profile entry, ends here: accepted and
    // held, with nothing dialled.
    if (!internet || state.internetEntry.empty()) return result;
    // A connection to the entry already open, whoever dialled it, serves this request too, so a
    // second request does not dial again.
    for (const sim::DialConnection& open : state.connections)
        if (sim::SameNoCase(open.entry, state.internetEntry)) return result;
    // Journaled as the device's act, not the program's. The connection keeps no link to the
    // request, so the end of the requesting process does not close it here.
    sim::comm::Connect(device, state.internetEntry, "device");
    return result;
}
