/*
 * Turns the text of a scenario into commands and runs them in order on a simulated device.
 * ParseScenario checks the whole text first, line by line through ParseCommand and PenProblem, so
 * a mistake is reported before anything runs. Runner::Run then passes the commands to Execute,
 * which boots the device at the first command that needs it. The expectations share matchPoint_,
 * the journal index they search from: a match or a mark moves it forward. LetGoOfLinesBefore drops
 * older journal lines and must keep those a later expectation can still read.
 */
#include "emulator/Scenario.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "emulator/ScenarioNumbers.h"
#include "sim/DeviceFolder.h"
#include "sim/HostFile.h"
#include "sim/Keys.h"
#include "storage/StorageState.h"

namespace emu {

namespace {

// Far beyond any scenario a person writes, and short of what a device file
// such as /dev/zero would give.
constexpr size_t kLongestScenarioBytes = 16 << 20;

// The text comes without its quotes, while the offsets take them in. In the line: start "a b", the
// second token has the text a b, begin 6 and end 11.
struct Token {
    std::string text;
    size_t begin = 0;  // offset in the line
    size_t end = 0;    // offset just past the token (past the closing quote)
};

// Splits a line at blanks; a token that starts with a double quote runs to the
// next double quote (device paths hold spaces and backslashes, so there are no
// escapes).
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters: the character functions are undefined for negative values, which a
        // plain char above 127 can be.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Token token;
        token.begin = i;
        if (line[i] == '"') {
            // An empty pair of quotes gives a token with empty text, so whoever reads the first
            // character of a token has to think of that case.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                *error = "unterminated quote";
                return false;
            }
            token.text = line.substr(i + 1, close - i - 1);
            // The token ends at the closing quote even when no blank follows: "a"b gives the two
            // tokens a and b. A quote inside an unquoted word is an ordinary character.
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            token.text = line.substr(token.begin, i - token.begin);
        }
        token.end = i;
        tokens->push_back(token);
    }
    return true;
}

// A text of nothing but blanks gives an empty string, since the second loop stops where the first
// one did.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The rest of the line after a token, trimmed; one pair of surrounding quotes
// is taken off when the rest is a single quoted token.
std::string RestAfter(const std::string& line, const std::vector<Token>& tokens, size_t index, bool unquote) {
    if (index >= tokens.size()) return "";
    // Taken from the line itself, not joined from the tokens, so runs of blanks inside a name or
    // an argument survive.
    std::string rest = Trim(line.substr(tokens[index].begin));
    // The second quote must also be the last character. "Storage Card" loses its quotes, but "a"
    // "b" keeps them: its second quote is at 2, not at 6, so the rest is two tokens.
    if (unquote && rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
        rest.find('"', 1) == rest.size() - 1)
        rest = rest.substr(1, rest.size() - 2);
    return rest;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// By the Gregorian rule 2024 and 2000 are leap years, 1900 is not.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Leaves the moment untouched when it returns false. The shape is checked first, then the fields
// are read, then their ranges.
bool ParseMoment(const std::string& date, const std::string& time, SYSTEMTIME* moment) {
    // Digits exactly where the pattern has them: sscanf alone would take
    // signs, blanks and short fields.
    auto shaped = [](const std::string& text, const char* pattern) {
        // Equal length comes first, so 2024-2-05 is refused and the loop can index both strings
        // alike.
        if (text.size() != std::strlen(pattern)) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (pattern[i] == 'D' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
                return false;
        return true;
    };
    if (!shaped(date, "DDDD-DD-DD") || !shaped(time, "DD:DD:DD")) return false;
    int year, month, day, hour, minute, second;
    // The scans cannot fail here: the shapes checked above guarantee digits for every field.
    std::sscanf(date.c_str(), "%4d-%2d-%2d", &year, &month, &day);
    std::sscanf(time.c_str(), "%2d:%2d:%2d", &hour, &minute, &second);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it is used as an index into kDays.
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // February 2024 has 28 + 1 = 29 days, so 2024-02-29 is taken and 2023-02-29 is refused below.
    int days = kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
    if (day > days || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) return false;
    *moment = SYSTEMTIME{};
    // The structure was cleared just before, so the day of the week and the milliseconds stay
    // zero.
    moment->wYear = static_cast<WORD>(year);
    moment->wMonth = static_cast<WORD>(month);
    moment->wDay = static_cast<WORD>(day);
    moment->wHour = static_cast<WORD>(hour);
    moment->wMinute = static_cast<WORD>(minute);
    moment->wSecond = static_cast<WORD>(second);
    return true;
}

// Built on the first call and shared from then on. The names are in upper case; ParseCommand
// raises an answer to upper case before it looks here.
const std::map<std::string, int>& AnswerNames() {
    static const std::map<std::string, int> names = {
        {"IDOK", IDOK},     {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},   {"IDNO", IDNO},
    };
    return names;
}

struct VerbInfo {
    const char* name;
    Verb verb;
    bool action;  // boots the device when it is not yet booted
};

// ParseCommand finds a verb here by its exact name, case included. A new verb needs a row here, a
// case in ParseCommand and a case in Runner::Execute. Boot is not marked as an action because
// ParseScenario treats it on its own.
const VerbInfo kVerbs[] = {
    {"profile", Verb::Profile, false},       {"device", Verb::DeviceFolder, false},
    {"boot", Verb::Boot, false},             {"install", Verb::Install, true},
    {"install-morvik", Verb::InstallMorvik, true}, {"write-file", Verb::WriteFile, true},
    {"install-package", Verb::InstallPackage, true}, {"remove-program", Verb::RemoveProgram, true},
    {"reboot", Verb::Reboot, true},          {"snapshot", Verb::Snapshot, true},
    {"compare-snapshot", Verb::CompareSnapshot, true},
    {"start", Verb::Start, true},            {"press", Verb::Press, true},
    {"release", Verb::Release, true},        {"hold", Verb::Hold, true},
    {"click", Verb::Click, true},            {"double-click", Verb::DoubleClick, true},
    {"type", Verb::Type, true},              {"tap", Verb::Tap, true},
    {"pen-down", Verb::PenDown, true},       {"pen-move", Verb::PenMove, true},
    {"pen-up", Verb::PenUp, true},           {"set-battery", Verb::SetBattery, true},
    {"tap-text", Verb::TapText, true},       {"tap-and-hold", Verb::TapAndHold, true},
    {"soft-key", Verb::SoftKey, true},       {"choose-menu", Verb::ChooseMenu, true},
    {"type-text", Verb::TypeText, true},     {"expect-text", Verb::ExpectText, true},
    {"expect-window", Verb::ExpectWindow, true},
    {"plug-charger", Verb::PlugCharger, true}, {"unplug-charger", Verb::UnplugCharger, true},
    {"screenshot", Verb::Screenshot, true},  {"expect-screen", Verb::ExpectScreen, true},
    {"expect-pixel", Verb::ExpectPixel, true},
    {"wait", Verb::Wait, true},              {"suspend", Verb::Suspend, true},
    {"lock", Verb::Lock, true},              {"unlock", Verb::Unlock, true},
    {"place-call", Verb::PlaceCall, true},   {"receive-call", Verb::ReceiveCall, true},
    {"answer-call", Verb::AnswerCall, true}, {"end-call", Verb::EndCall, true},
    {"wake", Verb::Wake, true},              {"set-clock", Verb::SetClock, true},
    {"move-clock", Verb::MoveClock, true},   {"answer", Verb::Answer, true},
    {"insert-card", Verb::InsertCard, true}, {"remove-card", Verb::RemoveCard, true},
    {"expect", Verb::Expect, true},          {"expect-not", Verb::ExpectNot, true},
    {"expect-exit", Verb::ExpectExit, true}, {"mark", Verb::Mark, true},
};

// The card's name is the rest of the line; insert-card may end it with the
// card's size ("insert-card Storage Card size=8G").
std::string ParseCardName(const std::string& verb, const std::string& line, const std::vector<Token>& tokens,
                          Command* command) {
    const std::string& last = tokens.back().text;
    // Three tokens are required so that a name is left over: "insert-card size=8G" inserts a card
    // named size=8G. The rfind from position 0 asks whether the token begins with size=.
    if (command->verb != Verb::InsertCard || tokens.size() < 3 || last.rfind("size=", 0) != 0) {
        command->text = RestAfter(line, tokens, 1, true);
        return "";
    }
    uint64_t bytes = 0;
    // Zero is refused, and the upper bound of 2^62 keeps the size within the signed 64-bit number
    // that carries it to Execute.
    if (!sim::storage::ParseSize(last.substr(5), &bytes) || bytes == 0 || bytes > (1ull << 62))
        return verb + ": bad size '" + last.substr(5) + "' (bytes, or with a K, M or G suffix)";
    command->number = static_cast<int64_t>(bytes);
    // The line is cut where the size token begins, then read as before: "insert-card Storage Card
    // size=8G" leaves the name Storage Card.
    command->text = RestAfter(line.substr(0, tokens.back().begin), tokens, 1, true);
    return "";
}

// Parses one command line (not blank, not a comment). Returns an empty string
// on success, else the message.
// The text of expect and expect-not runs verbatim to the end of the line,
// quotes and all, so it is taken apart by hand rather than tokenized.
std::string ParseTextExpectation(const std::string& verb, const std::string& line, Command* command) {
    // The verb's own length is cut off, so both expect and expect-not pass through here with the
    // text behind them.
    std::string rest = Trim(line.substr(verb.size()));
    auto word = [](const std::string& text) { return text.substr(0, text.find_first_of(" \t")); };
    // Only expect can wait. In "expect-not within 5s done" the words "within 5s done" are the text
    // looked for.
    if (verb == "expect" && word(rest) == "within") {
        // Six is the length of "within". For "within 5s ready" the limit is 5s, and the text left
        // after it is ready.
        rest = Trim(rest.substr(6));
        std::string limit = word(rest);
        if (limit.empty()) return "expect: 'within' needs a duration";
        int64_t ms = 0;
        std::string problem;
        if (!ParseDuration(limit, &ms, &problem)) return "expect: bad duration '" + limit + "' (" + problem + ")";
        command->within = static_cast<sim::Ms>(ms);
        rest = Trim(rest.substr(limit.size()));
    }
    // Also met by "expect within 5s", where nothing follows the duration. An empty text would be
    // found in any line.
    if (rest.empty()) return verb + ": expected the text to look for";
    command->text = rest;
    return "";
}

// Returns an empty string on success and the message otherwise, as its helpers below do. It fills
// the fields of the command its verb uses and tells through isAction whether the verb boots the
// device.
std::string ParseCommand(const std::string& line, Command* command, bool* isAction) {
    std::string verb = line.substr(0, line.find_first_of(" \t"));
    // Taken before the line is split, because a single quote character in the expected text would
    // make Tokenize fail.
    if (verb == "expect" || verb == "expect-not") {
        command->verb = verb == "expect" ? Verb::Expect : Verb::ExpectNot;
        *isAction = true;
        return ParseTextExpectation(verb, line, command);
    }
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, &tokens, &error)) return error;
    const VerbInfo* info = nullptr;
    // The first token exists, since ParseScenario passes no blank line.
    for (const VerbInfo& candidate : kVerbs)
        if (tokens[0].text == candidate.name) info = &candidate;
    if (info == nullptr) return "unknown command '" + tokens[0].text + "'";
    command->verb = info->verb;
    *isAction = info->action;
    const std::string& name = tokens[0].text;
    // The number of arguments: the verb itself is not counted, so argument n is tokens[n].
    size_t count = tokens.size() - 1;
    auto wantCount = [&](size_t wanted, const char* usage) -> std::string {
        if (count != wanted) return name + ": expected " + usage;
        return "";
    };
    // Reads a key given by number or by name. A single digit such as 5 goes to KeyFromName as a
    // name; from two characters on, a text that begins with a digit is read as a code.
    auto key = [&](size_t index) -> std::string {
        const std::string& text = tokens[index].text;
        // A key written as a number is read here, decimal or after 0x, never as octal.
        if (std::isdigit(static_cast<unsigned char>(text[0])) && text.size() > 1) {
            int64_t code = 0;
            if (std::string problem = ParseKeyCode(text, &code); !problem.empty())
                return name + ": key '" + text + "' " + problem;
            command->key = static_cast<BYTE>(code);
            return "";
        }
        int code = sim::KeyFromName(text);
        if (code < 0) return name + ": unknown key '" + text + "'";
        command->key = static_cast<BYTE>(code);
        return "";
    };
    // Writes the duration in milliseconds into value, so 5s gives 5000.
    auto duration = [&](size_t index, int64_t* value) -> std::string {
        std::string problem;
        if (!ParseDuration(tokens[index].text, value, &problem))
            return name + ": bad duration '" + tokens[index].text + "' (" + problem + ")";
        return "";
    };
    auto number = [&](size_t index, const char* what, int64_t min, int64_t max, int64_t* value) -> std::string {
        if (std::string problem = ParseDecimal(tokens[index].text, min, max, value); !problem.empty())
            return name + ": " + what + " '" + tokens[index].text + "' " + problem;
        return "";
    };
    // "within DURATION" in front of an expectation's own arguments.
    auto within = [&](size_t* next) -> std::string {
        *next = 1;
        // On return next is the index of the first argument not yet taken: 1 without a limit, 3
        // with one. It can equal the number of tokens, as in "expect-window within 5s", so callers
        // compare sizes before they read there.
        if (count >= 1 && tokens[1].text == "within") {
            if (count < 2) return name + ": 'within' needs a duration";
            int64_t limit = 0;
            std::string failure = duration(2, &limit);
            if (!failure.empty()) return failure;
            command->within = static_cast<sim::Ms>(limit);
            *next = 3;
        }
        return "";
    };

    switch (info->verb) {
        case Verb::Profile:
            if (std::string failure = wantCount(1, "a profile name"); !failure.empty()) return failure;
            command->text = tokens[1].text;
            return "";
        case Verb::DeviceFolder:
            if (count == 0) return "device: expected a folder";
            // The whole rest of the line is the folder, so a path with blanks works with or
            // without quotes.
            command->text = RestAfter(line, tokens, 1, true);
            return "";
        case Verb::Boot:
        case Verb::Suspend:
        case Verb::Wake:
        case Verb::Mark:
        case Verb::Lock:
        case Verb::Unlock:
        case Verb::AnswerCall:
        case Verb::EndCall:
        case Verb::PlugCharger:
        case Verb::UnplugCharger:
        case Verb::Reboot:
            return wantCount(0, "no arguments");
        case Verb::InstallPackage:
            if (count < 1 || count > 2) return "install-package: expected a host file and at most a device path";
            command->text = tokens[1].text;
            // Empty arguments mean that no device path was given. That is why a path written as an
            // empty pair of quotes is refused next instead of being passed on as if it were
            // missing.
            command->arguments = count == 2 ? tokens[2].text : "";
            if (count == 2 && (command->arguments.empty() || command->arguments[0] != '\\'))
                return "install-package: the device path must start with a backslash";
            return "";
        case Verb::RemoveProgram:
            if (count == 0) return "remove-program: expected the program's name";
            command->text = RestAfter(line, tokens, 1, true);
            return "";
        case Verb::Snapshot:
        case Verb::CompareSnapshot:
            if (std::string failure = wantCount(1, "a snapshot name"); !failure.empty()) return failure;
            command->text = tokens[1].text;
            return "";
        case Verb::SetBattery:
            if (std::string failure = wantCount(1, "a percentage, 0 to 100"); !failure.empty()) return failure;
            return number(1, "level", 0, 100, &command->number);
        case Verb::Screenshot:
        case Verb::ExpectScreen:
            if (std::string failure = wantCount(1, "a picture file (FILE.png)"); !failure.empty()) return failure;
            if (tokens[1].text.empty()) return name + ": expected a picture file (FILE.png)";
            command->text = tokens[1].text;
            return "";
        case Verb::ExpectPixel: {
            if (std::string failure = wantCount(3, "X, Y and a colour RRGGBB"); !failure.empty()) return failure;
            if (std::string failure = number(1, "X", 0, 32767, &command->number); !failure.empty()) return failure;
            if (std::string failure = number(2, "Y", 0, 32767, &command->number2); !failure.empty()) return failure;
            const std::string& color = tokens[3].text;
            // The digits are checked before std::stoul sees them, as it throws on a text without
            // digits and would accept shorter ones. FF8000 becomes 0xFF8000.
            bool hex = color.size() == 6;
            for (char c : color) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
            if (!hex) return "expect-pixel: colour '" + color + "' is not RRGGBB (six hexadecimal digits, e.g. FF8000)";
            command->color = static_cast<uint32_t>(std::stoul(color, nullptr, 16));
            return "";
        }
        case Verb::PlaceCall:
        case Verb::ReceiveCall:
            if (std::string failure = wantCount(1, "a phone number"); !failure.empty()) return failure;
            command->text = tokens[1].text;
            return "";
        case Verb::Install:
            if (std::string failure = wantCount(2, "a device path and a program name"); !failure.empty())
                return failure;
            // The test for an empty path comes first; a quoted empty token gets this far.
            if (tokens[1].text.empty() || tokens[1].text[0] != '\\')
                return "install: the device path must start with a backslash";
            command->text = tokens[1].text;
            command->arguments = tokens[2].text;
            return "";
        case Verb::InstallMorvik:
            if (count > 1) return "install-morvik: expected at most a folder";
            command->text = count == 1 ? tokens[1].text : "\\Program Files\\Morvik";
            // Catches an empty pair of quotes too. Execute relies on it when it looks at the
            // folder's last character.
            if (command->text.empty() || command->text[0] != '\\')
                return "install-morvik: the folder must start with a backslash";
            return "";
        case Verb::WriteFile: {
            if (count < 1) return "write-file: expected a device path and a text";
            if (tokens[1].text.empty() || tokens[1].text[0] != '\\')
                return "write-file: the device path must start with a backslash";
            command->text = tokens[1].text;
            // Without a text the file is written empty. Escapes are resolved in the text alone;
            // the device path keeps its backslashes.
            std::string raw = count > 1 ? RestAfter(line, tokens, 2, true) : "";
            std::string text;
            for (size_t i = 0; i < raw.size(); ++i) {
                // A backslash at the very end has nothing to escape and stays as it is.
                if (raw[i] != '\\' || i + 1 == raw.size()) {
                    text += raw[i];
                    continue;
                }
                // Steps over the escaped character, so the second of two backslashes does not
                // begin an escape: \\n gives a backslash and the letter n.
                char next = raw[++i];
                if (next == 'n') text += '\n';
                else if (next == 'r') text += '\r';
                else if (next == 't') text += '\t';
                else if (next == '\\') text += '\\';
                else return std::string("write-file: unknown escape \\") + next;
            }
            command->arguments = text;
            return "";
        }
        case Verb::Start:
            if (count == 0) return "start: expected a program path";
            command->text = tokens[1].text;
            // Quotes are kept here, because the arguments are a command line that the started
            // program receives as written.
            if (count > 1) command->arguments = RestAfter(line, tokens, 2, false);
            return "";
        case Verb::Press:
        case Verb::Release:
        case Verb::Click:
        case Verb::DoubleClick:
        case Verb::Type:
            if (std::string failure = wantCount(1, "a key"); !failure.empty()) return failure;
            return key(1);
        case Verb::Hold:
            if (std::string failure = wantCount(2, "a key and a duration"); !failure.empty()) return failure;
            if (std::string failure = key(1); !failure.empty()) return failure;
            return duration(2, &command->number);
        case Verb::Tap:
        case Verb::PenDown:
        case Verb::PenMove:
        case Verb::PenUp: {
            if (std::string failure = wantCount(2, "X and Y"); !failure.empty()) return failure;
            // Pen positions reach programs as 16-bit halves of a message parameter.
            if (std::string failure = number(1, "X", -32768, 32767, &command->number); !failure.empty())
                return failure;
            return number(2, "Y", -32768, 32767, &command->number2);
        }
        case Verb::TapText: {
            if (count == 0 || tokens[1].text.empty()) return "tap-text: expected a text";
            command->text = tokens[1].text;
            // Walks the optional parts in their fixed order. For: tap-text OK in Button 2, next
            // goes from 2 to 4 past the class and to 5 past the number, which is the number of
            // tokens, so nothing is left over.
            size_t next = 2;
            if (next < tokens.size() && tokens[next].text == "in") {
                if (next + 1 == tokens.size()) return "tap-text: 'in' needs a window class";
                command->className = tokens[next + 1].text;
                next += 2;
            }
            if (next < tokens.size()) {
                // The number starts at 1, which leaves 0 free to mean that none was given;
                // Runner::TapText tells the two apart that way.
                if (std::string failure = number(next, "number", 1, 9999, &command->number); !failure.empty())
                    return failure;
                ++next;
            }
            if (next != tokens.size()) return "tap-text: expected a text, then 'in CLASS' or a number, or both";
            return "";
        }
        case Verb::TapAndHold:
            if (count != 2 && count != 3) return "tap-and-hold: expected X, Y and perhaps a duration";
            if (std::string failure = number(1, "X", -32768, 32767, &command->number); !failure.empty())
                return failure;
            if (std::string failure = number(2, "Y", -32768, 32767, &command->number2); !failure.empty())
                return failure;
            // The usual length is set first and replaced when the command gives its own.
            command->holdMs = kTapAndHoldMs;
            if (count == 3) {
                int64_t held = 0;
                if (std::string failure = duration(3, &held); !failure.empty()) return failure;
                command->holdMs = static_cast<sim::Ms>(held);
            }
            return "";
        case Verb::SoftKey: {
            if (std::string failure = wantCount(1, "LEFT or RIGHT"); !failure.empty()) return failure;
            // Left, LEFT and left are all taken; the message shows the word as it was written.
            std::string side = Lower(tokens[1].text);
            if (side != "left" && side != "right")
                return "soft-key: expected LEFT or RIGHT, not '" + tokens[1].text + "'";
            command->number = side == "left" ? 0 : 1;
            return "";
        }
        case Verb::ChooseMenu:
            if (count == 0) return "choose-menu: expected the items to choose, from the open menu inwards";
            // The texts stay in the order written, which is the order of the menu levels that
            // ChooseMenu goes through.
            for (size_t i = 1; i < tokens.size(); ++i) {
                if (tokens[i].text.empty()) return "choose-menu: an item's text is empty";
                command->texts.push_back(tokens[i].text);
            }
            return "";
        case Verb::TypeText:
            if (count != 1 || tokens[1].text.empty())
                return "type-text: expected one text (in quotes when it holds blanks)";
            command->text = tokens[1].text;
            return "";
        case Verb::ExpectText: {
            size_t next = 1;
            if (std::string failure = within(&next); !failure.empty()) return failure;
            // The exact count catches both a missing text and a second one, and it is tested
            // before the token is read.
            if (tokens.size() != next + 1 || tokens[next].text.empty())
                return "expect-text: expected one text (in quotes when it holds blanks)";
            command->text = tokens[next].text;
            return "";
        }
        case Verb::ExpectWindow: {
            size_t next = 1;
            if (std::string failure = within(&next); !failure.empty()) return failure;
            if (tokens.size() != next + 1 && tokens.size() != next + 2)
                return "expect-window: expected a window class and perhaps a title";
            command->className = tokens[next].text;
            // Kept apart from the title itself, because an empty title is a condition too: with a
            // pair of quotes after the class, only a window without a title matches.
            command->hasTitle = tokens.size() == next + 2;
            if (command->hasTitle) command->text = tokens[next + 1].text;
            return "";
        }
        case Verb::Wait:
            if (std::string failure = wantCount(1, "a duration"); !failure.empty()) return failure;
            return duration(1, &command->number);
        case Verb::SetClock:
            if (std::string failure = wantCount(2, "YYYY-MM-DD hh:mm:ss"); !failure.empty()) return failure;
            if (!ParseMoment(tokens[1].text, tokens[2].text, &command->clock))
                return "set-clock: bad moment '" + tokens[1].text + " " + tokens[2].text +
                       "' (write YYYY-MM-DD hh:mm:ss)";
            return "";
        case Verb::MoveClock: {
            if (std::string failure = wantCount(1, "+DURATION or -DURATION"); !failure.empty()) return failure;
            const std::string& delta = tokens[1].text;
            int64_t magnitude = 0;
            std::string problem;
            // The sign is required, so that a plain duration is not mistaken for a direction. Two
            // characters are the least a sign and a digit need.
            if (delta.size() < 2 || (delta[0] != '+' && delta[0] != '-'))
                return "move-clock: expected +DURATION or -DURATION, e.g. +90s or -1h";
            if (!ParseDuration(delta.substr(1), &magnitude, &problem))
                return "move-clock: bad duration '" + delta + "' (" + problem + ")";
            // The sign goes on after the duration was read without it: +90s gives 90000 and -1h
            // gives -3600000.
            command->number = delta[0] == '-' ? -magnitude : magnitude;
            return "";
        }
        case Verb::Answer: {
            if (std::string failure = wantCount(1, "IDYES, IDNO, IDOK, IDCANCEL or a number"); !failure.empty())
                return failure;
            // Raised to upper case so that idyes is found as IDYES.
            std::string upper;
            for (char c : tokens[1].text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            auto found = AnswerNames().find(upper);
            if (found != AnswerNames().end()) {
                // A known name gives its Windows id; a text that begins with a digit is read as a
                // number below, and anything else is refused.
                command->number = found->second;
            } else if (!std::isdigit(static_cast<unsigned char>(tokens[1].text[0]))) {
                return "answer: unknown answer '" + tokens[1].text + "'";
            } else if (std::string failure = number(1, "answer", 1, 65535, &command->number); !failure.empty()) {
                // A message box answers with the 16-bit id of one of its buttons.
                return failure;
            }
            return "";
        }
        case Verb::InsertCard:
        case Verb::RemoveCard:
            // ParseCardName reads the last token as part of the card, so there must be one besides
            // the verb.
            if (count == 0) return name + ": expected a card name";
            return ParseCardName(name, line, tokens, command);
        case Verb::Expect:
        case Verb::ExpectNot:
            return ParseTextExpectation(name, line, command);
        case Verb::ExpectExit: {
            size_t next = 1;
            if (std::string failure = within(&next); !failure.empty()) return failure;
            // Tested before the tokens are read, since next may already be past the last of them.
            if (tokens.size() != next + 2) return "expect-exit: expected a program name and an exit code";
            command->text = tokens[next].text;
            // An exit code is 32 bits, written signed or not (the journal writes it signed).
            return number(next + 1, "exit code", INT32_MIN, UINT32_MAX, &command->number);
        }
    }
    return "unhandled command";
}

// Splits a journal line into actor, kind and details (the time stamp is
// right-aligned, so there may be blanks before it).
bool SplitJournalLine(const std::string& line, std::string* actor, std::string* kind, std::string* details) {
    // Reading by words skips the blanks in front of the time stamp. A line with fewer than three
    // words gives false, and the details keep the blank that follows the kind.
    std::istringstream in(line);
    std::string stamp;
    if (!(in >> stamp >> *actor >> *kind)) return false;
    std::getline(in, *details);
    return true;
}

// The pen moves and lifts only while it touches, and touches only when lifted.
std::string PenProblem(Verb verb, const std::string& name, bool* penDown) {
    // Follows the pen through the scenario at parsing time. The commands that tap need it lifted,
    // because they put it down themselves. That holds for soft-key and choose-menu even where the
    // device would use keys, as the parser does not look at the device.
    switch (verb) {
        case Verb::Tap:
        case Verb::TapText:
        case Verb::TapAndHold:
        case Verb::SoftKey:
        case Verb::ChooseMenu:
            return *penDown ? name + ": the pen is down already (pen-up first)" : "";
        case Verb::PenDown:
            if (*penDown) return "pen-down: the pen is down already (pen-up first)";
            *penDown = true;
            return "";
        case Verb::PenMove:
            return *penDown ? "" : "pen-move: the pen is not down (pen-down first)";
        case Verb::PenUp:
            if (!*penDown) return "pen-up: the pen is not down (pen-down first)";
            *penDown = false;
            return "";
        default:
            return "";
    }
}

}  // namespace

std::string ParseError::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// Stops at the first mistake. The scenario then holds the commands before it, so a caller must use
// it only when the result is true.
bool ParseScenario(const std::string& text, const std::string& fileName, Scenario* scenario, ParseError* error) {
    scenario->file = fileName;
    scenario->text = text;
    scenario->commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    bool booted = false;  // a boot or an action has been seen
    bool penDown = false;  // the pen touches the screen after the lines so far
    auto fail = [&](const std::string& message) {
        error->file = fileName;
        error->line = lineNumber;
        error->message = message;
        return false;
    };
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers agree with what an
        // editor shows and with Report.cpp.
        ++lineNumber;
        // std::getline leaves the carriage return of a Windows line end in place.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        Command command;
        command.line = lineNumber;
        command.source = line;
        bool isAction = false;
        std::string message = ParseCommand(line, &command, &isAction);
        if (!message.empty()) return fail(message);
        // Both settings are read when the device boots, so one that came later would have no
        // effect.
        if ((command.verb == Verb::Profile || command.verb == Verb::DeviceFolder) && booted)
            return fail(std::string(command.verb == Verb::Profile ? "profile" : "device") +
                        " must come before the device boots (before 'boot' and the first action)");
        if (command.verb == Verb::Boot && booted)
            return fail("the device is already booted (by 'boot' or by an earlier action)");
        // An action boots the device by itself. After a click, say, a later boot line is refused
        // by the test above.
        if (command.verb == Verb::Boot || isAction) booted = true;
        std::string name = line.substr(0, line.find_first_of(" \t"));
        // Comes after the line was parsed, so a pen command with bad arguments reports those
        // first.
        if (std::string problem = PenProblem(command.verb, name, &penDown); !problem.empty()) return fail(problem);
        scenario->commands.push_back(command);
    }
    return true;
}

bool LoadScenario(const std::string& path, Scenario* scenario, ParseError* error) {
    sim::HostFileContent content;
    std::string problem;
    // A file that was cut at the limit is refused as a whole: its last line could be half a
    // command, and what follows would be missing without notice.
    if (!sim::ReadHostFile(path, kLongestScenarioBytes, &content, &problem) || content.Cut()) {
        error->file = path;
        error->line = 0;
        error->message = content.Cut() ? "the scenario is longer than " + std::to_string(kLongestScenarioBytes) +
                                             " bytes"
                                       : "cannot read the scenario: it " + problem;
        return false;
    }
    return ParseScenario(content.bytes, path, scenario, error);
}

// An unset and an empty TMPDIR both lead to /tmp.
std::string DefaultDeviceFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp != nullptr && *temp ? temp : "/tmp";
    return base + "/morvik-device";
}

Runner::Runner(sim::Device& device, RunOptions options) : device_(device), options_(std::move(options)) {}

// Runs until a command fails or the device meets a call it does not model. In both cases the
// result names the command, its line and the journal's size at that moment, which Report.cpp uses
// to place the failure.
RunResult Runner::Run(const Scenario& scenario) {
    RunResult result;
    profile_ = options_.profile;
    folder_ = options_.deviceFolder;
    scenarioFolder_ = std::filesystem::path(scenario.file).parent_path().string();
    // Must come before the loop, whose calls of OldestLineExpectationsNeed read the table it
    // fills.
    NoteWhereTheMatchPointIsRead(scenario);
    for (current_ = 0; current_ < scenario.commands.size(); ++current_) {
        const Command& command = scenario.commands[current_];
        // Noted afresh for each command, so that an unmodelled call is put down to the command
        // during which it came up.
        unmodelledBefore_ = device_.Unmodelled();
        unmodelledNoted_ = false;
        unmodelledLine_.clear();
        commandStart_ = device_.journal.Size();
        // What earlier commands left in the journal can go now, except what the expectations from
        // here on and a failure message still need.
        LetGoOfLinesBefore(OldestLineExpectationsNeed());
        if (!Execute(command, &result)) {
            result.line = command.line;
            result.command = command.source;
            result.journalIndex = device_.journal.Size();
            return result;
        }
        NoteFirstUnmodelled();
        // A command that did its work still fails the run here, because what the device shows
        // after a call it does not model cannot be relied on.
        if (unmodelledNoted_) {
            result.outcome = RunResult::Outcome::Error;
            result.line = command.line;
            result.command = command.source;
            result.message = "the device met a call it does not model" +
                             (unmodelledLine_.empty() ? std::string() : ": " + unmodelledLine_);
            result.journalIndex = device_.journal.Size();
            return result;
        }
    }
    Command end;
    end.source = "(end of scenario)";
    // A scenario without any action, say a single profile line, still boots, so a bad folder or
    // profile does not pass unnoticed.
    if (!EnsureBooted(end, &result)) {
        result.command = end.source;
        return result;
    }
    return result;
}

// Does its work once; later calls return at the first line. Each step that fails returns before
// booted_ is set.
bool Runner::EnsureBooted(const Command& command, RunResult* result) {
    if (booted_) return true;
    // A folder forced by the options wins over the scenario's device line. Otherwise folder_
    // counts, which starts as the options' folder and is replaced by that line. When both are
    // empty, the default folder is used.
    std::string folder = options_.deviceForced || folder_.empty() ? options_.deviceFolder : folder_;
    if (folder.empty()) folder = DefaultDeviceFolder();
    // The device folder is emptied at boot: a folder that is no device's is
    // refused before anything runs, so that a slip cannot wipe a person's files.
    if (std::string refusal = sim::DeviceFolderRefusal(folder); !refusal.empty()) {
        result->outcome = RunResult::Outcome::FolderRefused;
        result->message = refusal;
        return false;
    }
    // Registered ahead of the boot, so that the programs are known by name from the device's first
    // moment.
    RegisterScenarioPrograms();
    RegisterProductPrograms();
    std::string error;
    if (!device_.Boot(profile_, folder, true, &error)) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "the device did not boot: " + error;
        return false;
    }
    booted_ = true;
    return true;
}

// Goes backwards to learn for each command whether it or a later one reads the match point as it
// stands then. For click, expect, mark, click the flags are true, true, false, false: a mark sets
// the point anew without reading it, so what lies before it is no longer needed.
void Runner::NoteWhereTheMatchPointIsRead(const Scenario& scenario) {
    readsMatchPoint_.assign(scenario.commands.size(), false);
    bool read = false;
    // The index is unsigned, so it is compared before it is lowered; the body sees the last index
    // first and 0 last.
    for (size_t i = scenario.commands.size(); i-- > 0;) {
        Verb verb = scenario.commands[i].verb;
        if (verb == Verb::Expect || verb == Verb::ExpectNot || verb == Verb::ExpectExit) read = true;
        else if (verb == Verb::Mark) read = false;
        readsMatchPoint_[i] = read;
    }
}

// With no reader ahead the answer is the journal's size, which means that the expectations need
// none of the present lines.
size_t Runner::OldestLineExpectationsNeed() const {
    bool read = current_ < readsMatchPoint_.size() && readsMatchPoint_[current_];
    return read ? matchPoint_ : device_.journal.Size();
}

void Runner::NoteFirstUnmodelled() {
    // Keeps the first finding of a command; later calls change nothing until Run clears the flag.
    if (unmodelledNoted_ || device_.Unmodelled() == unmodelledBefore_) return;
    unmodelledNoted_ = true;
    // The search begins where the command began, or at the oldest line still kept if that is
    // later. If no line is found, the failure is reported without one.
    size_t at = device_.journal.Find(" unmodelled ", std::max(commandStart_, device_.journal.First()));
    if (at != std::string::npos) unmodelledLine_ = device_.journal.Line(at);
}

void Runner::LetGoOfLinesBefore(size_t needed) {
    if (!options_.forgetJournal) return;
    // Has to happen before lines are dropped, otherwise the line that names the unmodelled call
    // could be gone by the time Run asks for it.
    NoteFirstUnmodelled();
    size_t size = device_.journal.Size();
    // The last kFailureContextLines lines are kept as well. The comparison guards the unsigned
    // subtraction: in a shorter journal the result is 0 and nothing is dropped.
    size_t report = size > kFailureContextLines ? size - kFailureContextLines : 0;
    // The smaller index wins, so both the expectations' lines and the context lines stay.
    device_.journal.KeepFrom(std::min(needed, report));
}

void Runner::RunClock(const Command& command, sim::Ms milliseconds) {
    // Long stretches run in slices of a virtual minute so that a person sees
    // progress and the journal lets go of what no expectation needs as it
    // grows; the slices fall at the same virtual moments on every run.
    constexpr sim::Ms kSlice = 60 * 1000;
    sim::Ms start = device_.Now();
    sim::Ms end = start + milliseconds;
    // One run to the end will do when the stretch fits in a slice, or when there is neither
    // progress to report nor a journal to trim.
    if (milliseconds <= kSlice || !(options_.progress || options_.forgetJournal)) {
        device_.RunUntil(end);
        return;
    }
    while (device_.Now() < end) {
        // A wait of 150 seconds runs as 60, 60 and 30 seconds; the minimum keeps the last slice
        // from passing the end.
        sim::Ms next = std::min(end, device_.Now() + kSlice);
        device_.RunUntil(next);
        LetGoOfLinesBefore(OldestLineExpectationsNeed());
        if (options_.progress) options_.progress(command, device_.Now() - start, milliseconds);
    }
}

// Looks once before the clock moves, so a condition that is met already costs no time. A limit of
// 0 means just that one look, which is how an expectation without "within" behaves.
bool Runner::RunUntilFound(const Command& command, const std::function<bool()>& found, sim::Ms limit) {
    if (found()) return true;
    if (limit == 0) return false;
    return device_.RunUntil(found, limit);
}

size_t Runner::FindFrom(const std::string& needle, size_t from) const { return device_.journal.Find(needle, from); }

// Returns the index of the first line from here on that tells of this program ending with this
// code, or npos.
size_t Runner::FindExit(const std::string& program, int64_t code, size_t from) const {
    std::string wanted = Lower(program);
    // The journal writes the code as a signed 32-bit number, so a scenario's 4294967295 is looked
    // for as code=-1, the same as -1 itself.
    std::string field = "code=" + std::to_string(static_cast<int32_t>(code));
    for (size_t i = device_.journal.Find(" process-exit ", from); i != std::string::npos;
         i = device_.journal.Find(" process-exit ", i + 1)) {
        std::string actor, kind, details;
        // The words could also stand in another line's details, so the kind is checked after the
        // line is split.
        if (!SplitJournalLine(device_.journal.Line(i), &actor, &kind, &details) || kind != "process-exit") continue;
        std::string name = Lower(actor);
        // Both sides are in lower case, and the scenario may leave out the ending: morvik finds
        // Morvik.exe.
        if (name != wanted && name != wanted + ".exe") continue;
        std::istringstream fields(details);
        std::string item;
        // Whole fields are compared, so code=1 is not met by code=10.
        while (fields >> item)
            if (item == field) return i;
    }
    return std::string::npos;
}

// Carries out one command and returns false, with outcome and message filled in, when it fails.
// Run adds the line and the command's text.
bool Runner::Execute(const Command& command, RunResult* result) {
    auto error = [&](const std::string& message) {
        result->outcome = RunResult::Outcome::Error;
        result->message = message;
        return false;
    };
    auto failed = [&](const std::string& message) {
        result->outcome = RunResult::Outcome::ExpectationFailed;
        result->message = message;
        return false;
    };
    // These two only change settings for the boot, so they are dealt with before EnsureBooted,
    // which would use the old values.
    switch (command.verb) {
        case Verb::Profile:
            // A profile forced by the options stands against the scenario. For the folder the same
            // choice is made in EnsureBooted.
            if (!options_.profileForced) profile_ = command.text;
            return true;
        case Verb::DeviceFolder:
            folder_ = command.text;
            return true;
        default:
            break;
    }
    if (!EnsureBooted(command, result)) return false;
    switch (command.verb) {
        // EnsureBooted has done all that a boot line asks for; the two settings have returned
        // above.
        case Verb::Profile:
        case Verb::DeviceFolder:
        case Verb::Boot:
            return true;
        case Verb::Install:
            if (!device_.InstallProgram(sim::Widen(command.text), sim::Widen(command.arguments)))
                return error("could not write the program image " + command.text);
            return true;
        case Verb::InstallMorvik: {
            // By hand, as the cabinet installer would copy them: the two
            // program files and the language file.
            std::wstring folder = sim::Widen(command.text);
            // The parser has made sure that the folder is not empty. The names below are joined
            // straight to it, hence the closing backslash.
            if (folder.back() != L'\\') folder += L'\\';
            std::string language;
            std::ifstream in(MORVIK_LNG_PATH, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            language = bytes.str();
            // An empty language file counts as unreadable, so the device is not given a file
            // without content.
            if (!in || language.empty()) return error(std::string("cannot read the built language file ") + MORVIK_LNG_PATH);
            // Stops at the first file that cannot be written; those before it stay on the device.
            if (!device_.InstallProgram(folder + L"Morvik.exe", L"Morvik") ||
                !device_.InstallProgram(folder + L"MorvikSettings.exe", L"MorvikSettings") ||
                !sim::storage::WriteWholeFile(device_, folder + L"Morvik.lng", language))
                return error("could not write the service's files into " + command.text);
            device_.LogAs("person", "install-morvik", sim::Quote(folder));
            return true;
        }
        case Verb::InstallPackage:
            return InstallPackage(command, result);
        case Verb::RemoveProgram:
            device_.LogAs("person", "remove-program", sim::Quote(sim::Widen(command.text)));
            // The removal is left to unload.exe on the device, which gets the program's name as
            // its argument.
            device_.Start(L"\\Windows\\unload.exe", sim::Widen(command.text));
            return true;
        case Verb::Reboot:
            device_.Reboot();
            return true;
        case Verb::Snapshot:
            return TakeSnapshot(command);
        case Verb::CompareSnapshot:
            return CompareSnapshot(command, result);
        case Verb::WriteFile:
            if (!sim::storage::WriteWholeFile(device_, sim::Widen(command.text), command.arguments))
                return error("could not write " + command.text);
            // Written only after the file was stored. The size is that of the text with its
            // escapes resolved: a\nb counts 3 bytes.
            device_.LogAs("person", "write-file", sim::Quote(sim::Widen(command.text)) + " bytes=" +
                                                      std::to_string(command.arguments.size()));
            return true;
        case Verb::Start:
            device_.Start(sim::Widen(command.text), sim::Widen(command.arguments));
            return true;
        case Verb::Press:
            device_.Press(command.key);
            return true;
        case Verb::Release:
            device_.Release(command.key);
            return true;
        case Verb::Hold:
            device_.Press(command.key);
            // The key stays down while the clock runs, so programs on the device see the time pass
            // with it pressed.
            RunClock(command, static_cast<sim::Ms>(command.number));
            device_.Release(command.key);
            return true;
        case Verb::Click:
            device_.Click(command.key);
            return true;
        case Verb::DoubleClick:
            device_.DoubleClick(command.key);
            return true;
        case Verb::Type:
            device_.TypeKey(command.key);
            return true;
        case Verb::Tap:
            device_.Tap(static_cast<int>(command.number), static_cast<int>(command.number2));
            return true;
        case Verb::PenDown:
        case Verb::PenMove:
        case Verb::PenUp: {
            int x = static_cast<int>(command.number), y = static_cast<int>(command.number2);
            bool done = command.verb == Verb::PenDown  ? device_.PenDown(x, y)
                        : command.verb == Verb::PenMove ? device_.PenMove(x, y)
                                                        : device_.PenUp(x, y);
            // PenProblem has checked the order within the scenario; this answer comes from the
            // device's own state.
            if (!done) return error(command.verb == Verb::PenDown ? "the pen is down already" : "the pen is not down");
            return true;
        }
        case Verb::TapText:
            return TapText(command, result);
        case Verb::TapAndHold:
            return TapAndHold(command, result);
        case Verb::SoftKey:
            return SoftKey(command, result);
        case Verb::ChooseMenu:
            return ChooseMenu(command, result);
        case Verb::TypeText:
            return TypeText(command, result);
        case Verb::ExpectText:
            return ExpectText(command, result);
        case Verb::ExpectWindow:
            return ExpectWindow(command, result);
        case Verb::SetBattery:
            device_.SetBatteryLevel(static_cast<int>(command.number));
            return true;
        case Verb::PlugCharger:
        case Verb::UnplugCharger:
            device_.PlugCharger(command.verb == Verb::PlugCharger);
            return true;
        case Verb::Screenshot:
            return Screenshot(command, result);
        case Verb::ExpectScreen:
            return ExpectScreen(command, result);
        case Verb::ExpectPixel:
            return ExpectPixel(command, result);
        case Verb::Wait:
            RunClock(command, static_cast<sim::Ms>(command.number));
            return true;
        case Verb::Suspend:
            device_.Suspend();
            return true;
        case Verb::Lock:
            device_.Lock();
            return true;
        case Verb::Unlock:
            device_.Unlock();
            return true;
        case Verb::PlaceCall:
            device_.PlaceCall(sim::Widen(command.text));
            return true;
        case Verb::ReceiveCall:
            device_.ReceiveCall(sim::Widen(command.text));
            return true;
        case Verb::AnswerCall:
            device_.AnswerCall();
            return true;
        case Verb::EndCall:
            device_.EndCall();
            return true;
        case Verb::Wake:
            device_.Wake();
            return true;
        case Verb::SetClock:
            device_.SetClock(command.clock);
            return true;
        case Verb::MoveClock:
            device_.MoveClock(command.number);
            return true;
        case Verb::Answer:
            device_.AnswerMessageBox(static_cast<int>(command.number));
            return true;
        case Verb::InsertCard:
            device_.InsertCard(sim::Widen(command.text), static_cast<uint64_t>(command.number));
            return true;
        case Verb::RemoveCard:
            device_.RemoveCard(sim::Widen(command.text));
            return true;
        case Verb::Mark:
            // Expectations after a mark see only lines written from here on.
            matchPoint_ = device_.journal.Size();
            return true;
        case Verb::Expect: {
            // Scans only the lines that are new since the last look, so a
            // long wait stays linear in the journal; the lines looked at
            // cannot meet this expectation or a later one, and may go.
            size_t scanned = matchPoint_;
            size_t at = std::string::npos;
            auto found = [&] {
                at = FindFrom(command.text, scanned);
                if (at == std::string::npos) scanned = device_.journal.Size();
                // A line that was found lies at or after scanned and is therefore kept. When
                // nothing was found, at is the largest size_t, and the minimum is the new scanned.
                LetGoOfLinesBefore(std::min(scanned, at));
                return at != std::string::npos;
            };
            if (!RunUntilFound(command, found, command.within)) {
                std::string since = matchPoint_ == 0 ? "since the start"
                                                     : "since journal line " + std::to_string(matchPoint_);
                return failed("no journal line " + since + " contains \"" + command.text + "\"" +
                              (command.within ? " (waited " + FormatDuration(command.within) + ")" : ""));
            }
            // Moves past the matched line, so two equal expectations in a row need two such lines.
            matchPoint_ = at + 1;
            return true;
        }
        case Verb::ExpectNot: {
            // Looks at the lines from the match point to the present end and does not wait. The
            // match point stays, so a following expect still searches the same lines.
            size_t at = FindFrom(command.text, matchPoint_);
            if (at != std::string::npos)
                return failed("journal line " + std::to_string(at + 1) + " contains \"" + command.text +
                              "\": " + device_.journal.Line(at));
            return true;
        }
        case Verb::ExpectExit: {
            // Searches in the same way as expect, with FindExit in place of the plain text search.
            size_t scanned = matchPoint_;
            size_t at = std::string::npos;
            auto found = [&] {
                at = FindExit(command.text, command.number, scanned);
                if (at == std::string::npos) scanned = device_.journal.Size();
                LetGoOfLinesBefore(std::min(scanned, at));
                return at != std::string::npos;
            };
            if (!RunUntilFound(command, found, command.within))
                return failed(command.text + " did not exit with code " + std::to_string(command.number) +
                              (command.within ? " within " + FormatDuration(command.within) : ""));
            // Later expectations see only what follows the exit line, so text the program wrote
            // before it ended has to be expected first.
            matchPoint_ = at + 1;
            return true;
        }
    }
    return error("unhandled command");
}

}  // namespace emu
