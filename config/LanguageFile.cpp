/*
 * Reads a UTF-16LE file of numbered sections, whose entries pair a language id with a quoted text,
 * and serves the texts by section number. LoadLanguageList comes first: it fixes the path and
 * collects the languages in section 0; LoadLanguageStrings then reads the same path for one
 * language. Both take pieces from LineReader and classify them, but the first stops at a malformed
 * line while the second passes over it. The texts lie in one pool in g_language; either load and
 * FreeLanguageStrings release it, so pointers into it do not outlive them.
 */
#include "config/LanguageFile.h"
#include "config/WideText.h"

namespace {

struct StringEntry {
    WORD number;
    DWORD offset;  // into the pool, so that the entries survive trimming it
};

struct LanguageState {
    LanguageEntry languages[MAX_LANGUAGES];
    int languageCount;
    WCHAR path[MAX_PATH];
    StringEntry entries[MAX_STRINGS];
    int entryCount;
    WCHAR* pool;
    DWORD poolUsed;  // characters, terminators included
    WORD current;
    // Until a load sets this, current is not looked at and NO_LANGUAGE is reported instead.
    bool currentSet;
    // Holds GetString's substitute text, so the next missing number overwrites it.
    WCHAR fallback[32];
};

}  // namespace

PROCESS_LOCAL(LanguageState, g_language);

namespace {

const DWORD kPoolChars = STRING_POOL_BYTES / 2;

bool IsTrimmed(WCHAR c) { return c >= 1 && c <= 32; }
bool IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }
bool IsDigit(WCHAR c) { return c >= L'0' && c <= L'9'; }

// Reads a UTF-16LE file in pieces of at most LANGUAGE_LINE_CHARS characters,
// a piece ending after a line feed.
struct LineReader {
    HANDLE file;
    BYTE buffer[16384];
    DWORD filled;
    DWORD position;
    bool atEnd;
};

// Moves what is left of the buffer to its start and reads on; false when
// nothing is left.
bool Refill(LineReader* reader) {
    if (reader->atEnd) return reader->filled - reader->position >= 2;
    // The callers come here with fewer than two bytes left, so at most one byte, half of a
    // character, is moved down ahead of the new data.
    DWORD kept = reader->filled - reader->position;
    for (DWORD i = 0; i < kept; ++i) reader->buffer[i] = reader->buffer[reader->position + i];
    DWORD got = 0;
    if (!ReadFile(reader->file, reader->buffer + kept, sizeof(reader->buffer) - kept, &got, NULL) || got == 0)
        reader->atEnd = true;
    reader->filled = kept + got;
    reader->position = 0;
    return reader->filled >= 2;
}

bool NextUnit(LineReader* reader, WCHAR* unit) {
    if (reader->filled - reader->position < 2 && !Refill(reader)) return false;
    *unit = static_cast<WCHAR>(reader->buffer[reader->position] | (reader->buffer[reader->position + 1] << 8));
    reader->position += 2;
    return true;
}

// The next piece, trimmed; returns where it starts in line (it is
// terminated there), or null at the end of the file.
WCHAR* NextPiece(LineReader* reader, WCHAR* line) {
    int count = 0;
    bool any = false;
    bool ended = false;
    // A longer line comes back as several pieces, each then judged as a line of its own. The
    // buffer needs one character more for the terminator.
    while (!ended && count < LANGUAGE_LINE_CHARS) {
        if (reader->filled - reader->position < 2 && !Refill(reader)) break;
        const BYTE* bytes = reader->buffer + reader->position;
        int available = static_cast<int>((reader->filled - reader->position) / 2);
        int room = LANGUAGE_LINE_CHARS - count;
        int take = available < room ? available : room;
        int i = 0;
        while (i < take) {
            WCHAR unit = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            line[count++] = unit;
            ++i;
            if (unit == L'\n') {
                ended = true;
                break;
            }
        }
        reader->position += static_cast<DWORD>(2 * i);
        any = any || i > 0;
    }
    // An empty line still has its line feed and gives an empty string; null is left for the end of
    // the file, so the callers' loops run on past blank lines.
    if (!any) return NULL;
    int start = 0, end = count;
    while (start < end && IsTrimmed(line[start])) ++start;
    while (end > start && IsTrimmed(line[end - 1])) --end;
    line[end] = 0;
    return line + start;
}

bool OpenLanguageFile(const WCHAR* path, LineReader* reader) {
    reader->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    reader->filled = 0;
    reader->position = 0;
    reader->atEnd = false;
    return reader->file != INVALID_HANDLE_VALUE;
}

bool HasByteOrderMark(LineReader* reader) {
    WCHAR mark = 0;
    // The bytes FF FE, read low byte first, give 0xFEFF. Reading the mark also steps over it,
    // which keeps it out of the first line.
    return NextUnit(reader, &mark) && mark == 0xFEFF;
}

// The entries hold offsets into the pool, so they go with it; with entryCount at zero GetString
// never reaches the null pool.
void ReleasePool(LanguageState* state) {
    if (state->pool != NULL) LocalFree(state->pool);
    state->pool = NULL;
    state->poolUsed = 0;
    state->entryCount = 0;
}

void AddString(LanguageState* state, DWORD section, const WCHAR* text) {
    // The WORD below would cut a larger section number and make it another one, for example 65537
    // into 1, so its text is dropped.
    if (state->entryCount >= MAX_STRINGS || section > 0xFFFF) return;
    DWORD length = 0;
    while (text[length] != 0) ++length;
    // The pool is counted in characters and the limit in bytes, hence the doubling. A text too
    // long for the rest is dropped alone; a shorter one may still fit later.
    if (2 * (state->poolUsed + length + 4) >= STRING_POOL_BYTES) return;
    // Kept in order of number (a later text of the same number after the
    // earlier), so that GetString can halve its way to a number; a file
    // lists its sections in order, so this seldom moves anything.
    int at = state->entryCount++;
    // With 1 and 5 stored, a new 3 moves 5 up one place and takes index 1. The strict comparison
    // leaves equal numbers in file order.
    while (at > 0 && state->entries[at - 1].number > section) {
        state->entries[at] = state->entries[at - 1];
        --at;
    }
    StringEntry* entry = &state->entries[at];
    entry->number = static_cast<WORD>(section);
    entry->offset = state->poolUsed;
    for (DWORD i = 0; i <= length; ++i) state->pool[state->poolUsed + i] = text[i];
    state->poolUsed += length + 1;
}

void TrimPool(LanguageState* state) {
    if (state->entryCount == 0) {
        ReleasePool(state);
        return;
    }
    // Loading fills a pool of full size; only the characters in use are copied here. Offsets count
    // from the pool's start, so they hold in the copy too.
    WCHAR* trimmed = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, state->poolUsed * sizeof(WCHAR)));
    if (trimmed == NULL) return;  // the untrimmed pool serves as well
    for (DWORD i = 0; i < state->poolUsed; ++i) trimmed[i] = state->pool[i];
    LocalFree(state->pool);
    state->pool = trimmed;
}

// The quoted text starting at p (after the opening quote); sets *end past the
// closing quote. False on a bad escape, a missing quote or a text too long.
bool ParseQuoted(const WCHAR* p, WCHAR* text, const WCHAR** end) {
    int length = 0;
    for (;;) {
        WCHAR c = *p++;
        if (c == 0) return false;
        if (c == L'"') break;
        if (c == L'\\') {
            // A backslash at the very end of the line meets the terminator here and fails through
            // default, so p never runs past the line.
            switch (*p++) {
                case L'"': c = L'"'; break;
                case L'\\': c = L'\\'; break;
                case L'a': c = 7; break;
                case L'f': c = 12; break;
                case L'n': c = 10; break;
                case L'r': c = 13; break;
                case L't': c = 9; break;
                default: return false;
            }
        }
        if (length >= LANGUAGE_TEXT_CHARS) return false;
        text[length++] = c;
    }
    text[length] = 0;
    *end = p;
    return true;
}

}  // namespace

namespace {

// Classifies a line without taking its text apart: a section line gives its
// number; an entry line gives its language and where its quoted text starts.
LanguageLineKind ClassifyLine(const WCHAR* line, DWORD* section, WORD* language, const WCHAR** quoted) {
    if (line[0] == 0 || line[0] == L';') return LINE_BLANK;
    const WCHAR* p = line;
    if (*p == L':') {
        ++p;
        DWORD number = 0;
        while (IsDigit(*p)) {
            DWORD digit = static_cast<DWORD>(*p - L'0');
            // Stops at 0xFFFFFFFF instead of wrapping: 4294967296 would otherwise become section
            // 0, the language list.
            number = number > (0xFFFFFFFFu - digit) / 10 ? 0xFFFFFFFFu : number * 10 + digit;
            ++p;
        }
        while (IsBlank(*p)) ++p;
        if (*p != 0) return LINE_BAD;
        *section = number;
        return LINE_SECTION;
    }
    while (IsBlank(*p)) ++p;
    // An entry looks like 9 : "Text", with blanks allowed around the colon. The text is not
    // checked here, so LINE_ENTRY does not yet mean a well-formed line.
    if (!IsDigit(*p)) return LINE_BAD;
    WORD id = 0;
    while (IsDigit(*p)) id = static_cast<WORD>(id * 10 + (*p++ - L'0'));
    while (IsBlank(*p)) ++p;
    if (*p++ != L':') return LINE_BAD;
    while (IsBlank(*p)) ++p;
    if (*p++ != L'"') return LINE_BAD;
    *language = id;
    *quoted = p;
    return LINE_ENTRY;
}

// The quoted text of an entry line and what may follow it.
bool ParseEntryText(const WCHAR* quoted, WCHAR* text) {
    const WCHAR* end = NULL;
    if (!ParseQuoted(quoted, text, &end)) return false;
    while (IsBlank(*end)) ++end;
    return *end == 0;
}

}  // namespace

// Adds the text check to the classification: an entry whose text fails becomes LINE_BAD, and text
// has a meaning only when kind is LINE_ENTRY.
void ParseLanguageLine(const WCHAR* line, LanguageLine* parsed) {
    parsed->section = 0;
    parsed->language = 0;
    parsed->text[0] = 0;
    const WCHAR* quoted = NULL;
    parsed->kind = ClassifyLine(line, &parsed->section, &parsed->language, &quoted);
    if (parsed->kind == LINE_ENTRY && !ParseEntryText(quoted, parsed->text)) parsed->kind = LINE_BAD;
}

int LoadLanguageList(const WCHAR* path, WCHAR* error) {
    LanguageState* state = g_language.Get();
    ReleasePool(state);
    state->languageCount = 0;
    if (path != NULL && path[0] != 0) {
        CopyBounded(state->path, path, MAX_PATH);
    } else {
        WCHAR own[MAX_PATH];
        DWORD length = GetModuleFileNameW(NULL, own, MAX_PATH - 4);
        if (length >= MAX_PATH - 4) length = 0;
        own[length] = 0;
        int dot = -1;
        // A backslash forgets any dot before it, so only a dot in the file name counts:
        // \Apps.v2\Tool.exe becomes \Apps.v2\Tool.lng.
        for (DWORD i = 0; i < length; ++i)
            if (own[i] == L'.') dot = static_cast<int>(i);
            else if (own[i] == L'\\') dot = -1;
        int cut = dot >= 0 ? dot : static_cast<int>(length);
        own[cut] = 0;
        CopyBounded(own + cut, L".lng", MAX_PATH - cut);
        CopyBounded(state->path, own, MAX_PATH);
    }
    LineReader reader;
    if (!OpenLanguageFile(state->path, &reader)) {
        if (error != NULL) wsprintfW(error, L"Error opening file %s ", state->path);
        return 0;
    }
    if (!HasByteOrderMark(&reader)) {
        CloseHandle(reader.file);
        if (error != NULL) wsprintfW(error, L"File \"%s\" error: invalid unicode signature.", state->path);
        return 0;
    }
    WCHAR buffer[LANGUAGE_LINE_CHARS + 1];
    LanguageLine parsed;
    bool inLanguageList = false;
    bool failed = false;
    int lineNumber = 0;
    const WCHAR* line = NULL;
    while ((line = NextPiece(&reader, buffer)) != NULL) {
        ++lineNumber;
        ParseLanguageLine(line, &parsed);
        if (parsed.kind == LINE_BLANK) continue;
        if (parsed.kind == LINE_SECTION) {
            // Section 0 is the language list, where an entry's text is the language's name.
            // Entries of other sections are only checked for their form.
            inLanguageList = parsed.section == 0;
            continue;
        }
        if (parsed.kind == LINE_BAD) {
            if (error != NULL) wsprintfW(error, L"%s(%d): \n\rLanguage file format error", state->path, lineNumber);
            failed = true;
            break;
        }
        if (!inLanguageList) continue;
        if (state->languageCount >= MAX_LANGUAGES) {
            if (error != NULL) wsprintfW(error, L"%s(%d): \n\rToo many languages defined.", state->path, lineNumber);
            failed = true;
            continue;
        }
        LanguageEntry* entry = &state->languages[state->languageCount++];
        entry->id = parsed.language;
        CopyBounded(entry->name, parsed.text, LANGUAGE_NAME_CHARS);
    }
    CloseHandle(reader.file);
    if (failed) return 0;
    state->current = NO_LANGUAGE;
    state->currentSet = true;
    if (state->languageCount == 0) {
        if (error != NULL) wsprintfW(error, L"No languages defined in\n\r%s", state->path);
        return 0;
    }
    return 1;
}

int LoadLanguageStrings(WORD language) {
    LanguageState* state = g_language.Get();
    ReleasePool(state);
    // Set before anything can fail, so that after a failed load GetString's substitutes name
    // NO_LANGUAGE.
    state->current = NO_LANGUAGE;
    state->currentSet = true;
    state->pool = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, kPoolChars * sizeof(WCHAR)));
    if (state->pool == NULL) return 0;
    LineReader reader;
    if (!OpenLanguageFile(state->path, &reader)) {
        ReleasePool(state);
        return 0;
    }
    if (!HasByteOrderMark(&reader)) {
        CloseHandle(reader.file);
        ReleasePool(state);
        return 0;
    }
    WCHAR buffer[LANGUAGE_LINE_CHARS + 1];
    WCHAR pending[LANGUAGE_TEXT_CHARS + 1];
    WCHAR text[LANGUAGE_TEXT_CHARS + 1];
    // pending holds the section's best text so far: the first usable entry of whatever language,
    // until one in the wanted language replaces it. Asked for language 7, a section with 9: "Open"
    // and 7: "Ouvrir" keeps "Ouvrir"; without the second entry it keeps "Open". It is stored only
    // when the section ends, since a better entry may still follow.
    bool hasPending = false;
    DWORD section = 0;
    const WCHAR* line = NULL;
    while ((line = NextPiece(&reader, buffer)) != NULL) {
        DWORD lineSection = 0;
        WORD lineLanguage = 0;
        const WCHAR* quoted = NULL;
        LanguageLineKind kind = ClassifyLine(line, &lineSection, &lineLanguage, &quoted);
        if (kind == LINE_SECTION) {
            if (hasPending) AddString(state, section, pending);
            section = lineSection;
            hasPending = false;
        } else if (kind == LINE_ENTRY && (lineLanguage == language || !hasPending)) {
            // Only an entry that may be used is taken apart; a bad one is passed over.
            if (!ParseEntryText(quoted, text)) continue;
            CopyBounded(pending, text, LANGUAGE_TEXT_CHARS + 1);
            hasPending = true;
        }
    }
    if (hasPending) AddString(state, section, pending);
    CloseHandle(reader.file);
    TrimPool(state);
    // Success means that the file was read, not that it holds the language: the texts may be those
    // of other languages, or there may be none.
    state->current = language;
    return 1;
}

const WCHAR* GetString(WORD number) {
    LanguageState* state = g_language.Get();
    // Among 3, 5, 5, 8 a search for 5 narrows [0, 4] to [0, 2], [0, 1] and [1, 1], the earlier of
    // the two. A search for 9 ends with low at entryCount, which the check after the loop must
    // catch before it reads the entry.
    int low = 0, high = state->entryCount;  // the first entry of the number lies in [low, high]
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (state->entries[middle].number < number) low = middle + 1;
        else high = middle;
    }
    if (low < state->entryCount && state->entries[low].number == number)
        return state->pool + state->entries[low].offset;
    // A number without a text gives a visible mark instead of null, such as #9.120 for number 120
    // in language 9.
    WORD language = state->currentSet ? state->current : static_cast<WORD>(NO_LANGUAGE);
    wsprintfW(state->fallback, L"#%u.%u", static_cast<unsigned>(language), static_cast<unsigned>(number));
    return state->fallback;
}

int LanguageCount() { return g_language->languageCount; }

const LanguageEntry* LanguageAt(int index) {
    LanguageState* state = g_language.Get();
    return index >= 0 && index < state->languageCount ? &state->languages[index] : NULL;
}

WORD CurrentLanguage() {
    LanguageState* state = g_language.Get();
    return state->currentSet ? state->current : static_cast<WORD>(NO_LANGUAGE);
}

// Only the texts go: the current language stays set, so GetString's substitutes still name it
// until the next load.
void FreeLanguageStrings() { ReleasePool(g_language.Get()); }
