// The language file: every visible text is a numbered string, with all the
// languages side by side in one UTF-16LE file.
#ifndef MORVIK_CONFIG_LANGUAGEFILE_H
#define MORVIK_CONFIG_LANGUAGEFILE_H

#include "MorvikPlatform.h"

enum {
    MAX_LANGUAGES = 31,
    LANGUAGE_NAME_CHARS = 31,
    MAX_STRINGS = 511,
    STRING_POOL_BYTES = 65500,
    LANGUAGE_LINE_CHARS = 254,
    LANGUAGE_TEXT_CHARS = 254,
    LANGUAGE_ERROR_CHARS = 600,
    NO_LANGUAGE = 0xFFFF
};

struct LanguageEntry {
    WORD id;
    WCHAR name[LANGUAGE_NAME_CHARS];
};

// Reads the list of languages and checks the whole file. An empty or null
// path means the program's own path with the extension ".lng". Returns 1 on
// success; 0 with the reason in error (LANGUAGE_ERROR_CHARS, optional).
int LoadLanguageList(const WCHAR* path, WCHAR* error);
// Loads the texts of one language from the file of the last LoadLanguageList.
int LoadLanguageStrings(WORD language);
// The text of a string number, or "#<language>.<number>" when there is none.
const WCHAR* GetString(WORD number);
int LanguageCount();
const LanguageEntry* LanguageAt(int index);
WORD CurrentLanguage();
// Releases the string table (at program exit).
void FreeLanguageStrings();

// One line of the file, classified (exposed for the checking tool and tests).
enum LanguageLineKind { LINE_BLANK, LINE_SECTION, LINE_ENTRY, LINE_BAD };
struct LanguageLine {
    LanguageLineKind kind;
    DWORD section;  // LINE_SECTION
    WORD language;  // LINE_ENTRY
    WCHAR text[LANGUAGE_TEXT_CHARS + 1];
};
void ParseLanguageLine(const WCHAR* line, LanguageLine* parsed);

#endif
