/*
 * Turns the parsed XML of a package into an InstallDescription and refuses it at the first thing
 * the installer does not read. ReadInstallDescription hands each top-level part to its own reader;
 * the readers add to one shared description, and the first false ends the reading with the line
 * and reason in *problem. Folder texts go through ReadFolder, which splits them into a known macro
 * and plain names, and ResolvePackageFolder later turns such a folder into a device path. The
 * counts a package states are only collected on the way and compared once the parts have been
 * read, as they may cover parts that come later.
 */
#include "device/InstallDescription.h"

#include <cstdint>
#include <initializer_list>

#include "sim/Journal.h"
#include "sim/Text.h"

namespace sim::device {

namespace {

constexpr size_t kMostNameChars = 255;
constexpr size_t kMostAppNameChars = 63;
constexpr size_t kMostValueChars = 1024;
constexpr size_t kMostParts = 8;

// movesToCard marks a folder that goes under the card's own folder when a card is chosen; the
// others stay in main memory even then.
struct MacroFolder {
    const char* macro;
    const wchar_t* folder;
    bool movesToCard;
};

// The device's folder macros that a package may use.
constexpr MacroFolder kMacros[] = {
    {"CE1", L"\\Program Files", true},
    {"CE2", L"\\Windows", false},
    {"CE4", L"\\Windows\\StartUp", false},
    {"CE5", L"\\My Documents", false},
    {"CE11", L"\\Windows\\Start Menu\\Programs", false},
    {"CE17", L"\\Windows\\Start Menu", false},
};

// Returns false in each case, so that a reader can write "return Fail(...)" and both set the
// message and stop.
bool Fail(std::string* problem, const XmlElement& where, const std::string& what) {
    *problem = "line " + std::to_string(where.line) + ": " + what;
    return false;
}

// A file or folder name the device's file system takes as it stands: no
// separators, wildcards or control characters, not "." or "..", and no
// trailing dot or blank (which the file system would drop, naming another file).
bool PlainName(const std::wstring& name) {
    if (name.empty() || name.size() > kMostNameChars || name == L"." || name == L"..") return false;
    if (name.back() == L'.' || name.back() == L' ') return false;
    for (wchar_t c : name)
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
    return true;
}

// Splits at every backslash and keeps empty parts, so that callers can refuse them: "a\\b" written
// with two backslashes gives "a", "" and "b", and a trailing backslash gives an empty last part.
// Empty text gives one empty part, so the result is never empty and its first part can be read
// without a check.
std::vector<std::wstring> SplitParts(const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = text.find(L'\\', start);
        parts.push_back(text.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (slash == std::wstring::npos) return parts;
        start = slash + 1;
    }
}

// "%CE1%\Morvik\Data" as a macro and its parts. allowInstallDir: %InstallDir%
// may stand first; atLeastOnePart: the macro alone is not enough.
bool ReadFolder(const std::string& text, bool allowInstallDir, bool atLeastOnePart, PackageFolder* folder,
                std::string* why) {
    // Three characters are the least a macro of one letter needs, as in "%X%".
    if (text.size() < 3 || text[0] != '%') {
        *why = "\"" + text + "\" does not start with a folder macro such as %CE1%";
        return false;
    }
    // The search starts after the opening sign, or it would find that one again. In
    // "%CE1%\Morvik\Data" the closing sign is at 4, so the macro is the three characters from 1,
    // and the rest starts at 5.
    size_t close = text.find('%', 1);
    if (close == std::string::npos) {
        *why = "\"" + text + "\" has an unclosed folder macro";
        return false;
    }
    // The folder is filled while the checks still run, so after a false return it may hold a macro
    // or parts that were refused and must not be used.
    folder->macro = text.substr(1, close - 1);
    std::wstring ignored;
    bool moves = false;
    // %InstallDir% is not in the macro table, because what it stands for depends on the package;
    // it passes only where the caller allows it.
    bool known = FolderMacro(folder->macro, &ignored, &moves) || (allowInstallDir && folder->macro == "InstallDir");
    if (!known) {
        *why = "\"" + text + "\" uses the folder macro %" + folder->macro + "%, which the installer does not know";
        return false;
    }
    // With the parts cleared first, a macro that stands alone leaves an empty list, which means
    // the macro's own folder.
    folder->parts.clear();
    std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
        if (rest[0] != '\\') {
            *why = "\"" + text + "\" does not follow its folder macro with a backslash";
            return false;
        }
        // The backslash after the macro is dropped before splitting, or the first part would be
        // empty and refused. A macro followed by a lone backslash is still refused, since the
        // empty text after it gives one empty part.
        folder->parts = SplitParts(Widen(rest.substr(1)));
        for (const std::wstring& part : folder->parts)
            if (!PlainName(part)) {
                *why = "\"" + text + "\" holds \"" + Narrow(part) + "\", which is no plain folder name";
                return false;
            }
        // The limit counts the parts below the macro. For a shortcut's target the file name is one
        // of them, which leaves seven folders above it.
        if (folder->parts.size() > kMostParts) {
            *why = "\"" + text + "\" goes more than " + std::to_string(kMostParts) + " folders deep";
            return false;
        }
    }
    if (atLeastOnePart && folder->parts.empty()) {
        *why = "\"" + text + "\" is a folder of the device itself, not one of its own";
        return false;
    }
    return true;
}

// The element must be <characteristic type="..."> with no other attribute
// than the ones allowed.
bool Characteristic(const XmlElement& element, std::initializer_list<const char*> allowed, std::string* type,
                    std::string* problem) {
    if (element.name != "characteristic") return Fail(problem, element, "<" + element.name + "> where a <characteristic> belongs");
    const std::string* found = element.Attribute("type");
    if (found == nullptr || found->empty()) return Fail(problem, element, "a <characteristic> without a type");
    // An attribute that is not listed is an error instead of being passed over, so a package
    // cannot ask for something that would then silently not happen. The type goes to the caller
    // only after this loop has passed.
    for (const auto& [name, value] : element.attributes) {
        bool known = name == "type";
        for (const char* ok : allowed) known = known || name == ok;
        if (!known) return Fail(problem, element, "the attribute " + name + " of <characteristic type=\"" + *found + "\">, which the installer does not read");
    }
    *type = *found;
    return true;
}

// A translation attribute, where one may stand, says "install".
bool Translation(const XmlElement& element, bool* translated, std::string* problem) {
    const std::string* value = element.Attribute("translation");
    *translated = value != nullptr;
    if (value != nullptr && *value != "install")
        return Fail(problem, element, "translation=\"" + *value + "\", where the installer knows only \"install\"");
    return true;
}

// One <parm> as read. The element pointer refers into the parsed tree and is kept for the line
// number in messages, so the tree must outlive the Parm.
struct Parm {
    std::string name, value;
    const XmlElement* element = nullptr;
    bool translated = false;
    std::string datatype;
};

// withDatatype is set for registry values only; elsewhere a datatype attribute is refused like any
// other that is not read.
bool ReadParm(const XmlElement& element, bool withDatatype, Parm* parm, std::string* problem) {
    if (element.name != "parm") return Fail(problem, element, "<" + element.name + "> where a <parm> belongs");
    if (!element.children.empty()) return Fail(problem, element, "a <parm> with elements inside it");
    const std::string* name = element.Attribute("name");
    const std::string* value = element.Attribute("value");
    if (name == nullptr || name->empty()) return Fail(problem, element, "a <parm> without a name");
    for (const auto& [attribute, text] : element.attributes)
        if (attribute != "name" && attribute != "value" && attribute != "translation" &&
            !(withDatatype && attribute == "datatype"))
            return Fail(problem, element, "the attribute " + attribute + " of the parm " + *name + ", which the installer does not read");
    parm->name = *name;
    // A missing value and value="" both become empty text here. The check further down tells them
    // apart by the pointer: the empty one passes, the missing one only for WarnIfSkip.
    parm->value = value != nullptr ? *value : "";
    parm->element = &element;
    // A registry value without a datatype counts as a string.
    if (withDatatype) {
        const std::string* datatype = element.Attribute("datatype");
        parm->datatype = datatype != nullptr ? *datatype : "string";
    }
    // WarnIfSkip stands without a value.
    if (value == nullptr && *name != "WarnIfSkip") return Fail(problem, element, "the parm " + *name + " has no value");
    return Translation(element, &parm->translated, problem);
}

// Digits only, so signs and blanks are refused, and at most five of them: the largest count,
// 99999, fits an int and std::stoi cannot throw.
bool ReadCount(const Parm& parm, int* count, std::string* problem) {
    if (parm.value.empty() || parm.value.size() > 5 || parm.value.find_first_not_of("0123456789") != std::string::npos)
        return Fail(problem, *parm.element, "the parm " + parm.name + " is no count: \"" + parm.value + "\"");
    *count = std::stoi(parm.value);
    return true;
}

// "4.20" gives major 4 and minor 20, and "5" without a dot gives 5 and 0. The minor part is a
// whole number, not a fraction, so "4.2" means minor 2. "4.", ".20" and "4.20.1" are refused,
// because each half must be one to three digits.
bool ReadVersion(const Parm& parm, int* major, int* minor, std::string* problem) {
    size_t dot = parm.value.find('.');
    std::string first = parm.value.substr(0, dot), second = dot == std::string::npos ? "0" : parm.value.substr(dot + 1);
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(first) || !digits(second))
        return Fail(problem, *parm.element, "OSVersionMin is no version such as 4.20: \"" + parm.value + "\"");
    *major = std::stoi(first);
    *minor = std::stoi(second);
    return true;
}

// The counts the Install part states, with the element each came from, so that a mismatch found at
// the end can still name its line.
struct Counts {
    // -1 stands for a count the package does not give. A stated 0 is different: it is compared
    // like any other number.
    int given[5] = {-1, -1, -1, -1, -1};  // NumDirs, NumFiles, NumRegKeys, NumRegVals, NumShortcuts
    const XmlElement* where[5] = {};
};
// The order must stay that of Counts::given and of the actual counts in CountsMatch, as all three
// are reached by the same index.
constexpr const char* kCountNames[] = {"NumDirs", "NumFiles", "NumRegKeys", "NumRegVals", "NumShortcuts"};

// The parms may come in any order, so whether the required ones were there is tested after the
// loop. OSVersionMin and the counts may be left out; the version then stays 0.0.
bool ReadInstall(const XmlElement& element, InstallDescription* description, Counts* counts, std::string* problem) {
    bool phase = false;
    std::string installDir;
    for (const XmlElement& child : element.children) {
        Parm parm;
        if (!ReadParm(child, false, &parm, problem)) return false;
        bool counted = false;
        for (int i = 0; i < 5; ++i)
            if (parm.name == kCountNames[i]) {
                if (!ReadCount(parm, &counts->given[i], problem)) return false;
                counts->where[i] = &child;
                counted = true;
            }
        // A count has been dealt with in full; without this it would reach the last branch below
        // and be refused as unknown.
        if (counted) continue;
        if (parm.name == "InstallPhase") {
            if (parm.value != "install") return Fail(problem, child, "InstallPhase is \"" + parm.value + "\", not \"install\"");
            phase = true;
        } else if (parm.name == "AppName") {
            description->appName = Widen(parm.value);
            if (!PlainName(description->appName) || description->appName.size() > kMostAppNameChars)
                return Fail(problem, child, "the AppName \"" + parm.value + "\" cannot name the program's record (a plain name of at most " + std::to_string(kMostAppNameChars) + " characters)");
        } else if (parm.name == "InstallDir") {
            std::string why;
            // %InstallDir% is not allowed here, as it would be defined by itself. At least one
            // folder below the macro is required, so a package cannot take a shared folder such as
            // \Windows as its installation folder.
            if (!ReadFolder(parm.value, false, true, &description->installFolder, &why))
                return Fail(problem, child, "InstallDir " + why);
            // Serves only as the sign, after the loop, that an InstallDir was given; the folder
            // itself is already in the description.
            installDir = parm.value;
        } else if (parm.name == "OSVersionMin") {
            if (!ReadVersion(parm, &description->osMajor, &description->osMinor, problem)) return false;
        } else {
            return Fail(problem, child, "the parm " + parm.name + ", which the installer does not read");
        }
    }
    if (!phase) return Fail(problem, element, "the Install part has no InstallPhase");
    if (description->appName.empty()) return Fail(problem, element, "the Install part has no AppName");
    if (installDir.empty()) return Fail(problem, element, "the Install part has no InstallDir");
    return true;
}

// Shared by files, shortcuts and the setup library: exactly one Source that is not empty. What the
// text means, a name in the cabinet or a target path, is for the caller to decide.
bool ReadSource(const XmlElement& element, std::string* source, bool* translated, std::string* problem) {
    bool found = false;
    for (const XmlElement& child : element.children) {
        Parm parm;
        if (!ReadParm(child, false, &parm, problem)) return false;
        if (parm.name == "WarnIfSkip") continue;  // the installer never skips a file quietly
        if (parm.name != "Source") return Fail(problem, child, "the parm " + parm.name + ", which the installer does not read");
        if (found) return Fail(problem, child, "a second Source");
        if (parm.value.empty()) return Fail(problem, child, "an empty Source");
        *source = parm.value;
        *translated = parm.translated;
        found = true;
    }
    if (!found) return Fail(problem, element, "no Source");
    return true;
}

// One entry inside a folder element. Its type is either the word MakeDir or the name of the file
// to place there, and for a file the single child says whether it is extracted or made as a
// shortcut.
bool ReadFolderEntry(const XmlElement& entry, const PackageFolder& folder, InstallDescription* description,
                     std::string* problem) {
    std::string type;
    if (!Characteristic(entry, {"translation"}, &type, problem)) return false;
    bool translated = false;
    if (!Translation(entry, &translated, problem)) return false;
    if (type == "MakeDir") {
        if (!entry.children.empty()) return Fail(problem, entry, "MakeDir with elements inside it");
        // MakeDir names no folder itself; it asks for the folder of the element around it.
        description->madeFolders.push_back(folder);
        return true;
    }
    std::wstring name = Widen(type);
    if (!PlainName(name)) return Fail(problem, entry, "\"" + type + "\" is no plain file name");
    if (entry.children.size() != 1) return Fail(problem, entry, "the file " + type + " must hold one Extract or Shortcut");
    const XmlElement& what = entry.children[0];
    std::string kind;
    if (!Characteristic(what, {}, &kind, problem)) return false;
    std::string source;
    bool sourceTranslated = false;
    if (!ReadSource(what, &source, &sourceTranslated, problem)) return false;
    if (kind == "Extract") {
        description->files.push_back(PackageFile{folder, name, source});
        return true;
    }
    if (kind != "Shortcut") return Fail(problem, what, "\"" + kind + "\", where Extract or Shortcut belongs");
    // The length is tested first because the subtraction is unsigned and would wrap round for a
    // shorter name. The ending is compared without regard to case, so "Tool.LNK" passes.
    if (name.size() < 4 || !SameNoCase(name.substr(name.size() - 4), L".lnk"))
        return Fail(problem, entry, "the shortcut " + type + " is not named .lnk");
    PackageShortcut shortcut;
    shortcut.folder = folder;
    shortcut.name = name;
    std::string why;
    // The target is read as a folder text whose last part is really the file, hence the demand for
    // at least one part, which the back() and pop_back() below rely on.
    if (!ReadFolder(source, true, true, &shortcut.targetFolder, &why))
        return Fail(problem, what, "the shortcut's target " + why);
    // For "%InstallDir%\Bin\Tool.exe" the parts are Bin and Tool.exe: Tool.exe becomes the
    // target's name, and Bin stays as its folder.
    shortcut.targetName = shortcut.targetFolder.parts.back();
    shortcut.targetFolder.parts.pop_back();
    description->shortcuts.push_back(shortcut);
    return true;
}

bool ReadFileOperation(const XmlElement& element, InstallDescription* description, std::string* problem) {
    for (const XmlElement& folderElement : element.children) {
        std::string type;
        if (!Characteristic(folderElement, {"translation"}, &type, problem)) return false;
        bool translated = false;
        if (!Translation(folderElement, &translated, problem)) return false;
        PackageFolder folder;
        std::string why;
        // A bare macro is enough here, unlike for InstallDir, so files may be placed directly in
        // the folder a macro stands for.
        if (!ReadFolder(type, true, false, &folder, &why)) return Fail(problem, folderElement, "the folder " + why);
        for (const XmlElement& entry : folderElement.children)
            if (!ReadFolderEntry(entry, folder, description, problem)) return false;
    }
    return true;
}

// Each child is a key and each of its children a value. The description stores values only, so a
// key without values leaves no trace in it and is counted through *keys instead.
bool ReadRegistry(const XmlElement& element, InstallDescription* description, int* keys, std::string* problem) {
    for (const XmlElement& keyElement : element.children) {
        std::string type;
        if (!Characteristic(keyElement, {"translation"}, &type, problem)) return false;
        bool ignored = false;
        if (!Translation(keyElement, &ignored, problem)) return false;
        // Counts key elements, not different keys: the same key given twice adds two, and a key
        // above it that is merely implied adds none.
        ++*keys;
        std::vector<std::wstring> parts = SplitParts(Widen(type));
        // Both the short and the long root names are taken, in any case. Only which of the two
        // roots it is gets stored, as the machine flag.
        std::wstring root = LowerNoCase(parts[0]);
        bool machine = root == L"hklm" || root == L"hkey_local_machine";
        if (!machine && root != L"hkcu" && root != L"hkey_current_user")
            return Fail(problem, keyElement, "the key \"" + type + "\" is under no root the installer writes (HKLM or HKCU)");
        // With the root gone, the limit on parts and the test for the installer's own list work on
        // the path below it. "HKLM" alone leaves nothing and is refused.
        parts.erase(parts.begin());
        if (parts.empty() || parts.size() > kMostParts) return Fail(problem, keyElement, "the key \"" + type + "\" names no key of its own");
        // Key parts have looser rules than file names: blanks, dots and colons may stand in them,
        // but an empty part, "*" and "?" may not.
        for (const std::wstring& part : parts)
            if (part.empty() || part.size() > kMostNameChars || part.find_first_of(L"*?") != std::wstring::npos)
                return Fail(problem, keyElement, "the key \"" + type + "\" has an empty or unusable part");
        // The device's list of installed programs is the installer's own.
        if (machine && parts.size() >= 2 && SameNoCase(parts[0], L"SOFTWARE") && SameNoCase(parts[1], L"Apps"))
            return Fail(problem, keyElement, "the key \"" + type + "\" lies in the installer's own list of programs");
        for (const XmlElement& valueElement : keyElement.children) {
            Parm parm;
            if (!ReadParm(valueElement, true, &parm, problem)) return false;
            PackageValue value;
            value.machine = machine;
            value.keyParts = parts;
            value.name = Widen(parm.name);
            value.translated = parm.translated;
            if (value.name.size() > kMostNameChars) return Fail(problem, valueElement, "a value name longer than " + std::to_string(kMostNameChars) + " characters");
            if (parm.datatype == "string") {
                value.type = REG_SZ;
                value.text = Widen(parm.value);
                if (value.text.size() > kMostValueChars) return Fail(problem, valueElement, "the value " + parm.name + " is longer than " + std::to_string(kMostValueChars) + " characters");
            } else if (parm.datatype == "integer") {
                value.type = REG_DWORD;
                // Ten digits are as many as 4294967295 has, the largest value taken. The length
                // test comes before the conversion, so that std::stoull never sees a number beyond
                // 64 bits; "4294967296" passes it and is then refused by the comparison.
                // Hexadecimal and negative numbers are refused as well.
                if (parm.value.empty() || parm.value.size() > 10 || parm.value.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoull(parm.value) > 0xFFFFFFFFull)
                    return Fail(problem, valueElement, "the value " + parm.name + " is no 32-bit number: \"" + parm.value + "\"");
                value.number = static_cast<DWORD>(std::stoull(parm.value));
            } else {
                return Fail(problem, valueElement, "the datatype \"" + parm.datatype + "\", which the installer does not write (string or integer)");
            }
            description->values.push_back(value);
        }
    }
    return true;
}

bool ReadSetupLibrary(const XmlElement& element, InstallDescription* description, std::string* problem) {
    bool translated = false;
    return ReadSource(element, &description->setupLibrary, &translated, problem);
}

// Compares only the counts that were given. Where one was given, ReadInstall also set its element,
// so the pointer used for the message is not null. NumFiles covers extracted files alone, as
// shortcuts have their own count.
bool CountsMatch(const Counts& counts, const InstallDescription& description, int keys, std::string* problem) {
    int actual[5] = {static_cast<int>(description.madeFolders.size()), static_cast<int>(description.files.size()), keys,
                     static_cast<int>(description.values.size()), static_cast<int>(description.shortcuts.size())};
    for (int i = 0; i < 5; ++i)
        if (counts.given[i] >= 0 && counts.given[i] != actual[i])
            return Fail(problem, *counts.where[i], std::string(kCountNames[i]) + " says " + std::to_string(counts.given[i]) +
                                                        ", but the description has " + std::to_string(actual[i]));
    return true;
}

}  // namespace

// Macro names are matched exactly, case included. For an unknown macro both outputs are left as
// they were.
bool FolderMacro(const std::string& macro, std::wstring* folder, bool* movesToCard) {
    for (const MacroFolder& known : kMacros)
        if (macro == known.macro) {
            *folder = known.folder;
            *movesToCard = known.movesToCard;
            return true;
        }
    return false;
}

// Installing to a card named "Storage Card", %CE1% with the part Morvik gives "\Storage
// Card\Program Files\Morvik", while %CE2% stays "\Windows".
std::wstring ResolvePackageFolder(const PackageFolder& folder, const std::wstring& card, const std::wstring& installFolder) {
    std::wstring path;
    if (folder.macro == "InstallDir") {
        // The installation folder is used as passed in and the card is not added to it, so the
        // caller must pass it already resolved for that card.
        path = installFolder;
    } else {
        bool movesToCard = false;
        // The result is not looked at: the folder is expected to come from ReadFolder, which lets
        // only known macros through.
        FolderMacro(folder.macro, &path, &movesToCard);
        if (movesToCard && !card.empty()) path = L"\\" + card + path;
    }
    for (const std::wstring& part : folder.parts) path += L"\\" + part;
    return path;
}

bool ReadInstallDescription(const XmlElement& root, InstallDescription* description, std::string* problem) {
    *description = InstallDescription();
    if (root.name != "wap-provisioningdoc") return Fail(problem, root, "the description is <" + root.name + ">, not <wap-provisioningdoc>");
    Counts counts;
    int keys = 0;
    bool seen[4] = {};
    // The position in this list is also the index into seen and the number the choice of reader
    // below goes by, so a new part must be added in all three places.
    constexpr const char* kParts[] = {"Install", "FileOperation", "Registry", "SetupDLL"};
    for (const XmlElement& child : root.children) {
        std::string type;
        if (!Characteristic(child, {}, &type, problem)) return false;
        int index = -1;
        for (int i = 0; i < 4; ++i)
            if (type == kParts[i]) index = i;
        if (index < 0) return Fail(problem, child, "the part \"" + type + "\", which the installer does not read");
        // Each part may come once; a second Install would otherwise overwrite the name and folder
        // the first one set.
        if (seen[index]) return Fail(problem, child, "a second " + type + " part");
        seen[index] = true;
        bool good = index == 0   ? ReadInstall(child, description, &counts, problem)
                    : index == 1 ? ReadFileOperation(child, description, problem)
                    : index == 2 ? ReadRegistry(child, description, &keys, problem)
                                 : ReadSetupLibrary(child, description, problem);
        if (!good) return false;
    }
    // Only Install is required; a package may lack files, registry values or a setup library.
    if (!seen[0]) return Fail(problem, root, "the description has no Install part");
    // The counts can be compared only now, since Install usually stands before the parts it
    // counts.
    return CountsMatch(counts, *description, keys, problem);
}

}  // namespace sim::device
