/*
 * Checks which messages and characters the simulated keyboard gives a focused window for single
 * keys, combinations and whole texts. A second process injects the keys, the recorder notes what
 * arrives, and the tests compare characters alone or complete key messages with their lParam. Caps
 * Lock is state of the device that outlasts a single combination, so a test that needs it off
 * again has to toggle it back.
 */
#include "UserFixture.h"

#include "sim/Keys.h"
#include "user/KeyboardLayout.h"

namespace {

// A recorder has the focus; another program types into it with keybd_event,
// all of a combination at once, as the service's keystrokes come.
struct KeyboardTest : TargetProcessFixture {
    // Clears the record first, so what is read afterwards belongs to this combination alone.
    // Modifiers go down in the given order and up in reverse, as nested keys would. The whole
    // sequence is injected within one call, and the recorder gets its turn only in the run that
    // follows.
    void Type(const std::vector<BYTE>& held, BYTE key) {
        Recorded().messages.clear();
        device.Call(
            [&] {
                for (BYTE modifier : held) keybd_event(modifier, 0, 0, 0);
                keybd_event(key, 0, 0, 0);
                keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
                for (auto it = held.rbegin(); it != held.rend(); ++it) keybd_event(*it, 0, KEYEVENTF_KEYUP, 0);
            },
            L"typist.exe");
        device.RunFor(1);
    }
    // Each call flips the state and, through Type, also clears the record, so results have to be
    // read before toggling back.
    void ToggleCapsLock() { Type({}, VK_CAPITAL); }
};

struct Character {
    UINT message;
    WPARAM code;
    bool operator==(const Character& other) const { return message == other.message && code == other.code; }
};

// Lets a failed comparison print message names and hex codes instead of raw bytes; control
// characters such as 0x1B would be unreadable otherwise.
std::ostream& operator<<(std::ostream& out, const Character& character) {
    return out << (character.message == WM_SYSCHAR ? "WM_SYSCHAR " : "WM_CHAR ") << std::hex << character.code;
}

// Dead characters are gathered too, so that one arriving where a plain character or nothing is
// expected fails the comparison.
std::vector<Character> Characters() {
    std::vector<Character> found;
    for (const Received& received : Recorded().messages)
        if (received.message == WM_CHAR || received.message == WM_SYSCHAR || received.message == WM_DEADCHAR)
            found.push_back(Character{received.message, received.wParam});
    return found;
}

TEST_F(KeyboardTest, EveryCharacterKeyOfTheLayoutGivesItsCharacterAndTheOthersNone) {
    const std::vector<BYTE> none, shift{VK_SHIFT}, control{VK_CONTROL}, alt{VK_MENU};
    // An empty expected list means that the key must give no character at all. Caps Lock acts on
    // letters only: with Shift it turns A back into a, while Shift+1 stays an exclamation mark.
    // Ctrl with a letter gives its place in the alphabet, so C gives 0x03 and V, the 22nd, gives
    // 0x16, with Shift or without. Alt turns the character into a WM_SYSCHAR, but Ctrl and Alt
    // together give none.
    struct Case {
        std::vector<BYTE> held;
        bool capsLock;
        BYTE key;
        std::vector<Character> expected;
    } cases[] = {
        {none, false, 'A', {{WM_CHAR, 'a'}}},
        {shift, false, 'Q', {{WM_CHAR, 'Q'}}},
        {{VK_RSHIFT}, false, 'Z', {{WM_CHAR, 'Z'}}},
        {none, true, 'A', {{WM_CHAR, 'A'}}},
        {shift, true, 'A', {{WM_CHAR, 'a'}}},
        {shift, true, '1', {{WM_CHAR, '!'}}},
        {none, true, VK_OEM_4, {{WM_CHAR, '['}}},
        {none, false, '0', {{WM_CHAR, '0'}}},
        {shift, false, '0', {{WM_CHAR, ')'}}},
        {shift, false, '2', {{WM_CHAR, '@'}}},
        {shift, false, '6', {{WM_CHAR, '^'}}},
        {shift, false, '9', {{WM_CHAR, '('}}},
        {none, false, VK_SPACE, {{WM_CHAR, ' '}}},
        {none, false, VK_RETURN, {{WM_CHAR, '\r'}}},
        {none, false, VK_BACK, {{WM_CHAR, '\b'}}},
        {none, false, VK_TAB, {{WM_CHAR, '\t'}}},
        {shift, false, VK_TAB, {{WM_CHAR, '\t'}}},
        {none, false, VK_ESCAPE, {{WM_CHAR, 0x1B}}},
        {none, false, VK_OEM_1, {{WM_CHAR, ';'}}},
        {shift, false, VK_OEM_1, {{WM_CHAR, ':'}}},
        {shift, false, VK_OEM_PLUS, {{WM_CHAR, '+'}}},
        {none, false, VK_OEM_COMMA, {{WM_CHAR, ','}}},
        {shift, false, VK_OEM_MINUS, {{WM_CHAR, '_'}}},
        {shift, false, VK_OEM_PERIOD, {{WM_CHAR, '>'}}},
        {shift, false, VK_OEM_2, {{WM_CHAR, '?'}}},
        {shift, false, VK_OEM_3, {{WM_CHAR, '~'}}},
        {none, false, VK_OEM_5, {{WM_CHAR, '\\'}}},
        {shift, false, VK_OEM_6, {{WM_CHAR, '}'}}},
        {none, false, VK_OEM_7, {{WM_CHAR, '\''}}},
        {shift, false, VK_OEM_7, {{WM_CHAR, '"'}}},
        {none, false, VK_NUMPAD0, {{WM_CHAR, '0'}}},
        {shift, false, VK_NUMPAD7, {{WM_CHAR, '7'}}},
        {none, false, VK_DECIMAL, {{WM_CHAR, '.'}}},
        {none, false, VK_MULTIPLY, {{WM_CHAR, '*'}}},
        {control, false, 'C', {{WM_CHAR, 0x03}}},
        {{VK_LCONTROL, VK_SHIFT}, false, 'V', {{WM_CHAR, 0x16}}},
        {control, false, VK_RETURN, {{WM_CHAR, '\n'}}},
        {control, false, VK_BACK, {{WM_CHAR, 0x7F}}},
        {control, false, VK_OEM_4, {{WM_CHAR, 0x1B}}},
        {control, false, '1', {}},
        {control, false, VK_OEM_COMMA, {}},
        {alt, false, 'F', {{WM_SYSCHAR, 'f'}}},
        {{VK_MENU, VK_SHIFT}, false, '1', {{WM_SYSCHAR, '!'}}},
        {{VK_CONTROL, VK_MENU}, false, 'A', {}},
        {none, false, VK_F1, {}},
        {none, false, VK_TTALK, {}},
        {none, false, VK_LEFT, {}},
        {none, false, VK_DELETE, {}},
        {none, false, VK_SHIFT, {}},
        {none, false, VK_CONTROL, {}},
        {none, false, VK_LWIN, {}},
        {none, false, VK_CAPITAL, {}},
        {none, false, VK_APP1, {}},
        {alt, false, VK_F2, {}},
    };
    for (const Case& c : cases) {
        if (c.capsLock) ToggleCapsLock();
        Type(c.held, c.key);
        // Names the combination in a failure message, since the table rows carry no label.
        std::string held;
        for (BYTE key : c.held) held += sim::KeyName(key) + "+";
        EXPECT_EQ(Characters(), c.expected) << held << sim::KeyName(c.key) << (c.capsLock ? " with Caps Lock" : "");
        // Each row assumes that Caps Lock is off when it starts.
        if (c.capsLock) ToggleCapsLock();
    }
}

// The character, and what GetKeyState says while the window handles it, are
// those of the moment of the press, though the typist released Shift long
// before the window's thread took the message.
TEST_F(KeyboardTest, TheKeyStateOfAMessageIsThatOfTheMomentOfItsKey) {
    struct Seen {
        // Both start at the value that fails the test, so a handler that never ran cannot pass for
        // a correct result.
        bool shift = false, shiftNow = true;
    } seen;
    Recorded().handle = [&seen](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_CHAR) {
            // GetKeyState answers for the message being handled, GetAsyncKeyState for the present
            // moment; by now the typist has let Shift go, so the two must differ.
            seen.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            seen.shiftNow = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
        }
        return false;
    };
    Type({VK_SHIFT}, '5');
    // The handler refers to a local variable of this test and must not stay in the shared recorder
    // after the test returns.
    Recorded().handle = nullptr;
    EXPECT_EQ(Characters(), (std::vector<Character>{{WM_CHAR, '%'}}));
    EXPECT_TRUE(seen.shift);
    EXPECT_FALSE(seen.shiftNow);
}

TEST_F(KeyboardTest, KeysHeldWithAltComeAsSystemKeysAndWithCtrlAsWell) {
    struct Key {
        UINT message;
        WPARAM key;
        DWORD lParam;
        bool operator==(const Key& other) const {
            return message == other.message && key == other.key && lParam == other.lParam;
        }
    };
    // The range from WM_KEYFIRST to WM_KEYLAST covers key and character messages, plain and system
    // ones, so an unexpected character would appear in the list as well.
    auto keys = [] {
        std::vector<Key> found;
        for (const Received& received : Recorded().messages)
            if (received.message >= WM_KEYFIRST && received.message <= WM_KEYLAST)
                found.push_back(Key{received.message, received.wParam, static_cast<DWORD>(received.lParam)});
        return found;
    };
    Type({VK_MENU}, 'A');
    // Bit 29 says that Alt is down: 0x20000001 is a press with Alt, and 0xE0000001 adds bits 30
    // and 31 for a release. Alt's own messages carry the bit too.
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_SYSKEYDOWN, VK_MENU, 0x20000001u},
                                            {WM_SYSKEYDOWN, 'A', 0x20000001u},
                                            {WM_SYSCHAR, 'a', 0x20000001u},
                                            {WM_SYSKEYUP, 'A', 0xE0000001u},
                                            {WM_SYSKEYUP, VK_MENU, 0xE0000001u}}));
    Type({VK_CONTROL, VK_MENU}, 'A');
    // Ctrl goes down first, so bit 29 stays clear throughout, and no character stands between the
    // down and the up of A.
    EXPECT_EQ(keys(), (std::vector<Key>{{WM_KEYDOWN, VK_CONTROL, 0x00000001u},
                                            {WM_KEYDOWN, VK_MENU, 0x00000001u},
                                            {WM_KEYDOWN, 'A', 0x00000001u},
                                            {WM_KEYUP, 'A', 0xC0000001u},
                                            {WM_KEYUP, VK_MENU, 0xC0000001u},
                                            {WM_KEYUP, VK_CONTROL, 0xC0000001u}}))
        << "with Ctrl held no key is a system key, Alt itself neither";
}

TEST_F(KeyboardTest, APersonTypesATextByTheKeysThatGiveItsCharactersWhateverCapsLockSays) {
    // Mixes both letter cases with signs that need Shift and signs that do not. With Caps Lock on,
    // letters need the opposite Shift while the signs need the same one as before.
    const std::wstring text = L"Hi, Al! (a+b)=7 ~/x";
    for (bool capsLock : {false, true}) {
        SCOPED_TRACE(capsLock ? "Caps Lock on" : "Caps Lock off");
        if (capsLock) ToggleCapsLock();
        Recorded().messages.clear();
        ASSERT_TRUE(device.TypeText(text));
        device.RunFor(1);
        std::wstring typed;
        for (const Character& character : Characters()) typed += static_cast<wchar_t>(character.code);
        EXPECT_EQ(typed, text);
    }
    BYTE key = 0;
    bool shift = false;
    // An all-zero key state means no key held and Caps Lock off, whatever the loop above left on
    // the device.
    BYTE keys[256] = {};
    // The number pad could give a plus without Shift; the result must be the main key with Shift.
    ASSERT_TRUE(sim::user::KeyFor(L'+', keys, &key, &shift));
    EXPECT_EQ(key, VK_OEM_PLUS) << "the main keys before the number pad's";
    EXPECT_TRUE(shift);

    wchar_t missing = 0;
    Recorded().messages.clear();
    size_t before = device.journal.Size();
    // The first two characters could be typed, but the text is checked as a whole: the call fails,
    // hands back the character it has no key for, and sends neither a nor b. The unchanged journal
    // size confirms that no key was pressed.
    EXPECT_FALSE(device.TypeText(L"ab\u00E4c", &missing));
    EXPECT_EQ(missing, L'\u00E4');
    device.RunFor(1);
    EXPECT_TRUE(Characters().empty()) << "nothing of a text the keyboard cannot type";
    EXPECT_EQ(device.journal.Size(), before);
}

}  // namespace
