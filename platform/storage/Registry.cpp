// The registry tree and its text form, shared by the registry file in the
// device folder and the profile's [registry] section (format in README.md).
#include <cstdio>
#include <sstream>

#include "sim/Journal.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace sim::storage {

namespace {
// Dropping the carriage return lets files with CRLF line ends parse like those with LF.
std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    return std::string(text.substr(begin, end - begin));
}

// No parent is set here; Path and WriteKey recognise a root by its null parent.
std::shared_ptr<RegKey> MakeRoot(const wchar_t* name) {
    auto key = std::make_shared<RegKey>();
    key->name = name;
    return key;
}

// Text that stands on one line of UTF-8 and reads back unit for unit: no
// control characters, surrogates only in pairs.
bool Printable(std::wstring_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t unit = static_cast<uint32_t>(units[i]);
        // A low surrogate met here has no partner, because the step at the end of the pair branch
        // skips the second half of a valid pair.
        if (unit < 0x20 || (unit >= 0xDC00 && unit < 0xE000)) return false;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // A high surrogate as the last unit gets 0 as its partner and so fails the range test.
            uint32_t next = i + 1 < units.size() ? static_cast<uint32_t>(units[i + 1]) : 0;
            if (next < 0xDC00 || next >= 0xE000) return false;
            ++i;
        }
    }
    return true;
}

// The units of a REG_SZ-like value when its bytes are exactly text plus one
// terminator and the text can stand on one line; otherwise false.
bool PlainText(const std::vector<uint8_t>& data, std::wstring* text) {
    // Odd or empty data cannot be whole UTF-16 units with a terminator; DataText then writes it as
    // hex, which keeps the bytes as they are.
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    std::wstring units = FromUtf16(data.data(), data.size());
    if (units.back() != 0) return false;
    units.pop_back();
    // This also refuses a null inside the text, so bytes 61 00 00 00 pass as "a", but a second
    // terminator sends the value to hex.
    if (!Printable(units)) return false;
    *text = units;
    return true;
}

// Expects each string with its terminator, then one more null. The units a,0,b,0,0 give "a" and
// "b"; a single null gives an empty list. On false the list may be partly filled and must not be
// used.
bool PlainList(const std::vector<uint8_t>& data, std::vector<std::wstring>* list) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    std::wstring units = FromUtf16(data.data(), data.size());
    if (units.back() != 0) return false;
    units.pop_back();
    std::wstring current;
    for (wchar_t c : units) {
        uint32_t unit = static_cast<uint32_t>(c);
        if (unit == 0) {
            if (current.empty()) return false;  // an empty string would end the list
            list->push_back(current);
            current.clear();
            continue;
        }
        // In a list the reader ends an item at the next quote, so an item holding one would be cut
        // short. A single string may hold quotes, as its reader looks for the last one.
        if (unit == L'"') return false;
        current += c;
    }
    // Text left over means that the last string lacked its own terminator, as in a,0.
    if (!current.empty()) return false;
    for (const auto& item : *list)
        if (!Printable(item)) return false;
    return true;
}

// Bytes 1 and 42 become "01,2a"; empty data becomes an empty string, which ParseHexBytes reads
// back as no bytes.
std::string HexBytes(const std::vector<uint8_t>& data) {
    std::string out;
    char buffer[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", data[i]);
        out += (i ? "," : "") + std::string(buffer);
    }
    return out;
}

// Appends to data and may leave some bytes there on failure; Parse then drops the whole value.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>* data) {
    std::istringstream in(text);
    std::string byte;
    while (std::getline(in, byte, ',')) {
        byte = Trim(byte);
        // Blank entries are passed over, so empty text and a trailing comma are both accepted.
        if (byte.empty()) continue;
        // Refuses "100" rather than cutting it down to its low byte.
        if (byte.size() > 2) return false;
        char* end = nullptr;
        unsigned long number = std::strtoul(byte.c_str(), &end, 16);
        if (*end != 0) return false;
        data->push_back(static_cast<uint8_t>(number));
    }
    return true;
}

// Parses what follows '=' on a value line.
bool ParseData(const std::string& text, DWORD* type, std::vector<uint8_t>* data) {
    auto starts = [&text](const char* prefix) { return text.rfind(prefix, 0) == 0; };
    // Takes everything from the first quote to the last, so quotes within the text need no
    // escaping: `sz:"a"b"` gives a"b. A lone quote, or anything but blanks after the last one,
    // fails.
    auto quoted = [&text](size_t from, std::wstring* out) {
        size_t open = text.find('"', from), close = text.rfind('"');
        if (open == std::string::npos || close == open) return false;
        if (!Trim(text.substr(close + 1)).empty()) return false;
        *out = Widen(text.substr(open + 1, close - open - 1));
        return true;
    };
    if (starts("dword:")) {
        std::string digits = Trim(text.substr(6));
        char* end = nullptr;
        unsigned long long number = std::strtoull(digits.c_str(), &end, 16);
        // Eight hex digits are the most that fit in 32 bits. An empty string is refused here
        // because strtoull would read it as 0.
        if (digits.empty() || digits.size() > 8 || *end != 0) return false;
        *type = REG_DWORD;
        // Low byte first, as the device stores it: 1f becomes 1f 00 00 00.
        for (int i = 0; i < 4; ++i) data->push_back(static_cast<uint8_t>(number >> (8 * i)));
        return true;
    }
    if (starts("sz:") || starts("expand_sz:")) {
        std::wstring value;
        if (!quoted(0, &value)) return false;
        *type = starts("sz:") ? REG_SZ : REG_EXPAND_SZ;
        AppendUtf16(*data, value);
        // Puts back the terminator that the text form leaves out, so `sz:""` yields two zero bytes
        // and not empty data.
        AppendUtf16(*data, std::wstring(1, L'\0'));
        return true;
    }
    if (starts("multi_sz:")) {
        *type = REG_MULTI_SZ;
        std::string rest = Trim(text.substr(9));
        size_t position = 0;
        // Each round takes one quoted item and allows only blanks or a single comma before it.
        while (position < rest.size()) {
            size_t open = rest.find('"', position);
            size_t close = open == std::string::npos ? open : rest.find('"', open + 1);
            if (open == std::string::npos || close == std::string::npos) return false;
            std::string between = Trim(rest.substr(position, open - position));
            if (!(between.empty() || between == ",")) return false;
            AppendUtf16(*data, Widen(rest.substr(open + 1, close - open - 1)));
            AppendUtf16(*data, std::wstring(1, L'\0'));
            position = close + 1;
            if (Trim(rest.substr(position)).empty()) break;
        }
        // Closes the list after the last item's own terminator. With no items this is the only
        // null, the same form PlainList accepts as an empty list.
        AppendUtf16(*data, std::wstring(1, L'\0'));
        return true;
    }
    if (starts("hex:")) {
        *type = REG_BINARY;
        return ParseHexBytes(text.substr(4), data);
    }
    // The type in brackets is hexadecimal, so `hex(b):` means type 11. It carries types without a
    // readable form and data that does not fit its type's usual shape.
    if (starts("hex(")) {
        size_t close = text.find("):");
        if (close == std::string::npos) return false;
        char* end = nullptr;
        std::string number = text.substr(4, close - 4);
        *type = static_cast<DWORD>(std::strtoul(number.c_str(), &end, 16));
        if (number.empty() || *end != 0) return false;
        return ParseHexBytes(text.substr(close + 2), data);
    }
    return false;
}

// Parse uses this to tell where a value's name ends. The prefixes must match those ParseData
// handles: one missing here makes named values of that type fail.
bool KnownData(std::string_view text) {
    for (const char* prefix : {"dword:", "sz:", "expand_sz:", "multi_sz:", "hex:", "hex("})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

void WriteKey(const RegKey& key, std::string& out) {
    // A root gets a line only if it holds values, since its children's lines carry the full path.
    // Other keys are written even when empty, or they would be lost on reading back.
    if (key.parent != nullptr || !key.values.empty()) {
        out += "\n[" + Narrow(key.Path()) + "]\n";
        for (const RegValue& value : key.values)
            out += (value.name.empty() ? std::string("@") : "\"" + Narrow(value.name) + "\"") + "=" +
                   DataText(value.type, value.data) + "\n";
    }
    // Parents come before children, and children keep their order in the tree.
    for (const auto& child : key.children) WriteKey(*child, out);
}
}  // namespace

// Picks a readable form only when the data has the exact shape that form stands for, and otherwise
// writes raw bytes with the type. A REG_DWORD of just two bytes, 01 00, becomes `hex(4):01,00`.
std::string DataText(DWORD type, const std::vector<uint8_t>& data) {
    std::wstring text;
    std::vector<std::wstring> list;
    if (type == REG_DWORD && data.size() == 4) {
        char buffer[16];
        // Bytes 1f 00 00 00 give `dword:0000001f`. The top byte is made unsigned before the shift,
        // because 80 or more moved up by 24 bits does not fit a signed int.
        std::snprintf(buffer, sizeof buffer, "dword:%08x",
                      data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<unsigned>(data[3]) << 24));
        return buffer;
    }
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && PlainText(data, &text))
        return std::string(type == REG_SZ ? "sz:\"" : "expand_sz:\"") + Narrow(text) + "\"";
    if (type == REG_MULTI_SZ && PlainList(data, &list)) {
        std::string out = "multi_sz:";
        for (size_t i = 0; i < list.size(); ++i) out += (i ? ",\"" : "\"") + Narrow(list[i]) + "\"";
        return out;
    }
    if (type == REG_BINARY) return "hex:" + HexBytes(data);
    char buffer[16];
    // Eight type digits at most, with the brackets, colon and end mark, take 15 of the 16
    // characters.
    std::snprintf(buffer, sizeof buffer, "hex(%x):", type);
    return buffer + HexBytes(data);
}

// Climbs to the root, whose name is the long one, so a key read under HKLM is written back under
// HKEY_LOCAL_MACHINE.
std::wstring RegKey::Path() const {
    return parent == nullptr ? name : parent->Path() + L"\\" + name;
}

// Looks at direct children only, not at a path. The key stays owned by this one's child list; null
// means there is none.
RegKey* RegKey::Child(std::wstring_view childName) const {
    for (const auto& child : children)
        if (SameNoCase(child->name, childName)) return child.get();
    return nullptr;
}

// An empty name finds the key's default value. The pointer leads into values, so do not hold it
// while values are added or removed.
RegValue* RegKey::Value(std::wstring_view valueName) {
    for (RegValue& value : values)
        if (SameNoCase(value.name, valueName)) return &value;
    return nullptr;
}

Registry::Registry() : localMachine(MakeRoot(L"HKEY_LOCAL_MACHINE")), currentUser(MakeRoot(L"HKEY_CURRENT_USER")) {}

// Accepts the long and the short name in any case; another root gives null, which Parse reports.
RegKey* Registry::Root(std::wstring_view name) {
    if (SameNoCase(name, L"HKEY_LOCAL_MACHINE") || SameNoCase(name, L"HKLM")) return localMachine.get();
    if (SameNoCase(name, L"HKEY_CURRENT_USER") || SameNoCase(name, L"HKCU")) return currentUser.get();
    return nullptr;
}

// Merges into the tree as it stands and clears nothing first, so a later text overrides values of
// an earlier one. A bad line is added to problems and skipped, and the rest still takes effect.
void Registry::Parse(const std::vector<std::string>& lines, std::vector<std::string>* problems) {
    RegKey* current = nullptr;
    int number = 0;
    for (const std::string& raw : lines) {
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // text, starting at 1.
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        auto problem = [&](const std::string& what) {
            problems->push_back("line " + std::to_string(number) + ": " + what + ": " + line);
        };
        if (line[0] == '[') {
            size_t close = line.rfind(']');
            if (close == std::string::npos) {
                problem("a key line ends with ]");
                // Without this, the values below a broken key line would land in the key before
                // it.
                current = nullptr;
                continue;
            }
            std::wstring path = Widen(line.substr(1, close - 1));
            std::vector<std::wstring> parts;
            std::wstring part;
            // The added backslash ends the last part, so it is stored like the others. Empty parts
            // are dropped, which makes doubled or trailing backslashes harmless.
            for (wchar_t c : path + L"\\") {
                if (c != L'\\') {
                    part += c;
                } else if (!part.empty()) {
                    parts.push_back(part);
                    part.clear();
                }
            }
            current = parts.empty() ? nullptr : Root(parts[0]);
            if (current == nullptr) {
                problem("unknown root key");
                continue;
            }
            // Makes the missing keys along the way. Existing ones are reused and keep their first
            // spelling.
            for (size_t i = 1; i < parts.size(); ++i) current = Create(current, parts[i]);
            continue;
        }
        if (current == nullptr) {
            problem("a value before any key");
            continue;
        }
        std::wstring name;
        std::string dataText;
        if (line.rfind("@=", 0) == 0) {
            dataText = line.substr(2);
        } else if (line[0] == '"') {
            size_t end = std::string::npos;
            // A name may itself contain `"=`, so the first one followed by a known data prefix
            // ends it: `"a"=b"=sz:"x"` names the value a"=b. The search starts at 1 to pass the
            // opening quote, and `""=` gives the default value.
            for (size_t at = line.find("\"=", 1); at != std::string::npos; at = line.find("\"=", at + 1))
                if (KnownData(std::string_view(line).substr(at + 2))) {
                    end = at;
                    break;
                }
            if (end == std::string::npos) {
                problem("expected \"name\"=type:data");
                continue;
            }
            name = Widen(line.substr(1, end - 1));
            dataText = line.substr(end + 2);
        } else {
            problem("expected a [key] or a value");
            continue;
        }
        // A fresh value for each line, so that bytes from a failed ParseData never reach the tree.
        RegValue value;
        value.name = name;
        if (!ParseData(Trim(dataText), &value.type, &value.data)) {
            problem("bad data");
            continue;
        }
        // A repeated name replaces the earlier value in its place, along with its type and the
        // spelling of its name.
        if (RegValue* existing = current->Value(name)) *existing = value;
        else current->values.push_back(value);
    }
}

// Returns the existing child if the name matches in any case, so siblings made here cannot differ
// by case alone. The parent owns the new key, which points back without owning.
RegKey* Registry::Create(RegKey* parent, const std::wstring& name) {
    if (RegKey* existing = parent->Child(name)) return existing;
    auto key = std::make_shared<RegKey>();
    key->name = name;
    key->parent = parent;
    parent->children.push_back(key);
    return key.get();
}

// Parse skips the "#" lines and the blank line before each key, so this text can be read back by
// it.
std::string Registry::Text() const {
    std::string out =
        "# The device registry. One [key] line, then its values, one a line:\n"
        "#   \"Name\"=dword:0000001f  \"Name\"=sz:\"text\"  \"Name\"=multi_sz:\"a\",\"b\"  \"Name\"=hex:01,02\n"
        "#   @=sz:\"...\" is the key's default value; hex(N): holds a value of type N as raw bytes.\n";
    WriteKey(*localMachine, out);
    WriteKey(*currentUser, out);
    return out;
}

}  // namespace sim::storage
