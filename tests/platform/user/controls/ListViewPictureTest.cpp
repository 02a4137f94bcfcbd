// The list view on the screen, compared with the committed pictures
// (platform/gdi/PixelTest.h): a report with a header, icons and a
// selection in a full-screen dialog on the 240x320 Pocket PC and on the
// 480x640 one; a list without a header scrolled to its end, its selection
// shown grey while the focus is elsewhere; and the red dots of a tap and hold
// growing round the pen.
#include "ListViewFixture.h"
#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"
#include "user/UserState.h"

namespace {

// Pairs with kActions by position: item 2 shows "Talk" in the first column and "Phone" in the
// second. An entry added to one array needs its partner at the same place in the other, and a new
// row changes the committed pictures.
const wchar_t* const kButtons[] = {L"Left soft key", L"Right soft key", L"Talk",     L"End",      L"Volume up",
                                   L"Volume down",   L"Button 1",       L"Button 2", L"Button 3", L"Button 4",
                                   L"Camera",        L"Record",         L"Action"};
const wchar_t* const kActions[] = {L"Menu",    L"Contacts",    L"Phone",      L"Hang up",  L"Louder",
                                   L"Quieter", L"Calendar",    L"Today",      L"Task manager", L"Keep awake",
                                   L"Camera",  L"Voice note",  L"Start menu"};

// Has to run after Parent() is reset, which would wipe the texts, and before the dialog starts,
// because the set-ups take the item count from names.size().
void FillParent() {
    ListParent& parent = Parent();
    parent.names.assign(std::begin(kButtons), std::end(kButtons));
    parent.details.assign(std::begin(kActions), std::end(kActions));
}

void AddColumn(HWND list, int index, const wchar_t* title, int width) {
    // pszText is not const, so the title is passed as a writable copy that lives until the insert
    // returns.
    std::wstring text = title;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = text.data();
    // Ties the column to the sub-item of the same number, so column 1 asks the parent for its
    // details and not for its names.
    column.iSubItem = index;
    ListView_InsertColumn(list, index, &column);
}

// A full-screen dialog whose list view takes its upper part (all of it, or half).
void FullScreen(HWND dialog, HWND list, bool half) {
    // The dialog gets its full-screen size here, so the client area can only be measured after
    // this call.
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    RECT client{};
    GetClientRect(dialog, &client);
    // Seven pixels are kept free at the top and the bottom. The button's share grows with the
    // small icon: 30 pixels for 16-pixel icons, 60 for 32. A client 268 high with 16-pixel icons
    // gives a list of 224, and below a gap of 4 a button of 26 that ends at 261.
    int height = half ? (client.bottom - 14) / 2 : client.bottom - 14 - 30 * GetSystemMetrics(SM_CXSMICON) / 16;
    MoveWindow(list, 7, 7, client.right - 14, height, TRUE);
    MoveWindow(GetDlgItem(dialog, IDOK), 7, height + 11, client.right - 14, client.bottom - height - 18, TRUE);
}

// One screen to compare: `profile` is a file of the profiles folder, `name` both the committed
// picture and the trace of a failure, and `style` is added to the list's common window styles.
struct Picture {
    const char* profile;
    const char* name;
    DWORD style;
    // Called with the dialog and then the list, before either has been painted.
    std::function<void(HWND, HWND)> setUp;
    // What the person does before the picture is taken, and after.
    std::function<void(sim::Device&)> before, after;
};

// Where a row's label is on the screen, noted by a set-up.
POINT& NotedRow() {
    // Static because the set-up writes it inside the program while the steps before and after the
    // picture read it from the test. Show does not reset it, so only a picture whose set-up calls
    // NoteRow may use it.
    static POINT point{};
    return point;
}

// The rectangle is in the list's client coordinates and the pen works in the screen's, hence the
// added origin. Columns, images and item count must be in place first, or the row would not be
// where it is noted.
void NoteRow(HWND list, int item) {
    RECT rect{};
    ListView_GetItemRect(list, item, &rect, LVIR_LABEL);
    POINT origin = sim::user::ClientOrigin(*sim::user::FindWindowRecord(list));
    NotedRow() = POINT{origin.x + (rect.left + rect.right) / 2, origin.y + (rect.top + rect.bottom) / 2};
}

// Boots a fresh device for each picture, so nothing painted earlier can show. A failed boot
// returns from this function only, and a caller's loop goes on to its next picture.
void Show(const Picture& picture) {
    SCOPED_TRACE(picture.name);
    sim::Device device;
    std::string error;
    ASSERT_TRUE(device.Boot(sim::Device::ProfilesFolder() + "/" + picture.profile, TestDeviceFolder("pictures"), true, &error))
        << error;
    InstallDialogProgram(device);
    // The log and the parent are shared between tests, so both start empty here; the texts, the
    // set-up and the handler follow, before the program can ask for them.
    Heard() = DialogLog{};
    Parent() = ListParent{};
    FillParent();
    Parent().setUp = picture.setUp;
    Heard().handle = &AnswerList;
    // The sizes in this template are placeholders: FullScreen gives the dialog, the list and the
    // button their real ones.
    TemplateBuilder built(WS_POPUP | WS_CAPTION, 0, 0, 100, 100, L"Buttons", 8, L"MS Shell Dlg");
    built.Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | picture.style, 0, 0, 10, 10, kListId, L"SysListView32", L"")
        .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_LEFT | BS_TOP, 0, 0, 10, 10, IDOK, 0x0080,
              L"What each button of the device does");
    const DLGTEMPLATE* memory = built.Get();
    DWORD process = StartDialogProgram(device, [memory](HINSTANCE instance) {
        Instance() = instance;
        DialogBoxIndirectParamW(instance, memory, nullptr, &RecordingDialogProc, 0);
    });
    // Lets the dialog open, run its set-up and paint before the person's steps or the comparison.
    device.RunFor(100);
    if (picture.before) picture.before(device);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), picture.name));
    // Runs before Escape, so that a pen still down is lifted before the dialog is asked to close.
    if (picture.after) picture.after(device);
    device.TypeKey(VK_ESCAPE);
    device.RunFor(100);
    // The leak count means something only once the program has ended, so that is checked first.
    EXPECT_FALSE(device.Running(process));
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    Heard() = DialogLog{};
    Parent() = ListParent{};
}

void ReportWithSelection(HWND dialog, HWND list) {
    FullScreen(dialog, list, false);
    RECT client{};
    GetClientRect(list, &client);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // Taken from the list's client width after FullScreen has sized it, 11 parts of 20: a client
    // 200 wide gives 110. The same set-up thus fits both screens.
    AddColumn(list, 0, L"Button", client.right * 11 / 20);
    AddColumn(list, 1, L"Action", 10);
    // On the last column this fills what the first leaves, so the width of 10 given above never
    // shows.
    ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
    ListView_SetImageList(list, MakeSmallImages(Instance()), LVSIL_SMALL);
    // The count comes before the state: an item has to exist before it can be selected.
    ListView_SetItemCount(list, static_cast<int>(Parent().names.size()));
    ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
}

TEST(ListViewPictureTest, AReportWithIconsAndASelectionOnTheSmallAndTheLargeScreen) {
    DWORD style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    for (const Picture& picture : {Picture{"ppc-phone-wm5.profile", "listview-240x320", style, &ReportWithSelection},
                                   Picture{"ppc-vga.profile", "listview-480x640", style, &ReportWithSelection}})
        Show(picture);
}

TEST(ListViewPictureTest, AListScrolledToItsEndShowsItsSelectionGreyWithoutTheFocus) {
    Show(Picture{"ppc-phone-wm5.profile", "listview-scrolled-240x320",
                 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_NOCOLUMNHEADER,
                 [](HWND dialog, HWND list) {
                     FullScreen(dialog, list, true);
                     ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
                     AddColumn(list, 0, L"", 10);
                     ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
                     ListView_SetImageList(list, MakeSmallImages(Instance()), LVSIL_SMALL);
                     int count = static_cast<int>(Parent().names.size());
                     ListView_SetItemCount(list, count);
                     // With 13 items this is item 10, "Camera", near enough to the end to show
                     // once the last item is scrolled into view.
                     ListView_SetItemState(list, count - 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                     ListView_EnsureVisible(list, count - 1, FALSE);
                     // The button takes the focus, and LVS_SHOWSELALWAYS keeps the selection
                     // visible without it.
                     SetFocus(GetDlgItem(dialog, IDOK));
                 }});
}

TEST(ListViewPictureTest, ThePenHeldOnARowSelectsItAndTheRedDotsGrowRoundIt) {
    // The profile's hold time (500 ms): six of the eight dots show at two thirds of it.
    Show(Picture{"ppc-phone-wm5.profile", "listview-hold-240x320", LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA,
                 [](HWND dialog, HWND list) {
                     ReportWithSelection(dialog, list);
                     // Last, when the rows have their final places.
                     NoteRow(list, 4);
                 },
                 [](sim::Device& device) {
                     device.PenDown(NotedRow().x, NotedRow().y);
                     // 500 * 6 / 9 is 333 in whole numbers, and 5 more makes 338 ms: past the
                     // sixth ninth of the hold time, before the seventh at 389, and short of the
                     // 500 that would complete the hold.
                     device.RunFor(500 * 6 / 9 + 5);
                 },
                 [](sim::Device& device) {
                     device.PenUp(NotedRow().x, NotedRow().y);
                     device.RunFor(100);
                 }});
}

}  // namespace
