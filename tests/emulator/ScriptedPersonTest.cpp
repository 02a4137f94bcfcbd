// The scripted person operating a program by what its screen shows: taps by
// text on buttons, menu items, soft keys and the task bar's "ok", typing into
// the focused edit, walking a menu bar's pop-up and its sub-menu on a device
// with soft keys, one without and one without a touch screen, and the
// failures that tell a scenario's writer what the screen shows instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersonFormProgram.h"
#include "TestDeviceFolder.h"
#include "emulator/Scenario.h"

namespace {

// The form started and in front.
const char kForm[] =
    "install \\Windows\\form.exe person-form\n"
    "start \\Windows\\form.exe\n"
    "expect-window within 1s Dialog \"Person\"\n";

// Plays steps on a fresh device after the lines that install and start the form and wait for its
// window. A failure of those lines also ends up in the result, so a test should check the result
// before it trusts the journal.
struct Played {
    sim::Device device;
    emu::RunResult result;
    Played(const std::string& steps, const std::string& profile = "ppc-phone-wm5") {
        // Must happen before the run, as the scenario's first line installs the form by its
        // registered name.
        RegisterPersonForm();
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_TRUE(emu::ParseScenario(kForm + steps, "person.scn", &scenario, &error)) << error.Text();
        emu::RunOptions options;
        options.profile = profile;
        options.profileForced = true;
        options.deviceFolder = TestDeviceFolder("person");
        options.deviceForced = true;
        emu::Runner runner(device, options);
        result = runner.Run(scenario);
    }
    // Looks through the whole journal for a part of a line. It says nothing about order or about
    // how often the text occurs.
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
    // The value of a field ("at=") in the first line that holds `text`.
    std::string Field(const std::string& text, const std::string& field) const {
        size_t at = device.journal.Find(text);
        if (at == std::string::npos) return "";
        std::string line = device.journal.Line(at);
        // The space in front makes the field begin a word, so "at=" is not found inside a longer
        // name that ends in it.
        size_t begin = line.find(" " + field);
        if (begin == std::string::npos) return "";
        begin += field.size() + 1;
        // The value ends at the next space or at the end of the line; in the latter case find
        // gives npos, and substr cuts the length to what is there. From "at=12,34 on=..." this
        // returns "12,34". A value that holds spaces would be cut short.
        return line.substr(begin, line.find(' ', begin) - begin);
    }
    std::string Journal() const { return device.journal.Text(); }
    // The form ended as a program ends: nothing left over, nothing unmodelled met.
    void ExpectClean() const {
        EXPECT_TRUE(device.Leaks().empty()) << Journal();
        EXPECT_EQ(device.Unmodelled(), 0);
    }
};

emu::Command ParseOne(const std::string& line) {
    emu::Scenario scenario;
    emu::ParseError error;
    EXPECT_TRUE(emu::ParseScenario(line + "\n", "person.scn", &scenario, &error)) << error.Text();
    // After a failed parse there may be no command, and back() on an empty list is undefined. An
    // empty command lets the caller's checks fail in the ordinary way.
    return scenario.commands.empty() ? emu::Command{} : scenario.commands.back();
}

// The words after the text are optional: a class after "in", then a number that picks one of
// several equal texts. A leading "in" is still the text, because the text is taken first.
TEST(ScriptedPersonParse, CommandsTakeTheirTextsAndChoices) {
    emu::Command tap = ParseOne("tap-text \"Copy all\" in BUTTON 2");
    EXPECT_EQ(tap.verb, emu::Verb::TapText);
    EXPECT_EQ(tap.text, "Copy all");
    EXPECT_EQ(tap.className, "BUTTON");
    EXPECT_EQ(tap.number, 2);
    EXPECT_EQ(ParseOne("tap-text in").text, "in") << "a text that is a word of the command's is still the text";
    // Without a duration the command gets the default hold time, and a given one replaces it.
    EXPECT_EQ(ParseOne("tap-and-hold 5 6").holdMs, emu::kTapAndHoldMs);
    EXPECT_EQ(ParseOne("tap-and-hold 5 6 800ms").holdMs, 800u);
    // The side may be written in either case. It is stored as a number, 1 for the right key.
    EXPECT_EQ(ParseOne("soft-key Right").number, 1);
    // Each item is a level of the menu, in the order in which it is walked; quotes are needed only
    // for an item with spaces.
    EXPECT_EQ(ParseOne("choose-menu \"Language\" Deutsch").texts, (std::vector<std::string>{"Language", "Deutsch"}));
    emu::Command window = ParseOne("expect-window within 2s Dialog \"\"");
    EXPECT_EQ(window.within, 2000u);
    EXPECT_EQ(window.className, "Dialog");
    // The flag is needed because an empty title is a demand of its own, while a missing one leaves
    // the title open.
    EXPECT_TRUE(window.hasTitle) << "an empty title is a title";
    EXPECT_FALSE(ParseOne("expect-window Dialog").hasTitle);
    EXPECT_EQ(ParseOne("expect-text within 1s \"Hello, Ada\"").text, "Hello, Ada");
}

// The last two rows show that the commands which may use the pen are refused while a pen-down is
// still open, and that this is found from the text alone, before a device exists.
TEST(ScriptedPersonParse, ErrorsNameTheFault) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"tap-text\n", "tap-text: expected a text"},
        {"tap-text OK in\n", "tap-text: 'in' needs a window class"},
        {"tap-text OK 0\n", "tap-text: number '0' is out of range: 1 to 9999"},
        {"tap-text OK in BUTTON 2 3\n", "tap-text: expected a text, then 'in CLASS' or a number, or both"},
        {"tap-and-hold 10\n", "tap-and-hold: expected X, Y and perhaps a duration"},
        {"tap-and-hold 10 20 5x\n", "tap-and-hold: bad duration '5x'"},
        {"soft-key MIDDLE\n", "soft-key: expected LEFT or RIGHT, not 'MIDDLE'"},
        {"soft-key\n", "soft-key: expected LEFT or RIGHT"},
        {"choose-menu\n", "choose-menu: expected the items to choose"},
        {"choose-menu File \"\"\n", "choose-menu: an item's text is empty"},
        {"type-text two words\n", "type-text: expected one text"},
        {"expect-text within 2s\n", "expect-text: expected one text"},
        {"expect-window\n", "expect-window: expected a window class and perhaps a title"},
        {"expect-window Dialog Title More\n", "expect-window: expected a window class and perhaps a title"},
        {"pen-down 1 1\ntap-text OK\n", "tap-text: the pen is down already (pen-up first)"},
        {"pen-down 1 1\nchoose-menu Open\n", "choose-menu: the pen is down already"},
    };
    for (const Case& c : cases) {
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_FALSE(emu::ParseScenario(c.text, "bad.scn", &scenario, &error)) << c.text;
        // A row may give just the part of the message that matters to it.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " gave: " << error.Text();
    }
}

// One walk through the form: type a name, greet, press both Copy buttons, leave with the task
// bar's ok, which ends the program with code 1. The two buttons share their text, so the first is
// chosen with a number alone and the second with a class as well; "button" in small letters still
// finds the class BUTTON.
TEST(ScriptedPerson, TypesIntoTheFocusedEditTapsButtonsByTheirTextAndReadsWhatTheProgramShows) {
    Played played(
        "type-text \"Ada Lovelace!\"\n"
        "expect-text \"Ada Lovelace!\"\n"
        "tap-text Greet\n"
        "expect-text \"Hello, Ada Lovelace!\"\n"
        "tap-text Copy 2\n"
        "expect-text \"Copied right\"\n"
        "tap-text Copy in button 1\n"
        "expect-text \"Copied left\"\n"
        "tap-text ok\n"
        "expect-exit within 1s form.exe 1\n");
    ASSERT_TRUE(played.result.Passed()) << played.result.message << "\n" << played.Journal();
    EXPECT_TRUE(played.Logged("person type-text \"Ada Lovelace!\""));
    // The text has capitals and an exclamation mark, so the Shift key must be pressed as on a real
    // keyboard.
    EXPECT_TRUE(played.Logged("person press VK_SHIFT"));
    // Typing arrives one character at a time: the line for the last one, "!", shows the text of
    // the edit complete.
    EXPECT_TRUE(played.Logged("control-type window=\"Person\" class=EDIT id=101 input=\"!\" text=\"Ada Lovelace!\""));
    EXPECT_TRUE(played.Logged("person tap-text \"Greet\" at="));
    EXPECT_TRUE(played.Logged("on=\"Greet\" BUTTON id=102 in \"Person\""));
    // The position is read from the journal instead of being written here, so the form's layout
    // can change without breaking the test.
    std::string at = played.Field("tap-text \"Greet\"", "at=");
    EXPECT_TRUE(played.Logged("person pen-down " + at)) << "the tap lands where the text is";
    // The button's own text has an ampersand for its access key. The scenario writes "Greet", as
    // the screen shows it.
    EXPECT_TRUE(played.Logged("control-click window=\"Person\" class=BUTTON id=102 text=\"&Greet\""));
    EXPECT_TRUE(played.Logged("on=\"Copy\" BUTTON id=105 in \"Person\"")) << "the second in reading order";
    EXPECT_TRUE(played.Logged("on=\"ok\" on the task bar"));
    EXPECT_TRUE(played.Logged("shell-done window=Dialog title=\"Person\""));
    played.ExpectClean();
}

// The right key is used twice, for an item inside a sub-menu and for one on the first level, and
// the left key for Quit, which ends the form with code 2. The key's name is written in both cases
// on purpose.
TEST(ScriptedPerson, TheSoftKeysOpenTheBarsPopUpsAndTheMenuIsWalkedThroughASubMenu) {
    Played played(
        "soft-key RIGHT\n"
        "choose-menu Language Deutsch\n"
        "expect-text \"Language: Deutsch\"\n"
        "soft-key right\n"
        "choose-menu Reset\n"
        "expect-text Reset\n"
        "soft-key LEFT\n"
        "choose-menu Quit\n"
        "expect-exit within 1s form.exe 2\n");
    ASSERT_TRUE(played.result.Passed()) << played.result.message << "\n" << played.Journal();
    // This profile has soft-key buttons, so the person presses the key instead of tapping the bar.
    EXPECT_TRUE(played.Logged("person soft-key key=right by=key"));
    EXPECT_TRUE(played.Logged("person press VK_TSOFT2"));
    EXPECT_TRUE(played.Logged("softkey key=right id=20002 action=menu by=key"));
    EXPECT_TRUE(played.Logged("person tap-text \"Language\" at="));
    EXPECT_TRUE(played.Logged("on=\"Language\" menu item 0"));
    // Level 1 is the pop-up opened from the first one, with the two languages in it.
    EXPECT_TRUE(played.Logged("level=1 items=2"));
    EXPECT_TRUE(played.Logged("menu-choose owner=Dialog/\"Person\" id=30011 text=\"Deutsch\""));
    EXPECT_TRUE(played.Logged("menu-choose owner=Dialog/\"Person\" id=30013 text=\"Reset\\tCtrl+R\""))
        << "an item is found by what it shows before its accelerator";
    played.ExpectClean();
}

// The last soft-key is meant to fail. By then the form has quit and the desktop is in front, which
// has no menu bar, so the result is compared with that failure instead of being required to pass;
// reaching this command also proves that the steps before it went through.
TEST(ScriptedPerson, APocketPcWithoutSoftKeysHasItsBarsButtonsTapped) {
    Played played(
        "soft-key LEFT\n"
        "choose-menu About\n"
        "expect-window within 1s Dialog About\n"
        "expect-text \"A form for the scripted person, who operates it by what the screen shows\"\n"
        "tap-text OK\n"
        "soft-key left\n"
        "choose-menu Quit\n"
        "expect-exit within 1s form.exe 2\n"
        "soft-key LEFT\n",
        "ppc-wm2003");
    EXPECT_EQ(played.result.command, "soft-key LEFT") << played.result.message << "\n" << played.Journal();
    EXPECT_EQ(played.result.message,
              "soft-key: this device has no soft-key buttons, and DesktopExplorerWindow \"Desktop\" in front has no "
              "menu bar with a left button");
    EXPECT_TRUE(played.Logged("person soft-key key=left by=pen at="));
    // A key press would be wrong on this profile. The journal must show the pen on the bar's
    // button instead, although the action that follows is the same menu.
    EXPECT_FALSE(played.Logged("person press VK_TSOFT1"));
    EXPECT_TRUE(played.Logged("softkey key=left id=20001 action=menu by=pen"));
    // Tapping OK by its text answers the message box as a person would, and the soft key works
    // again once the box is gone.
    EXPECT_TRUE(played.Logged("message-box-answer answer=IDOK caption=\"About\""));
    played.ExpectClean();
}

// The final tap-text is there to fail, as this profile has no touch screen. The menu command
// before it is the one used with the pen elsewhere, but here it must reach the same item, id
// 30011, by moving the selection with the arrow keys.
TEST(ScriptedPerson, OnASmartphoneTheMenuIsWalkedWithTheKeysAndNothingIsTapped) {
    Played played(
        "soft-key RIGHT\n"
        "choose-menu Language Deutsch\n"
        "expect-text \"Language: Deutsch\"\n"
        "tap-text Greet\n",
        "smartphone-wm5");
    EXPECT_EQ(played.result.outcome, emu::RunResult::Outcome::Error);
    EXPECT_EQ(played.result.command, "tap-text Greet") << played.result.message << "\n" << played.Journal();
    EXPECT_NE(played.result.message.find("tap-text: a Smartphone has no touch screen"), std::string::npos);
    EXPECT_TRUE(played.Logged("menu-choose owner=Dialog/\"Person\" id=30011 text=\"Deutsch\""));
    EXPECT_TRUE(played.Logged("person type VK_DOWN"));
    // Covers the menu as well as the refused tap: neither may leave a pen line behind.
    EXPECT_FALSE(played.Logged("pen-down"));
}

// The second tap begins when the first ends, so its 250 ms take the clock from 1.500 to 1.750. The
// first has no duration and holds for the default time.
TEST(ScriptedPerson, TapAndHoldKeepsThePenDownForItsTime) {
    Played played(
        "tap-and-hold 120 300\n"
        "tap-and-hold 120 300 250ms\n");
    ASSERT_TRUE(played.result.Passed()) << played.result.message;
    EXPECT_TRUE(played.Logged("1.500 person pen-up 120,300"));
    EXPECT_TRUE(played.Logged("1.750 person pen-up 120,300"));
}

// Each failure stops the run at its command with what the screen shows.
TEST(ScriptedPerson, WhatCannotBeDoneOrSeenFailsWithWhatTheScreenShows) {
    using Outcome = emu::RunResult::Outcome;
    // Opens the About box over the form, so that texts of the form exist but are covered. The rows
    // that use it check that the message names what covers them.
    const std::string about = "soft-key LEFT\nchoose-menu About\n";
    struct Case {
        std::string steps;
        Outcome outcome;
        // Each part must occur somewhere in the message; the wording between the parts is not
        // checked.
        std::vector<std::string> fragments;
    } cases[] = {
        {"tap-text Save\n",
         Outcome::ExpectationFailed,
         {"tap-text: no text \"Save\" to tap; the screen shows \"Person\" on the task bar, ",
          "\"Menu\" soft key left, \"Options\" soft key right, \"Name:\" STATIC id=100 in \"Person\"",
          "\"Done\" BUTTON id=1 in \"Person\", \"Person\" caption of Dialog"}},
        {"tap-text Copy\n",
         Outcome::ExpectationFailed,
         {"tap-text: 2 texts \"Copy\" can be seen: 1. \"Copy\" BUTTON id=104 in \"Person\", 2. \"Copy\" BUTTON id=105 "
          "in \"Person\"; choose one with 'in CLASS' or its number"}},
        {"tap-text Copy 3\n", Outcome::ExpectationFailed, {"there is no text \"Copy\" number 3, only 1. \"Copy\""}},
        {"tap-text Copy in STATIC\n", Outcome::ExpectationFailed, {"no text \"Copy\" in STATIC to tap"}},
        {"tap-text Size\n", Outcome::ExpectationFailed, {"\"Size\" BUTTON id=107 in \"Person\" is nothing to tap"}},
        {"tap-text Off\n",
         Outcome::ExpectationFailed,
         {"\"Off\" BUTTON id=106 in \"Person\" is disabled: a tap on it does nothing"}},
        {about + "tap-text Greet\n",
         Outcome::ExpectationFailed,
         {"no text \"Greet\" to tap; \"Greet\" BUTTON id=102 in \"Person\" is covered by Dialog \"About\"; the screen "
          "shows \"About\" on the task bar"}},
        {about + "expect-text within 1s Greet\n",
         Outcome::ExpectationFailed,
         {"no text \"Greet\" can be seen (waited 1.000s); \"Greet\" BUTTON id=102 in \"Person\" is covered by Dialog "
          "\"About\""}},
        {"expect-window Dialog Nobody\n",
         Outcome::ExpectationFailed,
         {"no window Dialog \"Nobody\" can be seen; the windows in sight: ", "Dialog \"Person\""}},
        {about + "expect-window BUTTON &Greet\n",
         Outcome::ExpectationFailed,
         {"no window BUTTON \"&Greet\" can be seen; BUTTON \"&Greet\" is covered whole"}},
        {"choose-menu About\n", Outcome::ExpectationFailed, {"choose-menu: no menu is open; the screen shows "}},
        {"soft-key LEFT\nchoose-menu Help\n",
         Outcome::ExpectationFailed,
         {"choose-menu: the open menu has no item \"Help\"; its items: \"About\", \"Quit\""}},
        {"soft-key RIGHT\nchoose-menu Volume\n",
         Outcome::ExpectationFailed,
         {"choose-menu: \"Volume\" is greyed: it cannot be chosen"}},
        {"soft-key RIGHT\nchoose-menu Reset English\n",
         Outcome::ExpectationFailed,
         {"choose-menu: \"Reset\" opens no sub-menu, so \"English\" cannot follow it"}},
        {"soft-key RIGHT\nchoose-menu Language French\n",
         Outcome::ExpectationFailed,
         {"the sub-menu of \"Language\" has no item \"French\"; its items: \"English\", \"Deutsch\""}},
        {"type-text \"Grüße\"\n",
         Outcome::Error,
         {"type-text: no key of the keyboard gives \"ü\" (U+00FC), so nothing was typed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Every row gets a device of its own, so an open menu or box does not carry over to the
        // next.
        Played played(c.steps);
        EXPECT_EQ(played.result.outcome, c.outcome) << played.result.message;
        // Cuts off the final newline, then keeps what follows the last one left: "soft-key
        // LEFT\nchoose-menu Help\n" gives "choose-menu Help", and steps of a single line stay
        // whole. The steps must therefore end in a newline.
        std::string last = c.steps.substr(0, c.steps.size() - 1);
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        // Shows that the opening steps succeeded and that the last command is the one that failed.
        EXPECT_EQ(played.result.command, last);
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(played.result.message.find(fragment), std::string::npos) << played.result.message;
        // In the type-text row the first letters, "Gr", could have been typed. That they were not
        // shows that the whole text is checked before the first key goes down.
        EXPECT_FALSE(played.Logged("control-type")) << "nothing was typed or tapped before the failure";
    }
}

}  // namespace
