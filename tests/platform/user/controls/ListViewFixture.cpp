/*
 * Runs a dialog with a list view and a button in the simulated program, and keeps what the list
 * asks of its parent and tells it. Open resets the shared ListParent, builds the template and
 * starts the program; AnswerList then runs the test's set-up, supplies item texts and records
 * notifications. InProgram goes the other way: it parks a function in the ListParent and sends
 * WM_APP, so the function runs inside the dialog procedure. Because this state is static and
 * outlives a test, TearDown clears it.
 */
#include "ListViewFixture.h"

#include <cwchar>
#include <optional>

#include "user/UserState.h"
#include "user/controls/Control.h"

namespace {

// Static, so the template memory stays in place after Open returns. It is optional because every
// Open builds a new one with its own list style.
std::optional<TemplateBuilder>& Template() {
    static std::optional<TemplateBuilder> built;
    return built;
}

// Column 0 reads the names and any other column the details. A negative or too large index gives
// the static empty string, so the returned reference is valid in every case.
const std::wstring& TextFor(const ListParent& parent, int item, int subItem) {
    static const std::wstring kNone;
    const std::vector<std::wstring>& texts = subItem == 0 ? parent.names : parent.details;
    return item >= 0 && static_cast<size_t>(item) < texts.size() ? texts[static_cast<size_t>(item)] : kNone;
}

void GiveItem(ListParent& parent, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // Noted before anything is filled in, so it holds the mask and the room as the list sent them.
    parent.asked.push_back(Asked{item.iItem, item.iSubItem, item.mask, item.cchTextMax});
    const std::wstring& text = TextFor(parent, item.iItem, item.iSubItem);
    if (item.mask & LVIF_TEXT) {
        if (parent.pointAtOwnText) {
            // The list gets a pointer into the parent's own string, so that string must stay
            // unchanged for as long as the list may read it.
            item.pszText = const_cast<LPWSTR>(text.c_str());
        } else if (item.pszText != nullptr && item.cchTextMax > 0) {
            // wcsncpy writes no terminator when it cuts a text, so the last place is set to zero
            // by hand. With room for 4, "Item 7" becomes "Ite".
            std::wcsncpy(item.pszText, text.c_str(), static_cast<size_t>(item.cchTextMax - 1));
            item.pszText[item.cchTextMax - 1] = 0;
        }
    }
    // Goes round the four images that MakeSmallImages loads: item 6 gets image 2.
    if (item.mask & LVIF_IMAGE) item.iImage = item.iItem % 4;
}

// The code tells which larger structure the header is the start of, so a cast is valid only under
// its own cases. Any other code keeps just the code and the sender's id.
Told Read(const NMHDR& header) {
    Told told{header.code};
    told.from = header.idFrom;
    switch (header.code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM:
    case LVN_DELETEALLITEMS:
    case LVN_COLUMNCLICK: {
        const auto& list = reinterpret_cast<const NMLISTVIEW&>(header);
        told.item = list.iItem;
        told.oldState = list.uOldState;
        told.newState = list.uNewState;
        // A click on a header names its column in iSubItem and belongs to no item, so the column
        // is stored as the item here.
        if (header.code == LVN_COLUMNCLICK) told.item = list.iSubItem;
        break;
    }
    case LVN_ITEMACTIVATE:
    case NM_CLICK: {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        told.item = activate.iItem;
        told.newState = activate.uNewState;
        told.point = activate.ptAction;
        break;
    }
    case GN_CONTEXTMENU: {
        const auto& held = reinterpret_cast<const NMRGINFO&>(header);
        told.item = static_cast<int>(held.dwItemSpec);
        told.point = held.ptAction;
        break;
    }
    default:
        break;
    }
    return told;
}

}  // namespace

// Returns true when it has answered the message itself, with the result in answer. Requests for
// item contents go into asked and cache hints into hints, so told holds only the remaining
// notifications of the list.
bool AnswerList(HWND dialog, UINT message, WPARAM, LPARAM lParam, BOOL* answer) {
    ListParent& parent = Parent();
    switch (message) {
    case WM_INITDIALOG:
        if (parent.setUp) parent.setUp(dialog, GetDlgItem(dialog, kListId));
        // A set-up that placed the focus keeps it.
        if (GetFocus() == nullptr || !IsChild(dialog, GetFocus())) return false;
        *answer = FALSE;
        return true;
    case WM_APP:
        if (parent.step) parent.step();
        *answer = TRUE;
        return true;
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.idFrom != kListId) return false;
        if (header.code == LVN_GETDISPINFOW) {
            GiveItem(parent, reinterpret_cast<NMLVDISPINFOW&>(header));
            *answer = TRUE;
            return true;
        }
        if (header.code == LVN_ODCACHEHINT) {
            const auto& hint = reinterpret_cast<const NMLVCACHEHINT&>(header);
            parent.hints.emplace_back(hint.iFrom, hint.iTo);
            return false;
        }
        Told told = Read(header);
        // Recorded before the refusal below, so a change that is turned down still shows in the
        // log.
        parent.told.push_back(told);
        if (header.code == LVN_ITEMCHANGING && told.item == parent.refused) {
            // For WM_NOTIFY a dialog procedure's return value says only that the message was
            // handled. The real result, TRUE to forbid the change, has to be stored in
            // DWL_MSGRESULT.
            SetWindowLongW(dialog, DWL_MSGRESULT, TRUE);
            *answer = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Null until the program that Open starts has stored its handle here; SetUpOwnerData needs it to
// load the icons.
HINSTANCE& Instance() {
    static HINSTANCE instance = nullptr;
    return instance;
}

ListParent& Parent() {
    static ListParent parent;
    return parent;
}

std::vector<UINT> ListParent::Codes() const {
    std::vector<UINT> codes;
    for (const Told& each : told) codes.push_back(each.code);
    return codes;
}

std::vector<Told> ListParent::Only(UINT code) const {
    std::vector<Told> found;
    for (const Told& each : told)
        if (each.code == code) found.push_back(each);
    return found;
}

// The order of the ids fixes the image indexes 0 to 3. The image list copies each icon, so the
// icon can be destroyed at once; the image list itself passes to the caller.
HIMAGELIST MakeSmallImages(HINSTANCE instance) {
    HIMAGELIST images = ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                         ILC_MASK | ILC_COLOR16, 4, 0);
    for (int id : {IDI_TEST, IDI_GREEN, IDI_RED, IDI_ACTION}) {
        HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(id));
        ImageList_AddIcon(images, icon);
        DestroyIcon(icon);
    }
    return images;
}

// Meant for a list with LVS_OWNERDATA: the list is told only how many items there are and asks for
// their texts through LVN_GETDISPINFOW. The names are therefore filled in before the count is set.
void SetUpOwnerData(HWND list, int count) {
    ListParent& parent = Parent();
    parent.names.clear();
    for (int item = 0; item < count; ++item) parent.names.push_back(L"Item " + std::to_wstring(item));
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    WCHAR title[] = L"Name";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 200;
    column.pszText = title;
    ListView_InsertColumn(list, 0, &column);
    ListView_SetImageList(list, MakeSmallImages(Instance()), LVSIL_SMALL);
    ListView_SetItemCount(list, count);
}

void ListViewFixture::SetUp() {
    Heard() = DialogLog{};
    sim::Profile profile;
    // The profile is written out here so that the hold time equals kHoldMs, the constant the tests
    // can wait by.
    profile.Parse("[device]\nname = List test device\n[screen]\nwidth = 240\nheight = 320\n[input]\nhold_ms = " +
                      std::to_string(kHoldMs) + "\n",
                  ".", nullptr);
    std::string error;
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("listview"), true, &error)) << error;
    InstallDialogProgram(device);
}

// The ListParent and the handler must be ready before the program starts, because WM_INITDIALOG
// uses both.
void ListViewFixture::Open(DWORD style, std::function<void(HWND, HWND)> setUp, bool ownLoop) {
    Parent() = ListParent{};
    Parent().setUp = std::move(setUp);
    Heard().handle = &AnswerList;
    Template().emplace(WS_POPUP | WS_CAPTION, 0, 20, 150, 110, L"List", 8, L"MS Shell Dlg");
    Template()->Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | style, 4, 4, 142, 90, kListId, L"SysListView32", L"")
        .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 96, 50, 12, kButtonId, 0x0080, L"Button");
    const DLGTEMPLATE* memory = Template()->Get();
    process = StartDialogProgram(device, [memory, ownLoop](HINSTANCE instance) {
        Instance() = instance;
        if (!ownLoop) {
            DialogBoxIndirectParamW(instance, memory, nullptr, &RecordingDialogProc, 0);
            return;
        }
        // The program's own loop calls no IsDialogMessage, so keys such as Tab and Enter reach the
        // focused control without the dialog's handling. The loop ends once the window is hidden.
        HWND shown = CreateDialogIndirectParamW(instance, memory, nullptr, &RecordingDialogProc, 0);
        ShowWindow(shown, SW_SHOW);
        MSG message;
        while (IsWindowVisible(shown) && GetMessageW(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        DestroyWindow(shown);
    });
    // Gives the program time to create the dialog before it is looked up.
    device.RunFor(10);
    dialog = Find(L"List");
    ASSERT_NE(dialog, nullptr);
    list = ItemOf(dialog, kListId);
    ASSERT_NE(list, nullptr);
}

// SendMessageW returns only after the dialog procedure has run the step, so a step may capture the
// caller's locals by reference. It is cleared afterwards so that a later WM_APP does not run it
// again.
void ListViewFixture::InProgram(std::function<void()> step) {
    Parent().step = std::move(step);
    device.Call([&] { SendMessageW(dialog, WM_APP, 0, 0); });
    Parent().step = nullptr;
}

LRESULT ListViewFixture::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    InProgram([&] { result = SendMessageW(list, message, wParam, lParam); });
    return result;
}

// Starting from -1 makes the search include item 0; the answer is -1 when no item has the state.
int ListViewFixture::Selected() { return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
int ListViewFixture::Focused() { return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }

POINT ListViewFixture::OnRow(int item, int part) {
    RECT rect{};
    // LVM_GETITEMRECT reads the wanted part of the item from left and then overwrites the whole
    // rectangle, so this must be set before the call.
    rect.left = part;
    Send(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
    POINT origin = sim::user::ClientOrigin(*sim::user::FindWindowRecord(list));
    return POINT{origin.x + (rect.left + rect.right) / 2, origin.y + (rect.top + rect.bottom) / 2};
}

void ListViewFixture::TapRow(int item) {
    POINT at = OnRow(item);
    device.Tap(at.x, at.y);
    device.RunFor(10);
}

void ListViewFixture::Key(BYTE key) {
    device.TypeKey(key);
    device.RunFor(10);
}

// Reads the simulator's record of the control instead of sending messages, so it causes no
// notifications by messages of its own. A window without such a record gives an empty list.
std::vector<std::wstring> ListViewFixture::ShownTexts() {
    std::vector<sim::user::VisibleText> visible;
    if (auto* control = sim::user::ControlOf<sim::user::ControlRecord>(list)) control->VisibleTexts(list, &visible);
    std::vector<std::wstring> texts;
    for (const auto& each : visible) texts.push_back(each.text);
    return texts;
}

void ListViewFixture::TearDown() {
    Parent() = ListParent{};
    Template().reset();
    DialogFixture::TearDown();
}
