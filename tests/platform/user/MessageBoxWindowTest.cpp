// Message boxes as windows: the box takes the foreground and the keys, its
// keys and buttons answer it, its owner is disabled meanwhile and active
// again after; and the journal lines of a top-level window's life.
#include <cwchar>

#include "UserFixture.h"

namespace {

// What the asking program saw; its owner window is a recorder titled "Owner".
struct Asked {
    HWND owner = nullptr;
    // No button id is negative, so -1 marks a box that has not returned yet.
    int answer = -1;
    bool ownerEnabledAfter = false;
    HWND activeAfter = nullptr, focusAfter = nullptr, foregroundAfter = nullptr;
};
// A program's entry point is a plain function and cannot reach the fixture, so it writes through
// this pointer. SetUp must set it before any asker starts, as AskerProgram does not check it for
// null.
Asked* gAsked = nullptr;

// Program "asker": the command line is the box's type, in decimal.
int AskerProgram(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int) {
    RegisterRecorderClass();
    UINT type = static_cast<UINT>(std::wcstoul(arguments, nullptr, 10));
    HWND owner = CreateWindowExW(0, L"Recorder", L"Owner", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                 nullptr, instance, nullptr);
    gAsked->owner = owner;
    gAsked->answer = MessageBoxW(owner, L"Save the changes to the notes before closing them?", L"Notes", type);
    // The state is read straight after the box returns and before DestroyWindow, which would
    // itself take activation and focus away from the owner.
    gAsked->ownerEnabledAfter = IsWindowEnabled(owner) != FALSE;
    gAsked->activeAfter = GetActiveWindow();
    gAsked->focusAfter = GetFocus();
    gAsked->foregroundAfter = GetForegroundWindow();
    // The window goes first because a class that still has windows cannot be unregistered, and
    // Finish expects no leaks.
    DestroyWindow(owner);
    UnregisterClassW(L"Recorder", instance);
    return 0;
}

struct BoxWindowTest : UserFixture {
    Asked asked;
    void SetUp() override {
        UserFixture::SetUp();
        gAsked = &asked;
        sim::Device::RegisterProgram(L"asker", &AskerProgram);
        device.InstallProgram(L"\\Windows\\asker.exe", L"asker");
    }
    void TearDown() override {
        gAsked = nullptr;
        UserFixture::TearDown();
    }
    DWORD Ask(UINT type) {
        // Cleared before the program starts, since the looping tests call this once per case and
        // an answer left from the last case could pass for a new one.
        asked = Asked{};
        Recorded().messages.clear();
        DWORD process = device.Start(L"\\Windows\\asker.exe", std::to_wstring(type));
        // Lets the program create its owner and open the box; it then waits inside MessageBoxW
        // while the test goes on.
        device.RunFor(10);
        return process;
    }
    HWND Box() {
        HWND box = nullptr;
        device.Call([&] { box = FindWindowW(L"Dialog", L"Notes"); });
        return box;
    }
    RECT BoxRect() {
        RECT rect{};
        HWND box = Box();
        device.Call([&] { GetWindowRect(box, &rect); });
        return rect;
    }
    size_t KeysTo(HWND window) {
        size_t keys = 0;
        // Key downs, key ups and characters all count, as they lie between WM_KEYFIRST and
        // WM_KEYLAST.
        for (const Received& received : Recorded().messages)
            if (received.window == window && received.message >= WM_KEYFIRST && received.message <= WM_KEYLAST) ++keys;
        return keys;
    }
    // Ends the box with the person's answer when a key left it open; the
    // program then ends, leaving nothing behind.
    void Finish(DWORD process, int answer) {
        if (device.OpenMessageBoxes() > 0) device.AnswerMessageBox(answer);
        // After an answer AskerProgram still has to note the state, destroy its window and return,
        // so it needs time before it can count as ended.
        device.RunFor(10);
        EXPECT_FALSE(device.Running(process));
        EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }
};

TEST_F(BoxWindowTest, TheBoxIsAnOwnedWindowWithTheForegroundAndTheKeysWhileItsOwnerIsDisabled) {
    DWORD process = Ask(MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(device.OpenMessageBoxes(), 1);
    HWND box = Box();
    ASSERT_NE(box, nullptr);
    device.Call([&] {
        EXPECT_EQ(GetForegroundWindow(), box);
        EXPECT_EQ(GetWindow(box, GW_OWNER), asked.owner);
        EXPECT_FALSE(IsWindowEnabled(asked.owner));
        EXPECT_EQ(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "topmost only with MB_TOPMOST";
    });
    RECT rect = BoxRect();
    // The sum of two edges is twice the middle: a box from 20 to 220 gives 240, a middle of 120.
    EXPECT_EQ(rect.left + rect.right, 240) << "centred across";
    EXPECT_LE(rect.right - rect.left, 224) << "a margin on each side";
    // An odd height cannot be centred exactly: 101 high, from 109 to 210, gives 319, which the
    // tolerance of 1 admits.
    EXPECT_NEAR(rect.top + rect.bottom, 320, 1) << "centred down";

    device.TypeKey('A');
    device.TypeKey(VK_ESCAPE);  // a Yes/No box has no Cancel: it stays
    device.RunFor(10);
    EXPECT_EQ(KeysTo(asked.owner), 0u) << "keys go to the box, not the program behind";
    EXPECT_EQ(device.OpenMessageBoxes(), 1);

    device.TypeKey(VK_RETURN);
    device.RunFor(10);
    EXPECT_EQ(asked.answer, IDYES);
    EXPECT_TRUE(asked.ownerEnabledAfter);
    EXPECT_EQ(asked.activeAfter, asked.owner) << "the owner is active again";
    EXPECT_EQ(asked.focusAfter, asked.owner);
    EXPECT_EQ(asked.foregroundAfter, asked.owner);
    // Counted again after the box has gone, to show that the Return which closed it did not reach
    // the owner that took the focus back.
    EXPECT_EQ(KeysTo(asked.owner), 0u);
    Finish(process, IDNO);
}

// An OK-only box answers Escape with IDOK though it has no Cancel, while Yes/No and
// Abort/Retry/Ignore stay open.
TEST_F(BoxWindowTest, EnterAnswersWithTheDefaultButtonAndEscapeWithCancelWhereTheBoxHasOne) {
    struct Case {
        UINT type;
        BYTE key;
        int answer;  // 0: the box stays open
    } cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNO, VK_ESCAPE, 0},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_ESCAPE, IDCANCEL},
        {MB_ABORTRETRYIGNORE, VK_ESCAPE, 0},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, VK_RETURN, IDRETRY},  // no third button: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " key " + std::to_string(c.key));
        DWORD process = Ask(c.type);
        device.TypeKey(c.key);
        device.RunFor(10);
        EXPECT_EQ(device.OpenMessageBoxes(), c.answer == 0 ? 1 : 0);
        if (c.answer != 0) EXPECT_EQ(asked.answer, c.answer);
        // The low four bits name the button set: MB_YESNO | MB_DEFBUTTON2 is 0x104 and masks to 4,
        // MB_YESNO. The answer matters only where Escape left the box open, in the Yes/No and the
        // Abort/Retry/Ignore case, so IDNO and IDABORT are enough.
        Finish(process, (c.type & 0x0F) == MB_YESNO ? IDNO : IDABORT);
    }
}

// The focus starts on Yes, with No and Cancel after it, so one Tab reaches No and two Rights reach
// Cancel.
TEST_F(BoxWindowTest, TabAndTheArrowsMoveTheFocusAlongTheButtonsAndEnterAnswersTheFocusedOne) {
    struct Case {
        std::vector<BYTE> keys;
        int answer;
    } cases[] = {
        {{VK_TAB, VK_RETURN}, IDNO},
        {{VK_RIGHT, VK_RIGHT, VK_RETURN}, IDCANCEL},
        {{VK_LEFT, VK_RETURN}, IDCANCEL},  // round from the first to the last
        {{VK_TAB, VK_SPACE}, IDNO},        // Space presses the focused button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        DWORD process = Ask(MB_YESNOCANCEL);
        for (BYTE key : c.keys) device.TypeKey(key);
        device.RunFor(10);
        EXPECT_EQ(asked.answer, c.answer);
        Finish(process, IDCANCEL);
    }
}

TEST_F(BoxWindowTest, TheButtonThePenGoesDownAndUpOnAnswers) {
    // A Yes/No box's buttons lie either side of its middle, above its bottom margin.
    DWORD process = Ask(MB_YESNO);
    RECT rect = BoxRect();
    int middle = (rect.left + rect.right) / 2, row = rect.bottom - 14;
    HWND box = Box();
    device.Tap(middle, (rect.top + rect.bottom) / 2);  // the text: no button
    device.RunFor(10);
    EXPECT_EQ(device.OpenMessageBoxes(), 1);
    // The posted positions are relative to the box, so its corner is taken off the screen points:
    // with a box from 20 to 220 the middle is 120, yes.x is 80 and no.x is 120.
    POINT yes{middle - 20 - rect.left, row - rect.top}, no{middle + 20 - rect.left, row - rect.top};
    device.Call([&] {  // down on Yes, up on No: neither
        // Posted by hand because Tap takes a single point, and this needs down and up at different
        // ones.
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(yes.x, yes.y));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(no.x, no.y));
    });
    device.RunFor(10);
    EXPECT_EQ(device.OpenMessageBoxes(), 1);
    device.Tap(middle + 20, row);
    device.RunFor(10);
    EXPECT_EQ(asked.answer, IDNO);
    EXPECT_EQ(asked.foregroundAfter, asked.owner);
    Finish(process, IDNO);
}

TEST_F(BoxWindowTest, AnAnswerOfThePersonAndTheBoxWindowInTheJournal) {
    DWORD process = Ask(MB_OKCANCEL | MB_TOPMOST);
    device.AnswerMessageBox(IDCANCEL);
    device.RunFor(10);
    EXPECT_EQ(asked.answer, IDCANCEL);
    std::vector<std::string> lines;
    // Keeps only the box's own lines and cuts off what stands before the program's name, so the
    // checks below can match from the first character.
    for (const std::string& line : device.journal.Since())
        if (line.find("message-box") != std::string::npos || line.find("\"Dialog\"") != std::string::npos)
            lines.push_back(line.substr(line.find("asker.exe")));
    ASSERT_EQ(lines.size(), 5u) << device.journal.Text();
    EXPECT_EQ(lines[0].substr(0, 32), "asker.exe message-box owner=Reco");
    // Stops at rect= and is compared as a prefix, so the box's size and place are not fixed here.
    std::string window = "class=\"Dialog\" title=\"Notes\" process=asker.exe rect=";
    EXPECT_EQ(lines[1].find("asker.exe window-shown " + window), 0u) << lines[1];
    EXPECT_EQ(lines[2].find("asker.exe window-foreground " + window), 0u) << lines[2];
    EXPECT_EQ(lines[3].find("asker.exe window-destroyed " + window), 0u) << lines[3];
    EXPECT_EQ(lines[4], "asker.exe message-box-answer answer=IDCANCEL caption=\"Notes\"");
    Finish(process, IDCANCEL);
}

TEST_F(UserFixture, ATopLevelWindowsLifeIsInTheJournalAndItsChildrenAreNot) {
    device.Call([&] {
        RegisterRecorderClass();
        HWND window = CreateWindowExW(0, L"Recorder", L"Tool", 0, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
        HWND child = CreateWindowExW(0, L"Recorder", L"Part", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window, nullptr,
                                     nullptr, nullptr);
        MoveWindow(window, 12, 20, 100, 50, TRUE);  // hidden: no line
        ShowWindow(window, SW_SHOW);
        // SWP_NOMOVE makes the two zeros ignored: the window stays at 12,20 and only its size
        // changes, to 120 by 60.
        SetWindowPos(window, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
        MoveWindow(child, 1, 1, 6, 6, TRUE);
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    });
    std::vector<std::string> lines;
    for (const std::string& line : device.journal.Since())
        if (line.find(" window-") != std::string::npos && line.find("test.exe") != std::string::npos)
            lines.push_back(line.substr(line.find("test.exe")));
    std::string tool = "class=\"Recorder\" title=\"Tool\" process=test.exe rect=";
    // Rectangles read as x, y, width, height. The first line already has 12 instead of 10 because
    // the move was made while the window was hidden.
    std::vector<std::string> expected = {
        "test.exe window-shown " + tool + "12,20,100,50",
        "test.exe window-foreground " + tool + "12,20,100,50",
        "test.exe window-moved " + tool + "12,20,120,60",
        "test.exe window-hidden " + tool + "12,20,120,60",
        "test.exe window-destroyed " + tool + "12,20,120,60",
    };
    EXPECT_EQ(lines, expected) << device.journal.Text();
}

}  // namespace
