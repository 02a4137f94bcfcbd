#include <gtest/gtest.h>

#include "sim/Journal.h"

namespace {

// Texts a person wrote (profiles, the registry file) are UTF-8; what cannot be
// decoded must come out the same way every time it is read and written back.
TEST(Utf8Text, InvalidBytesBecomeReplacementCharactersThatReadBackTheSame) {
    struct Case {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"plain", L"plain"},
        {"\xD0\xA0\xD1\x83", L"\x0420\x0443"},  // Cyrillic
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},  // outside the first plane: a surrogate pair
        {"a\xB2z", L"a\xFFFDz"},                // a lone continuation byte
        {"\xC0\xAF", L"\xFFFD\xFFFD"},          // an overlong form
        {"\xE2\x82", L"\xFFFD\xFFFD"},          // cut short at the end
        {"\xF5\x80\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
    };
    for (const Case& c : cases) {
        std::wstring wide = sim::Widen(c.bytes);
        EXPECT_EQ(wide, c.wide) << c.bytes;
        EXPECT_EQ(sim::Widen(sim::Narrow(wide)), wide) << c.bytes;
    }
}

}  // namespace
