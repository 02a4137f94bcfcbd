// A package as the device's installer reads it before it changes anything:
// the cabinet, its install description ("_setup.xml") and the files the
// description names, all checked against each other. A package that does not
// read is refused whole, with a reason for the person.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/Cabinet.h"
#include "device/InstallDescription.h"

namespace sim::device {

// The description's file in the cabinet.
constexpr const char* kDescriptionName = "_setup.xml";

struct Package {
    InstallDescription description;
    std::vector<CabinetFile> files;
    // The bytes of the cabinet's file of that name (compared without regard
    // to case), or null.
    const std::string* File(std::string_view name) const;
};

// Reads a package's bytes; false with *problem, one sentence for the person
// ("the cabinet is damaged: ..."), when it cannot be installed as it is.
bool ReadPackage(std::string_view bytes, Package* package, std::string* problem);

}  // namespace sim::device
