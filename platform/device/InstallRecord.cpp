/*
 * Writes the record of an installed program as lines of text and reads it back, and gives the
 * paths where the record and the copy of the setup library are kept. RecordText and ParseRecord
 * must stay in step: both use the same first line and the same table of kind names. The items keep
 * their order through both.
 */
#include "device/InstallRecord.h"

#include <sstream>

#include "sim/Journal.h"
#include "sim/Text.h"

namespace sim::device {

namespace {

// Must match the first line of a record exactly; text that starts otherwise is refused before
// anything else is read.
constexpr const char* kMagic = "MORVIK-SIM-INSTALLED 1";

struct KindName {
    InstalledItem::Kind kind;
    const char* name;
};
// Used in both directions. A kind without an entry here would be left out of the text without an
// error.
constexpr KindName kKinds[] = {
    {InstalledItem::Kind::FolderMade, "folder-made"}, {InstalledItem::Kind::File, "file"},
    {InstalledItem::Kind::Shortcut, "shortcut"},      {InstalledItem::Kind::Key, "key"},
    {InstalledItem::Kind::Value, "value"},
};

}  // namespace

// Paths and value names are compared without regard to case, so "\Windows\A.dll" and
// "\windows\a.dll" are one item.
bool InstalledItem::operator==(const InstalledItem& other) const {
    return kind == other.kind && SameNoCase(path, other.path) && SameNoCase(value, other.value);
}

// An item already listed keeps its first place, and the order of items is the order in which they
// were made known.
void InstallRecord::Add(const InstalledItem& item) {
    for (const InstalledItem& listed : items)
        if (listed == item) return;
    items.push_back(item);
}

std::wstring RecordPath(const std::wstring& appName) { return std::wstring(kAppManagerFolder) + L"\\" + appName + L".dat"; }
std::wstring SetupLibraryCopy(const std::wstring& appName) {
    return std::wstring(kAppManagerFolder) + L"\\" + appName + L".dll";
}

std::string RecordText(const InstallRecord& record) {
    std::string text = std::string(kMagic) + "\n";
    text += "name = " + Narrow(record.name) + "\n";
    text += "folder = " + Narrow(record.folder) + "\n";
    // The setup line is written only when there is a library, so its absence reads back as an
    // empty name.
    if (!record.setupLibrary.empty()) text += "setup = " + Narrow(record.setupLibrary) + "\n";
    text += std::string("state = ") + (record.complete ? "installed" : "incomplete") + "\n";
    for (const InstalledItem& item : record.items)
        for (const KindName& kind : kKinds)
            if (kind.kind == item.kind)
                text += std::string(kind.name) + " " + Narrow(item.path) +
                        (item.kind == InstalledItem::Kind::Value ? "|" + Narrow(item.value) : "") + "\n";
    return text;
}

// The record is reset first and filled line by line, so after a false return it may be partly
// filled.
bool ParseRecord(const std::string& text, InstallRecord* record) {
    *record = InstallRecord();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        size_t equals = line.find(" = ");
        if (equals != std::string::npos) {
            std::string key = line.substr(0, equals), value = line.substr(equals + 3);
            if (key == "name") record->name = Widen(value);
            else if (key == "folder") record->folder = Widen(value);
            else if (key == "setup") record->setupLibrary = Widen(value);
            else if (key == "state") record->complete = value == "installed";
            else return false;
            continue;
        }
        // Only the first blank divides, so paths may hold blanks: "file \Program
        // Files\Morvik\a.exe" gives the kind "file" and the whole path after it.
        size_t blank = line.find(' ');
        if (blank == std::string::npos) return false;
        std::string kindName = line.substr(0, blank), rest = line.substr(blank + 1);
        InstalledItem item;
        bool known = false;
        for (const KindName& kind : kKinds)
            if (kindName == kind.name) {
                item.kind = kind.kind;
                known = true;
            }
        if (!known || rest.empty()) return false;
        // A value's line holds the key's path, a bar and the value's name; a name may be empty,
        // but the bar must be there.
        if (item.kind == InstalledItem::Kind::Value) {
            size_t bar = rest.rfind('|');
            if (bar == std::string::npos) return false;
            item.value = Widen(rest.substr(bar + 1));
            rest = rest.substr(0, bar);
        }
        item.path = Widen(rest);
        record->items.push_back(item);
    }
    // A record without a name or folder is refused, while one without a state line keeps the
    // default.
    return !record->name.empty() && !record->folder.empty();
}

}  // namespace sim::device
