// Making a dialog from its template, and the calls that do it for programs:
// CreateDialogParamW and DialogBoxParamW from the program's resources,
// CreateDialogIndirectParamW and DialogBoxIndirectParamW from memory.
//
// The template is read into a record once (DialogTemplate.cpp); the dialog's
// window and font come from it, then the controls in template order, each
// placed in dialog units and given the dialog's font, then WM_INITDIALOG.
// A dialog procedure that answers TRUE asks for the focus on the first tab
// stop; one that answers FALSE has placed the focus itself. The focus goes
// to the control when the dialog is next active (at once when it is), so a
// dialog that is not shown yet does not take the foreground for it.
#include <algorithm>
#include <climits>
#include <cwchar>

#include "device/DeviceInfo.h"
#include "gdi/ProgramResources.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"
#include "user/dialogs/DialogUnits.h"

namespace sim::user {

namespace {

// A template's item in pixels within the dialog's client area.
RECT PlaceOf(const DialogRecord& record, const DialogItem& item) {
    int left = DialogUnitsToPixels(record, item.x, false), top = DialogUnitsToPixels(record, item.y, true);
    return RECT{left, top, left + DialogUnitsToPixels(record, item.cx, false),
                top + DialogUnitsToPixels(record, item.cy, true)};
}

HFONT FontOf(const DialogTemplate& dialogTemplate) {
    if (!dialogTemplate.hasFont) return nullptr;
    LOGFONTW font{};
    font.lfHeight = -PointsToPixels(dialogTemplate.pointSize, device::Dpi(Dev()));
    font.lfWeight = dialogTemplate.weight != 0 ? dialogTemplate.weight : FW_NORMAL;
    font.lfItalic = dialogTemplate.italic ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(font.lfFaceName, dialogTemplate.face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// Where a top-level dialog goes: centred on the work area with DS_CENTER,
// else at its place from the owner's client area (the screen's with
// DS_ABSALIGN or no owner), moved onto the screen where it would leave it.
POINT TopLevelPlace(const DialogTemplate& dialogTemplate, const DialogRecord& record, HWND owner, SIZE size) {
    POINT place{DialogUnitsToPixels(record, dialogTemplate.x, false), DialogUnitsToPixels(record, dialogTemplate.y, true)};
    if (dialogTemplate.style & DS_CENTER) {
        RECT work = device::WorkArea(Dev());
        place.x = work.left + (work.right - work.left - size.cx) / 2;
        place.y = work.top + (work.bottom - work.top - size.cy) / 2;
    } else if (Window* ownerWindow = FindWindowRecord(owner);
               ownerWindow != nullptr && !(dialogTemplate.style & DS_ABSALIGN)) {
        POINT origin = ClientOrigin(*ownerWindow);
        place.x += origin.x;
        place.y += origin.y;
    }
    place.x = std::max(0, std::min<int>(place.x, ScreenWidth() - size.cx));
    place.y = std::max(0, std::min<int>(place.y, ScreenHeight() - size.cy));
    return place;
}

// The class and text of a control as CreateWindowExW takes them. A number
// for a text (an icon of SS_ICON) is passed as the device passes it: 0xFFFF
// and the number.
struct ItemNames {
    std::wstring className;
    std::wstring title;
};

bool NamesOf(const DialogItem& item, ItemNames* names) {
    names->className = item.className.numeric ? SystemClassName(item.className.id) : item.className.text;
    if (names->className.empty()) return false;
    if (item.title.numeric)
        names->title = std::wstring{static_cast<wchar_t>(0xFFFF), static_cast<wchar_t>(item.title.id)};
    else
        names->title = item.title.text;
    return true;
}

bool MakeControls(HWND dialog, DialogRecord& record, const DialogTemplate& dialogTemplate, HINSTANCE instance) {
    for (const DialogItem& item : dialogTemplate.items) {
        ItemNames names;
        HWND control = nullptr;
        if (NamesOf(item, &names)) {
            RECT place = PlaceOf(record, item);
            control = CreateWindowExW(item.exStyle, names.className.c_str(), names.title.c_str(), item.style | WS_CHILD,
                                      place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
                                      reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance,
                                      const_cast<uint8_t*>(item.creationData));
        } else {
            Dev().NoteUnmodelled("CreateDialog", "a control of the class number " + Hex(item.className.id, 4));
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        }
        if (FindWindowRecord(dialog) == nullptr) return false;
        if (control == nullptr) {
            if (dialogTemplate.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (record.font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(record.font), FALSE);
        if (record.defaultId == 0 && (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            record.defaultId = static_cast<int>(item.id);
    }
    return true;
}

// WM_INITDIALOG, and the focus on the first tab stop when the procedure asks for it.
void Initialise(HWND dialog, const std::shared_ptr<DialogRecord>& record, LPARAM param) {
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT defaultFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (FindWindowRecord(dialog) == nullptr || !defaultFocus || record->ended) return;
    HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (focus == nullptr) return;
    if (GetActiveWindow() == TopLevelOf(dialog)) {
        FocusControl(dialog, focus);
        return;
    }
    if (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(focus, EM_SETSEL, 0, -1);
    record->focus = focus;
}

}  // namespace

HWND MakeDialog(const DialogTemplate& dialogTemplate, const DialogRequest& request) {
    Device& device = Dev();
    if (dialogTemplate.menu.present) device.NoteUnmodelled("CreateDialog", "a menu in the dialog's template");
    auto record = std::make_shared<DialogRecord>();
    record->proc = request.proc;
    record->modal = request.modal;
    record->journaled = request.journaled;
    record->templateFont = FontOf(dialogTemplate);
    record->font = record->templateFont;
    record->baseUnits = BaseUnitsOf(record->font);

    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    DWORD exStyle = dialogTemplate.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    Frame frame = FrameOf(style, exStyle);
    SIZE size{DialogUnitsToPixels(*record, dialogTemplate.cx, false) + frame.left + frame.right,
              DialogUnitsToPixels(*record, dialogTemplate.cy, true) + frame.top + frame.bottom};
    POINT place{DialogUnitsToPixels(*record, dialogTemplate.x, false), DialogUnitsToPixels(*record, dialogTemplate.y, true)};
    if (!(style & WS_CHILD)) place = TopLevelPlace(dialogTemplate, *record, request.parent, size);
    std::wstring className = L"Dialog";
    LPCWSTR classArgument = className.c_str();
    if (dialogTemplate.className.present) {
        const gdi::ResourceName& name = dialogTemplate.className.name;
        if (name.numeric)
            classArgument = reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(name.id));
        else
            classArgument = (className = name.text).c_str();
    }
    HWND dialog = CreateWindowExW(exStyle, classArgument, dialogTemplate.caption.c_str(), style, place.x, place.y,
                                  size.cx, size.cy, request.parent, nullptr, request.instance, nullptr);
    Window* window = FindWindowRecord(dialog);
    if (window == nullptr) {
        if (record->templateFont != nullptr) DeleteObject(record->templateFont);
        return nullptr;
    }
    window->dialog = record;
    if (window->extra.size() >= DWL_USER + 4)
        SetWindowLongW(dialog, DWL_DLGPROC, CookieOf(reinterpret_cast<WNDPROC>(request.proc)));
    if (request.modal) {
        HWND owner = TopLevelOf(request.parent);
        if (owner != nullptr && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            record->disabledOwner = owner;
        }
    }
    if (record->font != nullptr) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(record->font), FALSE);
    if (!MakeControls(dialog, *record, dialogTemplate, request.instance)) {
        DWORD error = GetLastError();
        if (FindWindowRecord(dialog) != nullptr) DestroyWindow(dialog);
        if (record->disabledOwner != nullptr && IsWindow(record->disabledOwner)) EnableWindow(record->disabledOwner, TRUE);
        SetLastError(error);
        return nullptr;
    }
    Initialise(dialog, record, request.param);
    if (FindWindowRecord(dialog) == nullptr) return nullptr;
    if (!request.modal && (dialogTemplate.style & WS_VISIBLE) && !record->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace sim::user

namespace {

using sim::user::DialogTemplate;

// The journal's name of a template: its number, its name in quotes, or memory.
std::string TemplateText(LPCWSTR name) {
    if (name == nullptr) return "memory";
    if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
    return sim::Quote(std::wstring(name));
}

std::string OwnerText(HWND owner) {
    sim::Window* window = sim::user::FindWindowRecord(owner);
    if (window == nullptr) return "none";
    return sim::Narrow(window->windowClass->name) + "/" + sim::Quote(window->text);
}

// A template from the calling program's resources; false with the last error set.
bool ReadResourceTemplate(HINSTANCE instance, LPCWSTR name, const char* call, DialogTemplate* result,
                          std::string* reason) {
    sim::Device& device = sim::Dev();
    DWORD error = 0;
    const std::vector<sim::gdi::Resource>* resources = sim::gdi::ModuleResources(device, instance, call, &error);
    const sim::gdi::Resource* resource = nullptr;
    if (resources != nullptr) {
        resource = sim::gdi::FindResourceIn(*resources, sim::gdi::kResourceDialog, sim::gdi::ResourceName::OfArgument(name));
        if (resource == nullptr) error = ERROR_RESOURCE_NAME_NOT_FOUND;
    }
    if (resource == nullptr) {
        *reason = "error=" + std::to_string(error);
        SetLastError(error);
        return false;
    }
    std::string parseError;
    if (!sim::user::ParseDialogTemplate(resource->data.data(), resource->data.size(), result, &parseError)) {
        *reason = "reason=" + sim::Quote(parseError);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return true;
}

// A template a program built in memory: nothing says how long it is, so it
// is read as far as it says it goes.
bool ReadMemoryTemplate(LPCDLGTEMPLATEW memory, DialogTemplate* result, std::string* reason) {
    std::string parseError;
    if (!sim::user::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(memory), SIZE_MAX / 2, result, &parseError)) {
        *reason = "reason=" + sim::Quote(parseError);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

void Failed(const char* call, LPCWSTR name, const std::string& reason) {
    sim::Dev().Log("dialog-failed", std::string("call=") + call + " template=" + TemplateText(name) + " " + reason);
}

// Reads the template (from the program's resources by name, or from memory)
// and makes the dialog; null, journaled, when either fails.
HWND Open(const char* call, HINSTANCE instance, LPCWSTR name, LPCDLGTEMPLATEW memory, HWND parent, DLGPROC proc,
          LPARAM param, bool modal) {
    DialogTemplate dialogTemplate;
    std::string reason;
    bool read = memory != nullptr ? ReadMemoryTemplate(memory, &dialogTemplate, &reason)
                                  : ReadResourceTemplate(instance, name, call, &dialogTemplate, &reason);
    if (!read) {
        Failed(call, name, reason);
        return nullptr;
    }
    sim::Device& device = sim::Dev();
    device.Log("dialog-open", "template=" + TemplateText(name) + " caption=" + sim::Quote(dialogTemplate.caption) +
                                  " owner=" + OwnerText(sim::user::TopLevelOf(parent)) + " modal=" + (modal ? "yes" : "no"));
    sim::user::DialogRequest request;
    request.instance = instance;
    request.parent = parent;
    request.proc = proc;
    request.param = param;
    request.modal = modal;
    request.journaled = true;
    HWND dialog = sim::user::MakeDialog(dialogTemplate, request);
    if (dialog == nullptr)
        device.Log("dialog-end", "caption=" + sim::Quote(dialogTemplate.caption) +
                                     " result=failed error=" + std::to_string(GetLastError()));
    return dialog;
}

INT_PTR RunModal(HWND dialog) {
    std::wstring caption = sim::user::DialogName(dialog);
    INT_PTR result = 0;
    sim::user::ModalEnd end = sim::user::RunModalDialog(dialog, &result);
    std::string how = end == sim::user::ModalEnd::Ended      ? std::to_string(result)
                      : end == sim::user::ModalEnd::Quit      ? std::string("quit")
                                                              : std::string("destroyed");
    sim::Dev().Log("dialog-end", "caption=" + sim::Quote(caption) + " result=" + how);
    return end == sim::user::ModalEnd::Ended ? result : 0;
}

}  // namespace

HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam) {
    return Open("CreateDialogParamW", instance, templateName, nullptr, parent, dialogProc, initParam, false);
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW memory, HWND parent, DLGPROC dialogProc,
                                       LPARAM initParam) {
    if (memory == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Open("CreateDialogIndirectParamW", instance, nullptr, memory, parent, dialogProc, initParam, false);
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam) {
    HWND dialog = Open("DialogBoxParamW", instance, templateName, nullptr, parent, dialogProc, initParam, true);
    return dialog == nullptr ? -1 : RunModal(dialog);
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW memory, HWND parent, DLGPROC dialogProc,
                                       LPARAM initParam) {
    if (memory == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND dialog = Open("DialogBoxIndirectParamW", instance, nullptr, memory, parent, dialogProc, initParam, true);
    return dialog == nullptr ? -1 : RunModal(dialog);
}
