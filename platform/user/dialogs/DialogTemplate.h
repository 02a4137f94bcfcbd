// A dialog template read into a record: the dialog's styles, place and size
// in dialog units, menu, class, caption and font, and its controls in the
// order they are to be made. Both forms the resource compilers write are
// read: DLGTEMPLATE and the extended DLGTEMPLATEEX (signature 0xFFFF), from
// a program's resources or from memory the program built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "gdi/ResourceFile.h"

namespace sim::user {

// A name field of a template: absent, a number (0xFFFF then the number), or a text.
struct TemplateName {
    bool present = false;
    gdi::ResourceName name;
};

struct DialogItem {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    gdi::ResourceName className;  // a number stands for one of the system's classes (0x0080 "BUTTON" ...)
    gdi::ResourceName title;      // a number for an icon of SS_ICON; an empty text for none
    const uint8_t* creationData = nullptr;  // the creation bytes, led by their count (null: none)
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::wstring caption;
    bool hasFont = false;  // DS_SETFONT
    int pointSize = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    std::wstring face;
    std::vector<DialogItem> items;
};

// Reads the template at `bytes`; `size` bounds it (a template in memory has
// no size of its own: the caller gives a generous one). False, with the
// reason, for a template that runs past its bounds or is not a template.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* result, std::string* error);

// The class name that a template's number for a system class stands for
// (an empty text for a number that is none).
std::wstring SystemClassName(uint16_t number);

}  // namespace sim::user
