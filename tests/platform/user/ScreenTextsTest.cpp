// What the screen shows, found through the window tree: the texts a
// control's record tells, a control's window text when it tells none, a
// caption, each with the part of it that windows above leave to be seen and
// the point a person taps. The controls here are fakes that tell what a
// test gives them, as a list control tells its rows.
#include <optional>

#include "UserFixture.h"
#include "user/ScreenTexts.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace {

using sim::user::ScreenText;
using sim::user::VisibleText;

struct FakeControl : sim::user::ControlRecord {
    std::vector<VisibleText> told;
    void VisibleTexts(HWND, std::vector<VisibleText>* texts) const override { *texts = told; }
};

VisibleText Told(const wchar_t* text, RECT rect, int item = -1, bool enabled = true, bool label = false) {
    VisibleText told;
    told.text = text;
    told.rect = rect;
    told.item = item;
    told.enabled = enabled;
    told.label = label;
    return told;
}

HWND Child(HWND parent, const wchar_t* text, DWORD style, int x, int y, int width, int height,
           std::vector<VisibleText> told) {
    HWND child =
        CreateWindowExW(0, L"Recorder", text, WS_CHILD | style, x, y, width, height, parent, nullptr, nullptr, nullptr);
    sim::user::AttachControl<FakeControl>(child)->told = std::move(told);
    return child;
}

struct ScreenTextsTest : UserFixture {
    HWND frame = nullptr, cover = nullptr;
    // A frame at (10, 40) with a caption, its client area from (11, 67),
    // 198 by 122; a list of three rows, a control of its own text, one that
    // shows none, one hidden, one behind a window above, a disabled one that
    // reaches past the frame, and that window above: (0, 110) to (70, 160).
    void SetUp() override {
        UserFixture::SetUp();
        Recorded().setUp[L"Host"] = [this](HWND) {
            frame = CreateWindowExW(0, L"Recorder", L"Frame", WS_VISIBLE | WS_CAPTION, 10, 40, 200, 150, nullptr,
                                    nullptr, nullptr, nullptr);
            Child(frame, L"rows", WS_VISIBLE, 5, 5, 100, 60,
                  {Told(L"Apple", {0, 0, 100, 20}, 0), Told(L"Pear", {0, 20, 100, 40}, 1, false),
                   Told(L"Plum", {0, 40, 100, 60}, 2)});
            Child(frame, L"Plain", WS_VISIBLE, 110, 5, 80, 20, {});
            Child(frame, L"Blank", WS_VISIBLE, 110, 30, 80, 20, {Told(L"", {0, 0, 80, 20})});
            Child(frame, L"Unseen", 0, 110, 55, 80, 20, {});
            Child(frame, L"Behind", WS_VISIBLE, 5, 70, 40, 20, {});
            Child(frame, L"Wide", WS_VISIBLE | WS_DISABLED, 150, 70, 100, 20, {});
            cover = CreateWindowExW(0, L"Recorder", L"Cover", WS_VISIBLE | WS_POPUP, 0, 110, 70, 50, nullptr, nullptr,
                                    nullptr, nullptr);
        };
        device.Start(L"\\Windows\\recorder.exe", L"Host");
        device.RunFor(10);
        ASSERT_NE(cover, nullptr);
    }
    std::optional<ScreenText> Find(const std::wstring& text) {
        for (const ScreenText& each : sim::user::ScreenTexts(device))
            if (each.text == text) return each;
        return std::nullopt;
    }
};

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ScreenTextsTest, EachTextLiesWhereItsWindowShowsItWithWhatWindowsAboveLeaveOfIt) {
    struct Case {
        const wchar_t* text;
        RECT rect;
        int item;
        bool enabled, label;
        POINT tap;
    };
    const Case cases[] = {
        {L"Apple", {16, 72, 116, 92}, 0, true, false, {66, 82}},
        {L"Pear", {16, 92, 116, 112}, 1, false, false, {66, 102}},      // a corner under the cover; the middle shows
        {L"Plum", {16, 112, 116, 132}, 2, true, false, {93, 122}},      // its middle under the cover
        {L"Plain", {121, 72, 201, 92}, -1, true, false, {161, 82}},     // the window text of a control that tells none
        {L"Wide", {161, 137, 261, 157}, -1, false, false, {185, 147}},  // cut at the frame's edge
        {L"Frame", {11, 41, 209, 67}, -1, true, true, {110, 54}},       // the caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.text));
        std::optional<ScreenText> found = Find(c.text);
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(Same(found->rect, c.rect))
            << found->rect.left << "," << found->rect.top << "," << found->rect.right << "," << found->rect.bottom;
        EXPECT_EQ(found->item, c.item);
        EXPECT_EQ(found->enabled, c.enabled);
        EXPECT_EQ(found->label, c.label);
        EXPECT_TRUE(found->Visible());
        EXPECT_EQ(found->TapPoint().x, c.tap.x);
        EXPECT_EQ(found->TapPoint().y, c.tap.y);
    }
    EXPECT_FALSE(Find(L"Blank").has_value()) << "an empty text tells that the control shows none";
    EXPECT_FALSE(Find(L"Unseen").has_value()) << "a hidden window shows nothing";
    EXPECT_FALSE(Find(L"rows").has_value()) << "the rows stand for the control, not its window text";
    EXPECT_FALSE(Find(L"Cover").has_value()) << "a program's own window shows what it paints";
}

TEST_F(ScreenTextsTest, ATextCoveredWholeIsThereButCannotBeSeenAndTheWindowAboveIsWhatShows) {
    std::optional<ScreenText> behind = Find(L"Behind");
    ASSERT_TRUE(behind.has_value());
    EXPECT_FALSE(behind->Visible());
    EXPECT_EQ(sim::user::WindowSeenAt(device, POINT{36, 147}), cover);
    EXPECT_EQ(sim::user::WindowSeenAt(device, POINT{36, 80}), sim::user::FindWindowRecord(frame)->children.front())
        << "the deepest child under the point";
    EXPECT_EQ(sim::user::WindowSeenAt(device, POINT{100, 50}), frame) << "its caption";
}

TEST_F(ScreenTextsTest, TheTextsComeTopFirstAndSayWhatTheyBelongTo) {
    std::vector<std::string> described;
    for (const ScreenText& text : sim::user::ScreenTexts(device)) described.push_back(sim::user::Describe(text));
    EXPECT_EQ(described, (std::vector<std::string>{
                             "\"Apple\" Recorder id=0 item 0 in \"Frame\"",
                             "\"Pear\" Recorder id=0 item 1 in \"Frame\"",
                             "\"Plum\" Recorder id=0 item 2 in \"Frame\"",
                             "\"Plain\" Recorder id=0 in \"Frame\"",
                             "\"Behind\" Recorder id=0 in \"Frame\"",
                             "\"Wide\" Recorder id=0 in \"Frame\"",
                             "\"Frame\" caption of Recorder",
                         }));
}

}  // namespace
