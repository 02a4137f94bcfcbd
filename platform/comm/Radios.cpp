// The radios read from the profile, the libraries behind them, and the radio
// device list of the shell's radio library ossvcs.dll.
//
// ossvcs.dll exports three functions by ordinal only:
//   276 (RadioRecord** list, DWORD flags): a fresh list of the device's radios,
//       null when there are none; flags must be 0. Returns S_OK.
//   273 (RadioRecord* record, DWORD state, DWORD save): switches the radio of
//       a record from a list not yet given back to state 0 or 1; save 1 also
//       keeps it as the state for the next boot.
//   280 (RadioRecord* head): gives a list back.
// A list the program changes in memory changes nothing: only 273 switches.
#include <sstream>

#include "comm/RadioState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {

// Turns the profile's [radios] text into a RadioState and serves it to programs through the
// exported functions and to tests through the Device methods. They reach that state through
// comm::Radios, which builds it anew once the boot count has moved on, so a reference to it must
// not be kept across a boot. A radio list is a snapshot that the state owns: RadioList makes it,
// RadioChange finds its radio through it, and RadioListFree destroys it.
constexpr HRESULT kOk = 0;
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kPointer = static_cast<HRESULT>(0x80004003u);

// Strips blanks and tabs at both ends only: "  a b " has start 2 and end 4, which gives "a b".
// Text of nothing but blanks returns early, since substr would throw on a start of npos.
std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// Accepts exactly two characters, so "d3" gives 3 while "D5" and "D10" fail. On failure *state
// keeps its old value.
bool ParseState(const std::string& text, int* state) {
    if (text.size() != 2 || (text[0] != 'D' && text[0] != 'd') || text[1] < '0' || text[1] > '4') return false;
    *state = text[1] - '0';
    return true;
}

// "[radios] adapters = TNETWLN1:D4, ...": the adapters the power manager knows.
void ReadAdapters(Device& device, RadioState& state) {
    std::stringstream list(device.profile.Get("radios", "adapters"));
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trim(item);
        // An empty item, as between two commas, is skipped without a journal line.
        if (item.empty()) continue;
        PowerDevice adapter;
        // The last colon splits the item, so a name may hold colons itself: "A:B:D2" is adapter
        // "A:B" in state 2.
        size_t colon = item.rfind(':');
        adapter.name = Widen(Trim(item.substr(0, colon)));
        // The npos test must come first. Without a colon, colon + 1 wraps to 0 and the whole item
        // would be parsed as the state, so a bare "D4" would pass as an adapter of that name.
        if (colon == std::string::npos || adapter.name.empty() || !ParseState(Trim(item.substr(colon + 1)), &adapter.state)) {
            device.LogAs("device", "radios-error", "adapters=" + Quote(item));
            continue;
        }
        state.adapters.push_back(adapter);
    }
}

struct RadioTypeName {
    const char* name;
    DWORD type;
};
const RadioTypeName kRadioTypes[] = {{"wlan", 1}, {"phone", 2}, {"bluetooth", 3}};

// "radio<n> = <type> <on|off> <name>", up to the first number missing.
void ReadRadios(Device& device, RadioState& state) {
    // Numbers must run on from 0: with radio0, radio1 and radio3 the last is not read. A malformed
    // entry is journaled and skipped but does not end the loop.
    for (int index = 0;; ++index) {
        std::string key = "radio" + std::to_string(index);
        if (!device.profile.Has("radios", key)) break;
        std::string text = device.profile.Get("radios", key);
        std::stringstream words(text);
        std::string type, power;
        words >> type >> power;
        std::string name;
        // The rest of the line is the name, so it may contain spaces: "phone on My Phone" names
        // "My Phone".
        std::getline(words, name);
        name = Trim(name);
        RadioDevice radio;
        // Needed because radio.type already holds a valid default, which alone would not show that
        // the word matched nothing. The match is case-sensitive.
        bool typeKnown = false;
        for (const RadioTypeName& known : kRadioTypes)
            if (type == known.name) {
                radio.type = known.type;
                typeKnown = true;
            }
        if (!typeKnown || (power != "on" && power != "off") || name.empty()) {
            device.LogAs("device", "radios-error", key + "=" + Quote(text));
            continue;
        }
        radio.name = Widen(name);
        // Both states start from the profile; comm::Radios may then replace them with what was
        // kept before the boot.
        radio.state = radio.savedState = power == "on" ? 1 : 0;
        state.radios.push_back(radio);
    }
}

template <class Function>
FARPROC Export(Function* function) {
    // Drops the signature, so whoever calls through the result must cast it back to the function's
    // real type first.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Declared ahead because RegisterRadioLibraries takes their addresses before they are defined.
HRESULT WINAPI RadioList(RadioRecord** list, DWORD flags);
HRESULT WINAPI RadioChange(RadioRecord* record, DWORD newState, DWORD save);
HRESULT WINAPI RadioListFree(RadioRecord* head);

// The connection manager's two calls live in Connections.cpp.
void RegisterRadioLibraries() {
    LibraryImage ossvcs;
    ossvcs.name = L"ossvcs";
    ossvcs.exports = {
        {"", 276, Export(&RadioList)},
        {"", 273, Export(&RadioChange)},
        {"", 280, Export(&RadioListFree)},
    };
    Device::RegisterLibrary(ossvcs);

    LibraryImage cellcore;
    cellcore.name = L"cellcore";
    cellcore.exports = {
        {"ConnMgrMapURL", 128, Export(&ConnMgrMapURL)},
        {"ConnMgrEstablishConnection", 120, Export(&ConnMgrEstablishConnection)},
    };
    Device::RegisterLibrary(cellcore);
}

// The libraries are linked in with the functions that programs call directly,
// so they are known before any program looks for them.
[[maybe_unused]] const bool kLibrariesRegistered = (RegisterRadioLibraries(), true);

// Compares addresses only and never reads through record, so a null, foreign or given-back pointer
// can be passed and matches no held record. index may be null if the position is not wanted.
HeldRadioList* HeldListOf(RadioState& state, const RadioRecord* record, size_t* index) {
    for (auto& list : state.lists)
        for (size_t i = 0; i < list->count; ++i)
            if (&list->records[i] == record) {
                if (index != nullptr) *index = i;
                return list.get();
            }
    return nullptr;
}

// Returns the first match, ignoring case. The pointer goes into the vector and is good only until
// the vector changes or a boot replaces the state.
RadioDevice* RadioNamed(RadioState& state, std::wstring_view name) {
    for (RadioDevice& radio : state.radios)
        if (SameNoCase(radio.name, name)) return &radio;
    return nullptr;
}

PowerDevice* AdapterNamed(RadioState& state, std::wstring_view name) {
    for (PowerDevice& adapter : state.adapters)
        if (SameNoCase(adapter.name, name)) return &adapter;
    return nullptr;
}

HRESULT WINAPI RadioList(RadioRecord** list, DWORD flags) {
    Device& device = Dev();
    // The order matters to callers: once list is known to be non-null it is cleared, so every
    // later failure leaves the program with a null list.
    if (list == nullptr) return kPointer;
    *list = nullptr;
    if (flags != 0) {
        device.NoteUnmodelled("ossvcs.dll#276", "flags " + Hex(flags, 8));
        return kInvalidArgument;
    }
    if (device.faults.Fire("ossvcs.dll#276", "*")) return static_cast<HRESULT>(0x80004005u);
    RadioState& state = comm::Radios(device);
    if (state.radios.empty()) return kOk;
    auto held = std::make_unique<HeldRadioList>();
    held->owner = Caller().id;
    held->count = state.radios.size();
    // All names are copied before any c_str() is taken below, because a growing vector may move
    // its strings and leave the records pointing at old memory.
    for (const RadioDevice& radio : state.radios) held->names.push_back(radio.name);
    held->records = std::make_unique<RadioRecord[]>(held->count);
    for (size_t i = 0; i < held->count; ++i) {
        const RadioDevice& radio = state.radios[i];
        // Both name fields share one string. Each record links to its neighbour in the array: with
        // three radios 0 leads to 1, 1 to 2, and 2 to null.
        held->records[i] = RadioRecord{held->names[i].c_str(), held->names[i].c_str(), radio.state,
                                       radio.savedState, radio.type,
                                       i + 1 < held->count ? &held->records[i + 1] : nullptr};
    }
    *list = &held->records[0];
    // Only the owning pointer moves, so the record addresses just handed out stay the same, even
    // when the vector of lists grows later.
    state.lists.push_back(std::move(held));
    return kOk;
}

HRESULT WINAPI RadioChange(RadioRecord* record, DWORD newState, DWORD save) {
    Device& device = Dev();
    RadioState& state = comm::Radios(device);
    size_t index = 0;
    HeldRadioList* held = HeldListOf(state, record, &index);
    // A refused call is journaled too. Both numbers are unsigned, so testing for more than 1
    // leaves just 0 and 1.
    if (held == nullptr || newState > 1 || save > 1) {
        // A host address differs from run to run and never reaches the journal.
        device.Log("radio-set", std::string("record=") + (record == nullptr ? "0x0" : "pointer") + " state=" +
                                    std::to_string(newState) + " save=" + std::to_string(save) + " result=" +
                                    Hex(static_cast<DWORD>(kInvalidArgument), 8));
        return kInvalidArgument;
    }
    // The name comes from the held copy and not from record->name, which the program may have
    // overwritten.
    RadioDevice* radio = RadioNamed(state, held->names[index]);
    if (radio == nullptr) return kInvalidArgument;
    DWORD was = radio->state;
    radio->state = newState;
    // With save 0 the switch lasts until the next boot: a radio saved as 1 and switched to 0 comes
    // back as 1.
    if (save == 1) radio->savedState = newState;
    // Only the record in this list follows the switch; other lists still held keep the state they
    // were made with.
    held->records[index].state = newState;
    device.Log("radio-set", "name=" + Quote(radio->name) + " type=" + std::to_string(radio->type) + " state=" +
                                std::to_string(newState) + " was=" + std::to_string(was) + " save=" +
                                std::to_string(save) + " result=" + Hex(0, 8));
    return kOk;
}

// Only the first record's address gives a list back; a pointer to a later record is refused.
// records[0] exists in each held list because RadioList never stores an empty one. Erasing frees
// the names and records together, so the program's pointers into the list end here.
HRESULT WINAPI RadioListFree(RadioRecord* head) {
    RadioState& state = comm::Radios(Dev());
    for (auto it = state.lists.begin(); it != state.lists.end(); ++it)
        if (&(*it)->records[0] == head) {
            state.lists.erase(it);
            return kOk;
        }
    return kInvalidArgument;
}

}  // namespace

namespace comm {

// Rebuilds when there is no state yet or it belongs to an earlier boot. The new state starts
// without lists, connections or requests, so records handed out before the boot no longer match.
RadioState& Radios(Device& device) {
    if (!device.radios || device.radios->bootCount != device.bootCount) {
        auto state = std::make_shared<RadioState>();
        state->bootCount = device.bootCount;
        // What a radio was kept as survives a restart of the same device.
        std::vector<RadioDevice> kept;
        // Copied before device.radios is replaced below, which may free the old state.
        if (device.radios) kept = device.radios->radios;
        ReadAdapters(device, *state);
        ReadRadios(device, *state);
        // The saved state overrides the profile: a radio listed as "on" but saved as 0 starts this
        // boot at 0. Names must match exactly here, case included.
        for (RadioDevice& radio : state->radios)
            for (const RadioDevice& old : kept)
                if (old.name == radio.name) radio.state = radio.savedState = old.savedState;
        state->internetEntry = Widen(Trim(device.profile.Get("radios", "internet")));
        device.radios = std::move(state);
    }
    return *device.radios;
}

// Does no range check; callers keep to 0 to 4 or test first.
std::string StateName(int state) { return "D" + std::to_string(state); }

}  // namespace comm

// ---- what the person and a test do ----

void Device::SetAdapterPower(const std::wstring& adapter, int state) {
    RadioState& radios = comm::Radios(*this);
    PowerDevice* known = AdapterNamed(radios, adapter);
    // A negative state takes the adapter away. The journal line is written even if the adapter was
    // not there.
    if (state < 0) {
        // The pointer's distance from the start of the array is its index, so the third adapter is
        // erased at begin() + 2.
        if (known != nullptr)
            radios.adapters.erase(radios.adapters.begin() + (known - radios.adapters.data()));
        LogAs("device", "adapter-set", "adapter=" + Quote(adapter) + " state=none");
        return;
    }
    if (state > 4) state = 4;
    // An unknown adapter is added, which is how one removed earlier comes back.
    if (known == nullptr) {
        radios.adapters.push_back(PowerDevice{adapter, state});
    } else {
        known->state = state;
    }
    LogAs("device", "adapter-set", "adapter=" + Quote(adapter) + " state=" + comm::StateName(state));
}

// Gives -1 for an unknown adapter. The const_cast is there because the first use after a boot
// builds the state, even from a query.
int Device::AdapterPower(const std::wstring& adapter) const {
    PowerDevice* known = AdapterNamed(comm::Radios(const_cast<Device&>(*this)), adapter);
    return known == nullptr ? -1 : known->state;
}

// Changes the current state only; the saved one stays and returns at the next boot. Any nonzero
// state counts as 1, and an unknown radio is ignored without a journal line.
void Device::SetRadioDeviceState(const std::wstring& radio, DWORD state) {
    RadioDevice* known = RadioNamed(comm::Radios(*this), radio);
    if (known == nullptr) return;
    known->state = state != 0 ? 1 : 0;
    LogAs("device", "radio-state", "name=" + Quote(known->name) + " state=" + std::to_string(known->state));
}

int Device::RadioDeviceState(const std::wstring& radio) const {
    RadioDevice* known = RadioNamed(comm::Radios(const_cast<Device&>(*this)), radio);
    return known == nullptr ? -1 : static_cast<int>(known->state);
}

// Counts lists handed out in this boot and not yet given back.
int Device::HeldRadioLists() const { return static_cast<int>(comm::Radios(const_cast<Device&>(*this)).lists.size()); }

}  // namespace sim
