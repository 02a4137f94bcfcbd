// morvik-emu check-config and check-lng: the device's own readers run on a
// bare simulated device, and what they make of a file is printed for a person.
#pragma once

#include <string>
#include <vector>

namespace emu {

// Both return the process exit code: 0 when the file is good, 1 when it has
// an error (or cannot be read).
int CheckConfigFile(const std::string& hostPath);
int CheckLanguageFile(const std::string& hostPath);

// A gap between the languages of a language file, for one string number.
struct TranslationGap {
    unsigned number;
    unsigned language;  // kEveryLanguage when the whole section is missing
    std::string problem;
};
constexpr unsigned kEveryLanguage = 0x10000;

// What the loader cannot see, since a text missing in one language silently
// shows the first text of its section: compares the languages of a language
// file (its bytes, UTF-16LE with the byte-order mark, of a file the loader
// accepts). Every number the programs use has a section; every section has a
// text in each language that section 0 lists, and none in another; and every
// text that is formatted has, in every language, the same conversions in the
// same order as the first language listed.
std::vector<TranslationGap> FindTranslationGaps(const std::string& bytes);
// "Language 1031, string 106: ..." as check-lng prints it.
std::string GapText(const TranslationGap& gap);

}  // namespace emu
