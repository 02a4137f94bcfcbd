// The program's messages to a list box and to a combo box, which keeps its
// items in a list box of its own: one sequence of LB_ messages and their
// answers, played on a sorted list box and, as the matching CB_ messages, on
// a sorted drop-down list; item data; and a list that is out of room.
#include <algorithm>

#include "../dialogs/DialogTestProgram.h"

namespace {

// Open passes a function to the dialog's WM_INITDIALOG, and that function sends the messages from
// inside the program. It stores the answers in vectors the test owns, and the test compares them
// once the dialog is up. Each table step goes to the list box and in its CB_ form to the combo
// box, against one expected answer, so a difference between the two controls shows at the step
// where it begins.
constexpr WORD kList = 10, kCombo = 11;

const TemplateBuilder& Lists() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 110, L"Lists", 8, L"MS Shell Dlg");
        b.Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 4, 4, 80, 60, kList, 0x0083, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, 90, 4, 56, 60, kCombo,
                  0x0085, L"");
        return b;
    }();
    return built;
}

// A message of the list box, the combo box's message that does the same, and its answer.
struct Step {
    UINT listMessage;
    UINT comboMessage;
    // Sent as wParam. For the searches -1 means from the first item, for an insertion it means at
    // the end, and for LB_SETCURSEL it takes the selection away.
    int index;
    const wchar_t* text;
    // One value serves both controls, since LB_ERR and CB_ERR are both -1.
    LRESULT answer;
};

// Each step works on what the steps before it left, so one added or moved changes the answers
// after it. The four additions give Apple, apple, banana, pear, with pear then selected at 3.
// Deleting item 0 moves pear to 2, and zebra put in front moves it back to 3. With "last" appended
// at 4, deleting item 3 removes pear and its selection, leaving zebra, apple, banana, last.
const Step kSteps[] = {
    {LB_ADDSTRING, CB_ADDSTRING, 0, L"pear", 0},
    {LB_ADDSTRING, CB_ADDSTRING, 0, L"Apple", 0},
    {LB_ADDSTRING, CB_ADDSTRING, 0, L"banana", 1},
    {LB_ADDSTRING, CB_ADDSTRING, 0, L"apple", 1},  // after the equal "Apple": equal texts keep their order
    {LB_GETCOUNT, CB_GETCOUNT, 0, nullptr, 4},
    {LB_FINDSTRING, CB_FINDSTRING, -1, L"BA", 2},
    {LB_FINDSTRING, CB_FINDSTRING, 2, L"ba", 2},  // from after the start round to it
    {LB_FINDSTRING, CB_FINDSTRING, -1, L"x", LB_ERR},
    {LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, -1, L"APPLE", 0},
    {LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, 0, L"apple", 1},
    {LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, -1, L"app", LB_ERR},
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, LB_ERR},
    {LB_SELECTSTRING, CB_SELECTSTRING, -1, L"pe", 3},
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, 3},
    {LB_SETCURSEL, CB_SETCURSEL, 7, nullptr, LB_ERR},  // past the end: the selection stays
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, 3},
    {LB_GETTEXTLEN, CB_GETLBTEXTLEN, 2, nullptr, 6},
    {LB_GETTEXTLEN, CB_GETLBTEXTLEN, 4, nullptr, LB_ERR},
    {LB_DELETESTRING, CB_DELETESTRING, 0, nullptr, 3},
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, 2},  // the selected item moved up with the rest
    {LB_INSERTSTRING, CB_INSERTSTRING, 0, L"zebra", 0},  // inserting does not sort
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, 3},
    {LB_INSERTSTRING, CB_INSERTSTRING, 9, L"far", LB_ERR},
    {LB_INSERTSTRING, CB_INSERTSTRING, -1, L"last", 4},
    {LB_DELETESTRING, CB_DELETESTRING, 3, nullptr, 4},  // the selected one: nothing is selected then
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, LB_ERR},
    {LB_DELETESTRING, CB_DELETESTRING, 4, nullptr, LB_ERR},
    {LB_SETCURSEL, CB_SETCURSEL, 1, nullptr, 1},
    {LB_SETCURSEL, CB_SETCURSEL, -1, nullptr, LB_ERR},  // no selection, and the answer says so
    {LB_GETCURSEL, CB_GETCURSEL, 0, nullptr, LB_ERR},
};

struct ListMessageTest : DialogFixture {
    // The handler holds its own copy of the function and runs it only for WM_INITDIALOG. It must
    // be in place before OpenModal, because that message comes once, while the dialog is being
    // created.
    void Open(std::function<void(HWND)> atInit) {
        Heard().handle = [atInit](HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
            if (message != WM_INITDIALOG) return false;
            atInit(dialog);
            *answer = TRUE;
            return true;
        };
        OpenModal(Lists().Get(), L"Lists");
    }
    // A notification code travels in a 16-bit word, so a negative one such as LBN_ERRSPACE, which
    // is -2, arrives as 65534. The cast brings the wanted code into the same form; without it such
    // codes would never match.
    size_t Count(int id, int code) {
        std::vector<int> codes = Heard().Commands(id);
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), static_cast<WORD>(code)));
    }
};

TEST_F(ListMessageTest, ASortedListBoxAndASortedComboBoxAnswerTheSameSequenceAlike) {
    std::vector<LRESULT> list, combo;
    std::vector<std::wstring> listTexts, comboTexts;
    Open([&](HWND dialog) {
        for (const Step& step : kSteps) {
            LPARAM text = reinterpret_cast<LPARAM>(step.text);
            list.push_back(SendDlgItemMessageW(dialog, kList, step.listMessage, static_cast<WPARAM>(step.index), text));
            combo.push_back(SendDlgItemMessageW(dialog, kCombo, step.comboMessage, static_cast<WPARAM>(step.index), text));
        }
        // One buffer serves all the reads. Its text is taken only when the answer is a positive
        // length, so a refused read gives an empty string and not what the read before it left
        // there.
        WCHAR text[16];
        for (int i = 0; i < 4; ++i) {
            listTexts.push_back(SendDlgItemMessageW(dialog, kList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text)) > 0 ? text : L"");
            comboTexts.push_back(SendDlgItemMessageW(dialog, kCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text)) > 0 ? text : L"");
        }
        // Sent after the table so as not to disturb its answers; it selects "banana" for the check
        // of the face below.
        SendDlgItemMessageW(dialog, kCombo, CB_SETCURSEL, 2, 0);
    });
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i], kSteps[i].answer);
        EXPECT_EQ(combo[i], kSteps[i].answer);
    }
    std::vector<std::wstring> order{L"zebra", L"apple", L"banana", L"last"};
    EXPECT_EQ(listTexts, order);
    EXPECT_EQ(comboTexts, order);
    WCHAR face[16] = {};
    device.Call([&] { GetDlgItemTextW(dialog, kCombo, face, 16); });
    EXPECT_EQ(std::wstring(face), L"banana") << "the face shows the selected item";
    EXPECT_EQ(Count(kList, LBN_SELCHANGE), 0u) << "the program's changes tell the parent nothing";
    EXPECT_EQ(Count(kCombo, CBN_SELCHANGE), 0u);
    CloseModal();
}

TEST_F(ListMessageTest, EachItemKeepsTheValueTheProgramHangsOnItThroughSortingAndDeleting) {
    std::vector<LRESULT> answers;
    Open([&](HWND dialog) {
        for (int id : {kList, kCombo}) {
            UINT add = id == kList ? LB_ADDSTRING : CB_ADDSTRING, set = id == kList ? LB_SETITEMDATA : CB_SETITEMDATA;
            UINT get = id == kList ? LB_GETITEMDATA : CB_GETITEMDATA, erase = id == kList ? LB_DELETESTRING : CB_DELETESTRING;
            // "a" comes last on purpose: sorting puts it in front and moves both earlier items,
            // whose values must move with them.
            for (const wchar_t* text : {L"b", L"c", L"a"}) {
                // Sorting decides the position, so the value has to go to the index the addition
                // returned. "b" gets 100 + 98 = 198 and "c" gets 199.
                LRESULT at = SendDlgItemMessageW(dialog, id, add, 0, reinterpret_cast<LPARAM>(text));
                SendDlgItemMessageW(dialog, id, set, static_cast<WPARAM>(at), 100 + text[0]);
            }
            SendDlgItemMessageW(dialog, id, erase, 0, 0);  // "a"
            // Two items are left, so the third read asks one past the end and must answer LB_ERR,
            // as must the attempt to set a value at index 5.
            for (WPARAM i = 0; i < 3; ++i) answers.push_back(SendDlgItemMessageW(dialog, id, get, i, 0));
            answers.push_back(SendDlgItemMessageW(dialog, id, set, 5, 1));
        }
    });
    std::vector<LRESULT> each{100 + 'b', 100 + 'c', LB_ERR, LB_ERR};
    std::vector<LRESULT> both = each;
    both.insert(both.end(), each.begin(), each.end());
    EXPECT_EQ(answers, both);
    CloseModal();
}

TEST_F(ListMessageTest, AListOutOfRoomRefusesTheItemAndTellsTheParent) {
    // Added before Open, as the additions run while the dialog initialises. The fault names only
    // the list box's message, yet the combo box's addition of the same text is refused too, since
    // its items are kept in a list box. "fits" does not match the fault and goes in at index 0.
    device.faults.Add("LB_ADDSTRING", "full", -1);
    std::vector<LRESULT> answers;
    Open([&](HWND dialog) {
        answers.push_back(SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"full")));
        answers.push_back(SendDlgItemMessageW(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"full")));
        answers.push_back(SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"fits")));
        answers.push_back(SendDlgItemMessageW(dialog, kList, LB_GETCOUNT, 0, 0));
    });
    EXPECT_EQ(answers, (std::vector<LRESULT>{LB_ERRSPACE, CB_ERRSPACE, 0, 1}));
    EXPECT_EQ(Count(kList, LBN_ERRSPACE), 1u);
    EXPECT_EQ(Count(kCombo, CBN_ERRSPACE), 1u);
    CloseModal();
}

}  // namespace
