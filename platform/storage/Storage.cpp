// The storage subsystem's set-up and its small shared pieces: the record of
// what the host file system cannot hold (attributes, device times), text
// forms of times, attributes and sizes, and the boot that lays the profile's
// files, cards and registry.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kernel/Image.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace sim::storage {

namespace {
namespace fs = std::filesystem;

// Strips blanks, tabs and carriage returns at both ends, so lines that end in CRLF read like the
// rest. A text of nothing else comes back empty.
std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string RecordsFile(const Device& device) { return device.folder + "/attributes.txt"; }
std::string RegistryFile(const Device& device) { return device.folder + "/registry.txt"; }

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end; January and February belong to
    // the year before. 1970-01-01 becomes year 1969: era 4, year of era 369, day of year 306, day
    // of era 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
    // Undoes the steps above. Day 0 gives era 4 and day of era 135080, hence year of era 369 and
    // day of year 306. There mp is 10, which is January, and the last line adds back the year that
    // counting from March took off, giving 1970-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

// 1970-01-01 in FILETIME units, which are 100 ns counted from 1601; it links the day arithmetic
// above with file times.
constexpr int64_t kUnixEpochFileTime = 116444736000000000ll;

struct AttributeName {
    const char* name;
    DWORD bit;
};
// Read in both directions, so what AttributeNames writes ParseAttributeNames can read. The order
// here is the order in the text. A bit without an entry is left out of the text and so does not
// survive a save and load.
constexpr AttributeName kAttributeNames[] = {
    {"readonly", FILE_ATTRIBUTE_READONLY}, {"hidden", FILE_ATTRIBUTE_HIDDEN},
    {"system", FILE_ATTRIBUTE_SYSTEM},     {"archive", FILE_ATTRIBUTE_ARCHIVE},
    {"temporary", FILE_ATTRIBUTE_TEMPORARY}, {"inrom", FILE_ATTRIBUTE_INROM},
    {"rommodule", FILE_ATTRIBUTE_ROMMODULE},
};
}  // namespace

StorageState& State(Device& device) {
    // Creates the state on first use. Boot replaces the object, so references into it must not be
    // kept across a boot.
    if (!device.storage) device.storage = std::make_unique<StorageState>();
    return *device.storage;
}

// ---- text forms ----

std::string FormatFileTime(uint64_t fileTime) {
    int64_t units = static_cast<int64_t>(fileTime) - kUnixEpochFileTime;
    // Both divisions round down for times before 1970 as well, which keeps the time of day from
    // going negative. One unit before 1970 gives ms -1, day -1 and 86399999 ms in the day, printed
    // as 1969-12-31 23:59:59.999.
    int64_t ms = units >= 0 ? units / 10000 : -((-units + 9999) / 10000);
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t inDay = ms - days * 86400000;
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, &year, &month, &day);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld.%03lld", static_cast<long long>(year),
                  month, day, static_cast<long long>(inDay / 3600000), static_cast<long long>(inDay / 60000 % 60),
                  static_cast<long long>(inDay / 1000 % 60), static_cast<long long>(inDay % 1000));
    return buffer;
}

bool ParseFileTime(const std::string& text, uint64_t* fileTime) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    // Six fields are enough, as the milliseconds may be missing and then stay 0. The fraction is
    // read as a whole number of milliseconds, which suits the three digits that FormatFileTime
    // writes.
    int fields = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second, &ms);
    if (fields < 6 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t total = ((days * 24 + hour) * 60 + minute) * 60 + second;
    *fileTime = static_cast<uint64_t>(kUnixEpochFileTime + (total * 1000 + ms) * 10000);
    return true;
}

std::string AttributeNames(DWORD attributes) {
    std::string out;
    for (const auto& entry : kAttributeNames)
        if (attributes & entry.bit) out += (out.empty() ? "" : ",") + std::string(entry.name);
    return out.empty() ? "normal" : out;
}

bool ParseAttributeNames(const std::string& text, DWORD* attributes) {
    DWORD bits = 0;
    std::string word;
    std::istringstream in(text);
    // Words may be parted by commas, blanks or both, in any letter case: "Hidden, readonly" sets
    // two bits. "normal" adds no bit, and an empty text gives 0 with success. One unknown word
    // fails the whole text and leaves the output as it was.
    while (std::getline(in, word, ',')) {
        std::istringstream words(word);
        std::string name;
        while (words >> name) {
            name = Lower(name);
            if (name == "normal") continue;
            bool known = false;
            for (const auto& entry : kAttributeNames)
                if (name == entry.name) {
                    bits |= entry.bit;
                    known = true;
                }
            if (!known) return false;
        }
    }
    *attributes = bits;
    return true;
}

bool ParseSize(const std::string& text, uint64_t* bytes) {
    std::string value = Trim(text);
    if (value.empty()) return false;
    uint64_t factor = 1;
    // Setting bit 0x20 makes a capital letter small and leaves digits alone, as they have it
    // already. 64M becomes 64 * 1048576 = 67108864. A unit without a number fails, and so does "64
    // M", since the blank left once the unit is cut is no digit.
    char last = static_cast<char>(value.back() | 0x20);
    if (last == 'k' || last == 'm' || last == 'g') {
        factor = last == 'k' ? 1024ull : last == 'm' ? 1024ull * 1024 : 1024ull * 1024 * 1024;
        value.pop_back();
    }
    if (value.empty()) return false;
    uint64_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    *bytes = number * factor;
    return true;
}

void AppendUtf16(std::vector<uint8_t>& bytes, std::wstring_view text) {
    for (wchar_t c : text) {
        // Keeps the low 16 bits, since wchar_t is wider than a UTF-16 unit on some hosts, and
        // writes the low byte first: U+20AC becomes AC 20.
        uint32_t unit = static_cast<uint32_t>(c) & 0xFFFFu;
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

std::wstring FromUtf16(const uint8_t* bytes, size_t size) {
    std::wstring out;
    for (size_t i = 0; i + 1 < size; i += 2)
        out += static_cast<wchar_t>(bytes[i] | (static_cast<unsigned>(bytes[i + 1]) << 8));
    return out;
}

// ---- records ----

FileRecord& RecordOf(Device& device, const std::wstring& canonicalPath) {
    // Adds an empty record when there is none, so a call here already makes a line for
    // SaveRecords; FindRecord is the lookup that adds nothing.
    FileRecord& record = State(device).records[PathKey(canonicalPath)];
    record.path = canonicalPath;
    return record;
}

const FileRecord* FindRecord(const Device& device, const std::wstring& canonicalPath) {
    if (!device.storage) return nullptr;
    auto found = device.storage->records.find(PathKey(canonicalPath));
    return found == device.storage->records.end() ? nullptr : &found->second;
}

DWORD AttributesOf(const Device& device, const ResolvedPath& path) {
    const FileRecord* record = FindRecord(device, path.DevicePath());
    DWORD attributes = 0;
    if (path.directory) {
        attributes = FILE_ATTRIBUTE_DIRECTORY;
        if (record && record->explicitAttributes) attributes |= record->attributes;
        // A single part means a folder directly under the root. That of a card in the device gets
        // the temporary attribute, by which Windows CE programs tell a storage card from an
        // ordinary folder.
        if (path.parts.size() == 1 && device.storage) {
            for (const Store& store : device.storage->stores)
                if (store.card && store.present && SameNoCase(store.name, path.parts[0]))
                    attributes |= FILE_ATTRIBUTE_TEMPORARY;
        }
        return attributes;
    }
    // A file without explicit attributes counts as archive. One whose attributes were set to none
    // is a different case and yields FILE_ATTRIBUTE_NORMAL.
    if (record && record->explicitAttributes) attributes = record->attributes;
    else attributes = FILE_ATTRIBUTE_ARCHIVE;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void SaveRecords(Device& device) {
    std::ofstream out(RecordsFile(device), std::ios::binary | std::ios::trunc);
    out << "# What the device knows of its files beyond the host's: attributes and times (UTC).\n"
           "# attributes | created | last written | device path   ('-': the default)\n";
    // The dash and "normal" differ: the first means no attributes were set, the second that they
    // were set to none. A time of 0 counts as unset. LoadRecords takes all that follows the third
    // bar as the path, so the path must stay last.
    for (const auto& [key, record] : State(device).records) {
        out << (record.explicitAttributes ? AttributeNames(record.attributes) : "-") << " | "
            << (record.created ? FormatFileTime(record.created) : "-") << " | "
            << (record.written ? FormatFileTime(record.written) : "-") << " | " << Narrow(record.path) << "\n";
    }
}

void LoadRecords(Device& device) {
    std::ifstream in(RecordsFile(device), std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::string fields[4];
        size_t position = 0;
        bool complete = true;
        for (int i = 0; i < 3; ++i) {
            size_t bar = trimmed.find('|', position);
            if (bar == std::string::npos) {
                complete = false;
                break;
            }
            fields[i] = Trim(trimmed.substr(position, bar - position));
            position = bar + 1;
        }
        fields[3] = Trim(trimmed.substr(std::min(position, trimmed.size())));
        FileRecord record;
        bool good = complete && !fields[3].empty();
        if (good && fields[0] != "-") {
            good = ParseAttributeNames(fields[0], &record.attributes);
            record.explicitAttributes = true;
        }
        if (good && fields[1] != "-") good = ParseFileTime(fields[1], &record.created);
        if (good && fields[2] != "-") good = ParseFileTime(fields[2], &record.written);
        // A bad line is reported and skipped, and the rest still load. number counts blank and
        // comment lines too, so it is the line's place in the file. If a path occurs twice, the
        // later line replaces the earlier record.
        if (!good) {
            device.LogAs("device", "storage-error", "file=\"attributes.txt\" line=" + std::to_string(number) +
                                                        " text=" + Quote(trimmed));
            continue;
        }
        record.path = Canonical(Widen(fields[3]));
        State(device).records[PathKey(record.path)] = record;
    }
}

void SaveRegistry(Device& device) {
    std::ofstream out(RegistryFile(device), std::ios::binary | std::ios::trunc);
    out << State(device).registry.Text();
}

// ---- stores ----

Store* FindCard(Device& device, std::wstring_view name) {
    // Finds a card whether or not it is in the device, unlike StoreOf. The pointer leads into the
    // stores vector, so it must not be kept when a store is added.
    for (Store& store : State(device).stores)
        if (store.card && SameNoCase(store.name, name)) return &store;
    return nullptr;
}

Store* StoreOf(Device& device, const std::wstring& canonicalPath) {
    StorageState& state = State(device);
    // A card that is out does not match, so its path falls to the main store. That store must stay
    // at index 0, where ReadStores puts it.
    for (Store& store : state.stores)
        if (store.card && store.present && IsInside(canonicalPath, L"\\" + store.name)) return &store;
    return state.stores.empty() ? nullptr : &state.stores[0];
}

namespace {
uint64_t BytesIn(const fs::path& folder, const std::vector<std::string>& skip) {
    uint64_t total = 0;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        std::string name = entry.path().filename().string();
        bool skipped = false;
        // The skip list holds for the top level only, since the recursion passes an empty one: a
        // folder deeper down that shares a card's name is still counted.
        for (const auto& s : skip) skipped = skipped || s == name;
        if (skipped) continue;
        if (entry.is_directory(failure)) total += BytesIn(entry.path(), {});
        else if (entry.is_regular_file(failure)) total += entry.file_size(failure);
    }
    return total;
}
}  // namespace

namespace {
// Bytes of the files on a store, counted exactly.
uint64_t CountUsedBytes(Device& device, const Store& store) {
    if (store.card) {
        ResolvedPath folder = Resolve(device, L"\\" + store.name);
        return folder.exists ? BytesIn(folder.host, {}) : 0;
    }
    // The cards' folders lie inside the host's root folder, so the main store has to leave them
    // out or their files would count against both. The names come from the resolved paths because
    // BytesIn compares them with the host's spelling.
    std::vector<std::string> cards;
    for (const Store& other : State(device).stores)
        if (other.card && other.present) {
            ResolvedPath folder = Resolve(device, L"\\" + other.name);
            if (folder.exists) cards.push_back(fs::path(folder.host).filename().string());
        }
    return BytesIn(fs::path(device.folder) / "root", cards);
}

uint64_t UsedBytes(Device& device, const Store& store) {
    uint64_t changes = State(device).changes;
    // The folders are walked again only when the change counter has moved. Code that changes files
    // must therefore call NoteFilesChanged, or the free space stays at the old figure.
    if (store.usedCountedAt != changes) {
        store.usedBytes = CountUsedBytes(device, store);
        store.usedCountedAt = changes;
    }
    return store.usedBytes;
}
}  // namespace

void NoteFilesChanged(Device& device) { ++State(device).changes; }

uint64_t FreeBytes(Device& device, const Store& store) {
    // store.freeBytes is the room for files in total, not what is left, so the files present are
    // taken off it. The test comes first because the unsigned difference would wrap to a huge
    // number when more is used than allowed.
    uint64_t used = UsedBytes(device, store);
    return used >= store.freeBytes ? 0 : store.freeBytes - used;
}

bool SetFreeBytes(Device& device, std::wstring_view devicePath, uint64_t bytes) {
    Store* store = StoreOf(device, Canonical(devicePath));
    if (store == nullptr) return false;
    // Adds what is used now, so that FreeBytes gives the wanted figure: with 3 MB of files and 10
    // MB asked for, the field becomes 13 MB and FreeBytes answers 10 MB.
    store->freeBytes = UsedBytes(device, *store) + bytes;
    return true;
}

// ---- cards ----

namespace {
std::string StashOf(const Device& device, const std::wstring& name) {
    return device.folder + "/removed-cards/" + Narrow(name);
}

// Moves a card's folder between the root and the stash beside it, where its
// files wait while the card is out of the device.
void MountCard(Device& device, Store& card, bool journal) {
    NoteFilesChanged(device);
    ResolvedPath folder = Resolve(device, L"\\" + card.name);
    std::error_code failure;
    std::string stash = StashOf(device, card.name);
    // A folder already in the root is left as it is. Otherwise the stashed one is moved back with
    // its files or, for a card without a stash, an empty one is made.
    if (!folder.exists) {
        if (fs::is_directory(stash, failure)) fs::rename(stash, folder.host, failure);
        else fs::create_directories(folder.host, failure);
    }
    card.present = true;
    if (journal)
        device.LogAs("device", "card-mount", "path=" + Quote(L"\\" + card.name) + " total=" +
                                                 std::to_string(card.totalBytes) +
                                                 " free=" + std::to_string(FreeBytes(device, card)));
}

void UnmountCard(Device& device, Store& card, bool journal) {
    NoteFilesChanged(device);
    ResolvedPath folder = Resolve(device, L"\\" + card.name);
    std::error_code failure;
    int openFiles = 0;
    // Files open on the card are marked gone rather than closed, since programs still hold their
    // handles. A file marked by an earlier removal is not counted again.
    for (OpenFile* file : State(device).open->files)
        if (!file->gone && IsInside(file->path, L"\\" + card.name)) {
            file->gone = true;
            ++openFiles;
        }
    // The old stash is cleared because a rename onto a folder with files in it fails. This must
    // depend on the root folder being there: for a card already out, the stash holds its files and
    // has to be kept.
    if (folder.exists) {
        std::string stash = StashOf(device, card.name);
        fs::create_directories(fs::path(stash).parent_path(), failure);
        fs::remove_all(stash, failure);
        fs::rename(folder.host, stash, failure);
    }
    card.present = false;
    if (journal)
        device.LogAs("device", "card-unmount",
                     "path=" + Quote(L"\\" + card.name) + " open-files=" + std::to_string(openFiles));
}

void ReadStores(Device& device) {
    StorageState& state = State(device);
    state.stores.clear();
    Store main;
    uint64_t value = 0;
    // A size that does not parse gives the defaults, 64 MB in total and half of the total as room
    // for files. The main store is added before the cards, as StoreOf relies on that.
    main.totalBytes = ParseSize(device.profile.Get("storage", "store_total"), &value) ? value : 64ull << 20;
    main.freeBytes = ParseSize(device.profile.Get("storage", "store_free"), &value) ? value : main.totalBytes / 2;
    state.stores.push_back(main);
    // "card = Storage Card, total=8G, free=4G, present=yes": one line per card.
    for (const std::string& line : device.profile.Lines("storage")) {
        size_t equals = line.find('=');
        if (equals == std::string::npos || Lower(Trim(line.substr(0, equals))) != "card") continue;
        std::istringstream fields(line.substr(equals + 1));
        std::string field;
        Store card;
        card.card = true;
        card.totalBytes = 1ull << 30;
        bool freeGiven = false, good = std::getline(fields, field, ',') && !Trim(field).empty();
        if (good) card.name = Widen(Trim(field));
        // Stops at the first bad field, and the whole card is then dropped. total and free need a
        // valid size, an unknown key is an error, and present counts as yes unless it says no.
        // Without a free field the room equals the total.
        while (good && std::getline(fields, field, ',')) {
            size_t inner = field.find('=');
            std::string key = Lower(Trim(field.substr(0, inner))), text = inner == std::string::npos ? "" : Trim(field.substr(inner + 1));
            if (key == "total") good = ParseSize(text, &card.totalBytes);
            else if (key == "free") good = freeGiven = ParseSize(text, &card.freeBytes);
            else if (key == "present") card.present = Lower(text) != "no";
            else good = false;
        }
        if (!good) {
            device.LogAs("device", "storage-error", "section=storage text=" + Quote(Trim(line)));
            continue;
        }
        if (!freeGiven) card.freeBytes = card.totalBytes;
        state.stores.push_back(card);
    }
}

// One line of the profile's [files] section.
bool LayFile(Device& device, const std::string& line, std::string* problem) {
    std::string trimmed = Trim(line);
    // The prefix is 11 characters with its blank. Such a line sets attributes on a path and writes
    // no file.
    bool attributesLine = Lower(trimmed.substr(0, 11)) == "attributes ";
    if (attributesLine) trimmed = Trim(trimmed.substr(11));
    // Splits at the first equals sign, so the content may hold more of them but the path may not.
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
        *problem = "expected path = content";
        return false;
    }
    std::wstring path = Canonical(Widen(Trim(trimmed.substr(0, equals))));
    std::string value = Trim(trimmed.substr(equals + 1));
    if (path == L"\\") {
        *problem = "no path";
        return false;
    }
    if (attributesLine) {
        DWORD attributes = 0;
        if (!ParseAttributeNames(value, &attributes)) {
            *problem = "unknown attribute";
            return false;
        }
        FileRecord& record = RecordOf(device, Resolve(device, path).DevicePath());
        record.attributes = attributes;
        record.explicitAttributes = true;
        return true;
    }
    size_t colon = value.find(':');
    std::string kind = Lower(Trim(value.substr(0, colon)));
    std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    std::string content;
    if (kind == "directory") {
        if (!MakeFolders(device, path)) {
            *problem = "cannot make the folder";
            return false;
        }
        return true;
    } else if (kind == "program") {
        content = ProgramImageText(Widen(Trim(rest)));
    } else if (kind == "library") {
        content = LibraryImageText(Widen(Trim(rest)));
    } else if (kind == "text") {
        // One blank after the colon is dropped and further ones belong to the content. Blanks at
        // the end of the line are already gone, cut by Trim.
        content = rest.size() && rest[0] == ' ' ? rest.substr(1) : rest;
    } else if (kind == "utf16") {
        std::vector<uint8_t> bytes = {0xFF, 0xFE};
        AppendUtf16(bytes, Widen(rest.size() && rest[0] == ' ' ? rest.substr(1) : rest));
        content.assign(bytes.begin(), bytes.end());
    } else if (kind == "hex") {
        std::istringstream bytes(rest);
        std::string byte;
        // "41, 42" gives the two bytes AB. Empty items are passed over, so a closing comma is
        // accepted; an item that is not all hex or exceeds 255 fails the line before the file is
        // written.
        while (std::getline(bytes, byte, ',')) {
            byte = Trim(byte);
            if (byte.empty()) continue;
            char* end = nullptr;
            unsigned long number = std::strtoul(byte.c_str(), &end, 16);
            if (*end != 0 || number > 255) {
                *problem = "bad hex byte";
                return false;
            }
            content += static_cast<char>(number);
        }
    } else if (kind == "copy") {
        fs::path source = Trim(rest);
        // A relative source is taken from the folder that holds the profile, not from the working
        // folder.
        if (source.is_relative()) source = fs::path(device.profile.path).parent_path() / source;
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            *problem = "cannot read " + source.string();
            return false;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        content = buffer.str();
    } else {
        *problem = "unknown content kind " + kind;
        return false;
    }
    if (!WriteWholeFile(device, path, content)) {
        *problem = "cannot write";
        return false;
    }
    return true;
}
}  // namespace

void Boot(Device& device) {
    // Starts from an empty state, dropping what an earlier boot held in memory. The stores are
    // read next because the layout and the card loop below both go through them.
    device.storage = std::make_unique<StorageState>();
    StorageState& state = *device.storage;
    ReadStores(device);
    std::error_code failure;
    bool fresh = !fs::exists(RegistryFile(device), failure) && !fs::exists(RecordsFile(device), failure);
    // A device folder without the storage's files has never been booted: lay it out.
    if (fresh) {
        // Folders are made for all cards, also those that start outside the device, so the profile
        // can lay files on them; UnmountCard then moves such a folder to the stash.
        for (Store& store : state.stores)
            if (store.card) fs::create_directories(Resolve(device, L"\\" + store.name).host, failure);
        int number = 0;
        for (const std::string& line : device.profile.Lines("files")) {
            ++number;
            std::string trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
            std::string problem;
            if (!LayFile(device, line, &problem))
                device.LogAs("device", "storage-error", "section=files text=" + Quote(trimmed) +
                                                            " problem=" + Quote(problem));
        }
        std::vector<std::string> problems;
        state.registry.Parse(device.profile.Lines("registry"), &problems);
        for (const auto& problem : problems)
            device.LogAs("device", "storage-error", "section=registry problem=" + Quote(problem));
        // Saved even when some lines failed. These two files end the first boot: while either
        // exists, the profile's files and registry are not laid again.
        SaveRecords(device);
        SaveRegistry(device);
    } else {
        LoadRecords(device);
        std::ifstream in(RegistryFile(device), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        std::vector<std::string> problems;
        state.registry.Parse(lines, &problems);
        for (const auto& problem : problems)
            device.LogAs("device", "storage-error", "file=\"registry.txt\" problem=" + Quote(problem));
    }
    // Cards: at a first boot as the profile says; later a card stays in or out
    // as it was when the device went down.
    for (Store& store : state.stores) {
        if (!store.card) continue;
        bool in = store.present;
        if (!fresh) {
            // The folder tells where the card was: in the root means in, in the stash means out.
            // With neither, as for a card newly added to the profile, the profile's setting holds.
            if (Resolve(device, L"\\" + store.name).exists) in = true;
            else if (fs::is_directory(StashOf(device, store.name), failure)) in = false;
        }
        if (in) MountCard(device, store, true);
        else UnmountCard(device, store, false);
    }
}

void OnProcessEnd(Device& device, Process& process, LeakReport&) {
    // The kernel counts the handles; name the storage ones that were left open.
    for (auto& [value, entry] : process.handles) {
        // Works on the handle table, so it must run before the table is emptied. Handles of other
        // types get no line here, and nothing is closed. A deleted key still gives its full path,
        // which MarkDeleted stored as its name.
        if (auto* file = dynamic_cast<OpenFile*>(entry.object.get()))
            device.LogAs(process.label, "left-open", "file=" + Quote(file->path));
        else if (auto* find = dynamic_cast<FindSearch*>(entry.object.get()))
            device.LogAs(process.label, "left-open", "find=" + Quote(find->pattern));
        else if (auto* key = dynamic_cast<KeyHandle*>(entry.object.get()))
            device.LogAs(process.label, "left-open", "key=" + Quote(key->key->Path()));
    }
}

void InsertCard(Device& device, const std::wstring& name, uint64_t totalBytes) {
    Store* card = FindCard(device, name);
    if (card == nullptr) {
        Store added;
        added.name = name;
        added.card = true;
        added.present = false;
        added.totalBytes = added.freeBytes = 1ull << 30;
        // Adding may move the vector's storage, so the pointer is taken afterwards. present was
        // set to false above so that the test below lets the new card through to MountCard.
        State(device).stores.push_back(added);
        card = &State(device).stores.back();
    }
    // A card already in is left alone, sizes included. With totalBytes 0 the card keeps the sizes
    // it had; another figure sets both its total and its room for files.
    if (card->present) return;
    // Another card under the same name: its files are what the folder holds.
    if (totalBytes != 0) card->totalBytes = card->freeBytes = totalBytes;
    MountCard(device, *card, true);
}

void RemoveCard(Device& device, const std::wstring& name) {
    Store* card = FindCard(device, name);
    // For an unknown or absent card nothing happens and nothing is journaled. The Store stays in
    // the list after a removal, so InsertCard can bring the card back with its sizes.
    if (card == nullptr || !card->present) return;
    UnmountCard(device, *card, true);
}

}  // namespace sim::storage
