/*
 * Reads the button configuration from its text file into a ButtonConfig record. ReadConfiguration
 * resets the record, loads the file and shows a message box when parsing fails; ParseConfiguration
 * does the parsing on text in memory. NextLine delivers one line at a time without comments, and
 * ParseLine picks the handler for its keyword, with ParseState carrying the record, the counters
 * and the error between them. Exec lines are only collected at first; ResolvePrograms joins them
 * to the slots after the last line, so Key and Exec lines may come in either order.
 */
#include "config/ConfigReader.h"
#include "config/WideText.h"

#include <string.h>

namespace {

// Zero does not count as white space, so loops that skip it stop at the terminator by themselves.
bool IsWhite(WCHAR c) { return c >= 1 && c <= 0x20; }

int HexDigit(WCHAR c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Walks the file's bytes line by line. A line ends at CR or LF; the line
// number advances at every LF; a semicolon starts a comment; a line longer
// than CONFIG_LINE_CHARS goes on as the next line with the same number.
struct LineCursor {
    const unsigned char* text;
    size_t length;
    size_t position;
    int lineNumber;
};

bool NextLine(LineCursor* cursor, WCHAR* line, int* lineNumber) {
    for (;;) {
        while (cursor->position < cursor->length) {
            unsigned char c = cursor->text[cursor->position];
            // The loops that read text and skip comments stop in front of an LF, so each one is
            // counted here, once.
            if (c == '\n') ++cursor->lineNumber;
            if (c < 1 || c > 0x20) break;
            ++cursor->position;
        }
        if (cursor->position >= cursor->length) return false;
        size_t start = cursor->position;
        int count = 0;
        while (cursor->position < cursor->length && count < CONFIG_LINE_CHARS) {
            unsigned char c = cursor->text[cursor->position];
            if (c == '\r' || c == '\n' || c == ';') break;
            ++cursor->position;
            ++count;
        }
        if (cursor->position < cursor->length && cursor->text[cursor->position] == ';') {
            while (cursor->position < cursor->length && cursor->text[cursor->position] != '\r' &&
                   cursor->text[cursor->position] != '\n')
                ++cursor->position;
        }
        // A line holding just a comment has no text to deliver, so the search goes on behind it.
        if (count == 0) continue;
        int converted = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(cursor->text + start), count,
                                            line, CONFIG_LINE_CHARS);
        if (converted < 0) converted = 0;
        // The caller's buffer needs CONFIG_LINE_CHARS + 1 characters for this terminator. A failed
        // conversion gives an empty line, which ParseLine passes over.
        line[converted] = 0;
        *lineNumber = cursor->lineNumber;
        return true;
    }
}

// Exactly four hexadecimal digits, white space before and after consumed.
// Nothing is consumed when there is no number.
bool ReadNumber(const WCHAR** cursor, WORD* value) {
    const WCHAR* p = *cursor;
    while (IsWhite(*p)) ++p;
    unsigned number = 0;
    for (int i = 0; i < 4; ++i) {
        // The terminator is no hex digit, so a short text fails here before anything behind its
        // end is read.
        int digit = HexDigit(p[i]);
        if (digit < 0) return false;
        number = number * 16 + static_cast<unsigned>(digit);
    }
    // A fifth digit makes the number invalid. The action letters A, C and E are hex digits too, so
    // "0041A0001" fails where "0041 A0001" and "0041K0001" are read.
    if (HexDigit(p[4]) >= 0) return false;
    p += 4;
    while (IsWhite(*p)) ++p;
    *cursor = p;
    *value = static_cast<WORD>(number);
    return true;
}

// The 0 for other characters, the terminator included, is no ActionKind value and tells ReadToken
// to stop.
ActionKind KindOfLetter(WCHAR letter) {
    switch (letter) {
        case L'A': case L'a': return BuiltIn;
        case L'K': case L'k': return Keystroke;
        case L'E': case L'e': return Program;
        case L'C': case L'c': return Inert;
        default: return 0;
    }
}

// One letter and a number. A valid letter is consumed with the white space
// before it even when the number then fails; an invalid one consumes nothing.
bool ReadToken(const WCHAR** cursor, ActionSlot* slot) {
    const WCHAR* p = *cursor;
    while (IsWhite(*p)) ++p;
    ActionKind kind = KindOfLetter(*p);
    if (kind == 0) return false;
    *cursor = p + 1;
    WORD code = 0;
    if (!ReadNumber(cursor, &code)) return false;
    // The slot is written only after letter and number have both been read, so a failed read
    // leaves it unchanged.
    slot->kind = kind;
    slot->code = code;
    return true;
}

// Beyond freeing the texts this sets kind and code to the state that IsEmptySlot tests for;
// zero-filling would leave kind at 0 instead of BuiltIn.
void ClearSlot(ActionSlot* slot) {
    ResetSlot(slot);
    slot->kind = BuiltIn;
    slot->code = 0;
}

void CopyMessage(ConfigError* error, const WCHAR* message) {
    CopyBounded(error->message, message, CONFIG_MESSAGE_CHARS);
}

// Compares without regard to ASCII case. The keyword has no terminator of its own, so length
// bounds it, and the final test rejects mere beginnings: "Temp" against "Temp0C" stops at name[4],
// which is '0'.
bool SameKeyword(const WCHAR* keyword, size_t length, const char* name) {
    size_t i = 0;
    for (; i < length; ++i) {
        if (name[i] == 0) return false;
        WCHAR c = keyword[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<WCHAR>(c - L'A' + L'a');
        char n = name[i];
        if (n >= 'A' && n <= 'Z') n = static_cast<char>(n - 'A' + 'a');
        if (c != static_cast<WCHAR>(static_cast<unsigned char>(n))) return false;
    }
    return name[i] == 0;
}

// execCount and tmCount start at 0 for each parse, while the number of keys is kept in the record
// itself.
struct ParseState {
    ButtonConfig* config;
    ExecEntry* execs;
    int execCount;
    int tmCount;
    ConfigError* error;
};

bool ParseKey(ParseState* state, const WCHAR* rest) {
    ButtonConfig* config = state->config;
    if (config->keyCount >= MAX_KEYS) {
        CopyMessage(state->error, L"Too many keys defined");
        return false;
    }
    // The entry behind the counted ones is filled in place. It becomes part of the record only
    // when keyCount is raised at the end, so a rejected line adds no key.
    KeyBinding* binding = &config->keys[config->keyCount];
    for (int s = 0; s < SLOT_COUNT; ++s) ClearSlot(&binding->slots[s]);
    const WCHAR* p = rest;
    if (!ReadNumber(&p, &binding->keyCode)) {
        CopyMessage(state->error, L"Invalid scan code in Key parameter");
        return false;
    }
    // Codes are compared whole, modifier bits included, so 0070 and 1070 are two different keys.
    for (int k = 0; k < config->keyCount; ++k) {
        if (config->keys[k].keyCode == binding->keyCode) {
            wsprintfW(state->error->message, L"Re-definition of key %X ", binding->keyCode);
            return false;
        }
    }
    for (int s = 0; s < SLOT_COUNT; ++s) {
        // Missing actions become empty slots: "0070 A0001" fills the first and clears the other
        // three. An invalid letter is not consumed, so it is still there for the test after the
        // loop.
        if (!ReadToken(&p, &binding->slots[s])) ClearSlot(&binding->slots[s]);
    }
    if (*p != 0) {
        CopyMessage(state->error, L"Too many actions");
        return false;
    }
    ++config->keyCount;
    return true;
}

bool ParseExec(ParseState* state, const WCHAR* rest) {
    if (state->execCount >= MAX_EXEC) {
        CopyMessage(state->error, L"Too many Exec's defined");
        return false;
    }
    ExecEntry* entry = &state->execs[state->execCount];
    const WCHAR* p = rest;
    if (!ReadNumber(&p, &entry->id)) {
        CopyMessage(state->error, L"Invalid Exec ID parameter");
        return false;
    }
    const WCHAR* pathStart = p;
    const WCHAR* pathEnd = p;
    // Quotes allow spaces in the path: "\My Files\a.exe" in quotes is taken whole, while without
    // them the path would end at "\My".
    if (*p == L'"') {
        pathStart = p + 1;
        pathEnd = pathStart;
        while (*pathEnd != 0 && *pathEnd != L'"') ++pathEnd;
        if (*pathEnd == 0) {
            CopyMessage(state->error, L"Closing qote missed");
            return false;
        }
        p = pathEnd + 1;
    } else {
        while (*pathEnd != 0 && !IsWhite(*pathEnd)) ++pathEnd;
        p = pathEnd;
    }
    CopyCount(entry->path, pathStart, static_cast<int>(pathEnd - pathStart), MAX_PATH);
    while (IsWhite(*p)) ++p;
    // Everything behind the path, inner spaces and quotes included, forms the arguments. When
    // nothing follows, the text is empty and AttachProgram leaves programArgs null.
    CopyBounded(entry->args, p, MAX_PATH);
    ++state->execCount;
    return true;
}

void ParseMenuActions(ParseState* state, const WCHAR* rest) {
    ButtonConfig* config = state->config;
    // Drops the default menu set by ResetConfig, and also the result of any earlier MenuActions
    // line.
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m) ClearSlot(&config->MenuActions[m]);
    const WCHAR* p = rest;
    int filled = 0;
    // A token takes at least five characters, so a remainder of three or fewer cannot hold one and
    // is ignored.
    while (TextLength(p) > 3 && filled < MAX_MENU_ACTIONS) {
        if (ReadToken(&p, &config->MenuActions[filled])) {
            ++filled;
            continue;
        }
        // filled is not raised, so the next readable token takes this slot. In "A12 K0041" the
        // letter A is already consumed, the skip below passes 12, and K0041 is read in the next
        // round.
        ClearSlot(&config->MenuActions[filled]);
        // Step over what could not be read, so that no character is read twice.
        while (IsWhite(*p)) ++p;
        while (*p != 0 && !IsWhite(*p)) ++p;
    }
}

void ParseException(ParseState* state, const WCHAR* rest) {
    // Further exceptions are ignored without an error. The limit is one below the array size, so
    // the last element is not written here.
    if (state->tmCount >= MAX_TM_EXCEPTIONS) return;
    state->config->tmExceptions[state->tmCount] = CopyText(rest);
    // A failed copy is not counted; the next line then uses the same entry and no gap arises.
    if (state->config->tmExceptions[state->tmCount] != NULL) ++state->tmCount;
}

enum NumericRule { AsRead, ZeroIsEleven, AtMostTwo, ChargeSteps, OneIfSet };

struct NumericKeyword {
    const char* name;
    const WCHAR* message;
    NumericRule rule;
};

// The row order is tied to NumericField, which selects the field by index. A row added here needs
// its case there, because an index without one ends up at TempScale.
const NumericKeyword kNumericKeywords[] = {
    {"Language", L"Invalid Language parameter", AsRead},
    {"Options", L"Invalid Options parameter", AsRead},
    {"VOptions", L"Invalid VOptions parameter", AsRead},
    {"Orientation", L"Invalid Orientation parameter", ZeroIsEleven},
    {"ChargeSensor", L"Invalid ChargeSensor parameter", AtMostTwo},
    {"CriticalCharge", L"Invalid CriticalCharge parameter", ChargeSteps},
    {"Temp0C", L"Invalid Temp0C parameter", AsRead},
    {"Temp100C", L"Invalid Temp100C parameter", AsRead},
    {"TempScale", L"Invalid TempScale parameter", OneIfSet},
};

WORD* NumericField(ButtonConfig* config, int index) {
    switch (index) {
        case 0: return &config->Language;
        case 1: return &config->Options;
        case 2: return &config->VOptions;
        case 3: return &config->Orientation;
        case 4: return &config->ChargeSensor;
        case 5: return &config->CriticalCharge;
        // The digits are stored as a bit pattern in the signed field, so negative temperatures are
        // written in two's complement: FFEC becomes -20.
        case 6: return reinterpret_cast<WORD*>(&config->Temp0C);
        case 7: return reinterpret_cast<WORD*>(&config->Temp100C);
        default: return &config->TempScale;
    }
}

WORD ApplyRule(NumericRule rule, WORD value) {
    switch (rule) {
        case ZeroIsEleven: return value == 0 ? 11 : value;
        case AtMostTwo: return value > 2 ? 2 : value;
        // Limits the value to 20 and rounds down to a multiple of 5. File numbers are hexadecimal:
        // 0013 is 19 and gives 15, 0020 is 32 and gives 20.
        case ChargeSteps: {
            WORD clamped = value > 20 ? 20 : value;
            return static_cast<WORD>(clamped - clamped % 5);
        }
        case OneIfSet: return value != 0 ? 1 : 0;
        default: return value;
    }
}

// Returns false on an error (state->error filled); unknown keywords pass.
bool ParseLine(ParseState* state, const WCHAR* line) {
    size_t keywordLength = 0;
    while (line[keywordLength] > 0x20) ++keywordLength;
    const WCHAR* rest = line + keywordLength;
    // One separator is stepped over, then control characters such as tabs. Further spaces stay:
    // ReadNumber skips them, but a TMException text keeps them.
    if (*rest != 0) ++rest;
    while (*rest != 0 && *rest < 0x20) ++rest;
    WCHAR trimmed[CONFIG_LINE_CHARS + 1];
    int restLength = TextLength(rest);
    while (restLength > 0 && IsWhite(rest[restLength - 1])) --restLength;
    // The handlers read up to a terminator, so the text without its trailing white space needs a
    // copy of its own.
    CopyCount(trimmed, rest, restLength, CONFIG_LINE_CHARS + 1);
    // Such a long keyword is passed over like an unknown one.
    if (keywordLength > 61) return true;

    if (SameKeyword(line, keywordLength, "Key")) return ParseKey(state, trimmed);
    if (SameKeyword(line, keywordLength, "Exec")) return ParseExec(state, trimmed);
    if (SameKeyword(line, keywordLength, "MenuActions")) {
        ParseMenuActions(state, trimmed);
        return true;
    }
    if (SameKeyword(line, keywordLength, "TMException")) {
        ParseException(state, trimmed);
        return true;
    }
    for (int i = 0; i < static_cast<int>(sizeof(kNumericKeywords) / sizeof(kNumericKeywords[0])); ++i) {
        if (!SameKeyword(line, keywordLength, kNumericKeywords[i].name)) continue;
        const WCHAR* p = trimmed;
        WORD value = 0;
        if (!ReadNumber(&p, &value)) {
            CopyMessage(state->error, kNumericKeywords[i].message);
            return false;
        }
        *NumericField(state->config, i) = ApplyRule(kNumericKeywords[i].rule, value);
        return true;
    }
    return true;
}

// ParseExec does not reject a repeated id; the first line that defined it wins here.
const ExecEntry* FindExec(const ParseState* state, WORD id) {
    for (int e = 0; e < state->execCount; ++e)
        if (state->execs[e].id == id) return &state->execs[e];
    return NULL;
}

// AttachProgram gives the slots their own copies, which they need because ParseConfiguration frees
// the Exec table right afterwards.
bool ResolvePrograms(ParseState* state) {
    ButtonConfig* config = state->config;
    for (int k = 0; k < config->keyCount; ++k) {
        for (int s = 0; s < SLOT_COUNT; ++s) {
            ActionSlot* slot = &config->keys[k].slots[s];
            if (slot->kind != Program) continue;
            const ExecEntry* found = FindExec(state, slot->code);
            if (found == NULL) {
                wsprintfW(state->error->message, L"Exec ID %04X not found", slot->code);
                return false;
            }
            AttachProgram(slot, found->path, found->args);
        }
    }
    // The menu runs no programs, but its program slots keep theirs so that
    // writing the record back loses nothing. Files that name an Exec id no
    // line defines have always been read without a message; they still are.
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m) {
        ActionSlot* slot = &config->MenuActions[m];
        if (slot->kind != Program) continue;
        const ExecEntry* found = FindExec(state, slot->code);
        if (found != NULL) AttachProgram(slot, found->path, found->args);
    }
    return true;
}

}  // namespace

// Expects a record fresh from ResetConfig: keys are appended behind keyCount, and tmExceptions
// entries are overwritten without being freed. On an error parsing stops, and the record keeps
// what was read up to then.
bool ParseConfiguration(const char* text, ButtonConfig* config, ConfigError* error) {
    ExecEntry* execs = static_cast<ExecEntry*>(LocalAlloc(LPTR, MAX_EXEC * sizeof(ExecEntry)));
    if (execs == NULL) {
        error->line = 0;
        CopyMessage(error, L"Out of memory");
        return false;
    }
    ParseState state = {config, execs, 0, 0, error};
    LineCursor cursor;
    cursor.text = reinterpret_cast<const unsigned char*>(text);
    cursor.length = strlen(text);
    if (cursor.length > CONFIG_FILE_BYTES) cursor.length = CONFIG_FILE_BYTES;
    cursor.position = 0;
    cursor.lineNumber = 1;
    WCHAR line[CONFIG_LINE_CHARS + 1];
    int lineNumber = 1;
    bool ok = true;
    while (ok && NextLine(&cursor, line, &lineNumber)) {
        ok = ParseLine(&state, line);
        if (!ok) error->line = lineNumber;
    }
    if (ok) {
        ok = ResolvePrograms(&state);
        // Slots do not remember their line, so an unknown Exec id is reported with the number
        // reached at the end of the text.
        if (!ok) error->line = cursor.lineNumber;
    }
    // Both values fall back together, since one out of range replaces the pair: Temp0C at 0015,
    // which is 21, also discards a valid Temp100C.
    if (ok && (config->Temp0C < -20 || config->Temp0C > 20 || config->Temp100C < 80 || config->Temp100C > 120)) {
        config->Temp0C = 0;
        config->Temp100C = 100;
    }
    LocalFree(execs);
    return ok;
}

const ReplacedFile kConfigFileNames = {CONFIG_FILE_NAME, CONFIG_NEW_FILE_NAME, CONFIG_OLD_FILE_NAME};

bool ReadConfiguration(ButtonConfig* config) {
    // Done before anything can fail, so the record holds the defaults when the buffer or the file
    // cannot be had.
    ResetConfig(config);
    WCHAR path[MAX_PATH];
    char* text = static_cast<char*>(LocalAlloc(LPTR, CONFIG_FILE_BYTES + 2));
    if (text == NULL) return false;
    DWORD bytesRead = 0;
    // This failure returns false without the message box that parse errors get.
    if (!ReadReplacedFile(&kConfigFileNames, reinterpret_cast<BYTE*>(text), CONFIG_FILE_BYTES, &bytesRead, path, NULL,
                          NULL)) {
        LocalFree(text);
        return false;
    }
    // The buffer is two bytes larger than the read limit, which leaves room for the terminator
    // that strlen in ParseConfiguration relies on.
    text[bytesRead] = 0;
    ConfigError error;
    error.line = 0;
    error.message[0] = 0;
    bool ok = ParseConfiguration(text, config, &error);
    LocalFree(text);
    if (!ok) {
        // Besides path and message the format adds at most 15 characters: four of punctuation and
        // space, and up to 11 for the number.
        WCHAR message[MAX_PATH + CONFIG_MESSAGE_CHARS + 16];
        wsprintfW(message, L"%s(%d): %s", path, error.line, error.message);
        MessageBoxW(NULL, message, L"Error reading Config", MB_ICONSTOP | MB_SETFOREGROUND | MB_TOPMOST);
    }
    return ok;
}
