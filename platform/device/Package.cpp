/*
 * Turns the bytes of a cabinet into a Package and refuses it at the first thing that does not fit.
 * ReadPackage unpacks the files, makes sure their names are unique, finds and parses the install
 * description through Package::File, and then checks each file, shortcut and setup library it
 * names. Names and destinations are compared in lower case. Nothing is installed here: the result
 * is either a filled Package or one sentence of explanation.
 */
#include "device/Package.h"

#include <set>

#include "sim/Journal.h"
#include "sim/Text.h"

namespace sim::device {

namespace {

std::wstring Key(std::string_view name) { return LowerNoCase(Widen(name)); }

// Where an entry lands, as one comparable text ("ce1\morvik\morvik.exe").
std::wstring Destination(const PackageFolder& folder, const std::wstring& name) {
    std::wstring text = Widen(folder.macro);
    for (const std::wstring& part : folder.parts) text += L"\\" + part;
    return LowerNoCase(text + L"\\" + name);
}

// The constant false lets a check set the reason and leave in one return statement. The problem
// pointer must not be null.
bool Refuse(std::string* problem, const std::string& text) {
    *problem = text;
    return false;
}

}  // namespace

// The pointer leads into the files vector, so it is good only while the package and that vector
// stay unchanged.
const std::string* Package::File(std::string_view name) const {
    for (const CabinetFile& file : files)
        if (SameNoCase(Widen(file.name), Widen(name))) return &file.bytes;
    return nullptr;
}

// After a refusal the package may be partly filled, so its contents count only when the result is
// true.
bool ReadPackage(std::string_view bytes, Package* package, std::string* problem) {
    *package = Package();
    std::string why;
    if (!ReadCabinet(bytes, &package->files, &why)) return Refuse(problem, "the cabinet cannot be read: " + why);
    // Names that differ only in case collide here, since File would find just the first of them.
    std::set<std::wstring> names;
    for (const CabinetFile& file : package->files)
        if (!names.insert(Key(file.name)).second)
            return Refuse(problem, "the cabinet holds two files named \"" + file.name + "\"");
    const std::string* text = package->File(kDescriptionName);
    if (text == nullptr) return Refuse(problem, std::string("the cabinet holds no install description (") + kDescriptionName + ")");
    XmlElement root;
    if (!ParseXml(*text, &root, &why) || !ReadInstallDescription(root, &package->description, &why))
        return Refuse(problem, std::string("its install description cannot be carried out: ") + why);
    const InstallDescription& description = package->description;
    // Files and shortcuts share this set, so a shortcut that would land on an installed file is
    // refused too.
    std::set<std::wstring> destinations;
    for (const PackageFile& file : description.files) {
        if (package->File(file.source) == nullptr)
            return Refuse(problem, "the description names the file \"" + file.source + "\", which the cabinet does not hold");
        if (SameNoCase(Widen(file.source), Widen(kDescriptionName)))
            return Refuse(problem, "the description names itself as a file to install");
        if (!destinations.insert(Destination(file.folder, file.name)).second)
            return Refuse(problem, "the description installs " + Narrow(file.name) + " twice into one folder");
    }
    for (const PackageShortcut& shortcut : description.shortcuts)
        if (!destinations.insert(Destination(shortcut.folder, shortcut.name)).second)
            return Refuse(problem, "the description makes " + Narrow(shortcut.name) + " twice in one folder");
    // An empty name means the description has no setup library, which is allowed.
    if (!description.setupLibrary.empty() && package->File(description.setupLibrary) == nullptr)
        return Refuse(problem, "the description names the setup library \"" + description.setupLibrary +
                                   "\", which the cabinet does not hold");
    return true;
}

}  // namespace sim::device
