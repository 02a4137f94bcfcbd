/*
 * Collects program paths without duplicates and derives display names from them on demand.
 * BuildProgramList walks the Start menu, adds the programs of the configured slots and sorts the
 * result, so the configuration must be read first. The list owns its copies of the paths until
 * FreeProgramList.
 */
#include "settings/ProgramList.h"

#include "config/ButtonConfig.h"
#include "config/WideText.h"
#include "settings/SettingsConfig.h"

// Places 0 to count - 1 hold the owned copies; places from count on must not be read.
struct ProgramListState {
    WCHAR* paths[MAX_PROGRAMS];  // heap copies, in list order
    int count;
};
PROCESS_LOCAL(ProgramListState, g_programs);

int ProgramCount() { return g_programs->count; }

const WCHAR* ProgramPath(int index) {
    const ProgramListState* list = g_programs.Get();
    return index >= 0 && index < list->count ? list->paths[index] : 0;
}

bool AddProgram(const WCHAR* path) {
    ProgramListState* list = g_programs.Get();
    if (path == 0 || path[0] == 0 || list->count >= MAX_PROGRAMS) return false;
    for (int i = 0; i < list->count; ++i)
        if (CompareTextNoCase(list->paths[i], path) == 0) return false;
    WCHAR* copy = CopyText(path);
    if (copy == 0) return false;
    list->paths[list->count++] = copy;
    return true;
}

// Takes what follows the last backslash and drops four characters: "\Games\Chess.lnk" gives
// "Chess.lnk", then "Chess". A file name of four characters or fewer gives an empty name, as does
// a null path, which is how an index out of range ends in ProgramDisplayName.
static void NameOfPath(const WCHAR* path, WCHAR* name) {
    name[0] = 0;
    if (path == 0) return;
    const WCHAR* file = path;
    for (const WCHAR* p = path; *p != 0; ++p)
        if (*p == L'\\') file = p + 1;
    int length = TextLength(file) - 4;
    if (length <= 0) return;
    CopyCount(name, file, length, PROGRAM_NAME_CHARS);
    DropCutHalf(name);
}

void ProgramDisplayName(int index, WCHAR* name) { NameOfPath(ProgramPath(index), name); }

void DisplayNameForPath(const WCHAR* path, WCHAR* name) {
    const ProgramListState* list = g_programs.Get();
    for (int i = 0; i < list->count; ++i) {
        if (CompareTextNoCase(list->paths[i], path) == 0) {
            NameOfPath(list->paths[i], name);
            return;
        }
    }
    // Also covers a path that found no room in the full list.
    CopyWhole(name, path, PROGRAM_NAME_CHARS);
}

// Exchanges neighbours until a pass changes nothing. Only the pointers move, so an index obtained
// before sorting may mean another program afterwards.
void SortPrograms() {
    ProgramListState* list = g_programs.Get();
    WCHAR left[PROGRAM_NAME_CHARS];
    WCHAR right[PROGRAM_NAME_CHARS];
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < list->count; ++i) {
            NameOfPath(list->paths[i], left);
            NameOfPath(list->paths[i + 1], right);
            // Equal names must not be exchanged: two programs with the same display name would
            // otherwise swap in every pass and the loop would not end.
            if (CompareTextNoCase(left, right) <= 0) continue;
            WCHAR* moved = list->paths[i];
            list->paths[i] = list->paths[i + 1];
            list->paths[i + 1] = moved;
            exchanged = true;
        }
    }
}

// Appends name to the folder path of length at; false when the result would
// not fit a path.
static bool Extend(WCHAR* path, int at, const WCHAR* name, const WCHAR* end) {
    int nameLength = TextLength(name);
    int endLength = TextLength(end);
    // The sum must stay below MAX_PATH to leave room for the terminating zero. The check comes
    // before the cut, so a refusal leaves path as it was.
    if (at + nameLength + endLength >= MAX_PATH) return false;
    path[at] = 0;
    AppendBounded(path, MAX_PATH, name);
    AppendBounded(path, MAX_PATH, end);
    return true;
}

// Every shortcut of the folder path (ending with a backslash), then the
// sub-folders the same way. One path buffer serves every level: each level
// puts its names after its own length.
static void ScanForShortcuts(WCHAR* path, WIN32_FIND_DATAW* found) {
    // This level's length is kept in a local, because deeper levels overwrite the text behind it
    // in the shared buffer.
    int at = TextLength(path);
    if (!Extend(path, at, L"*.lnk", L"")) return;
    HANDLE search = FindFirstFileW(path, found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && Extend(path, at, found->cFileName, L""))
                AddProgram(path);
        } while (FindNextFileW(search, found));
        FindClose(search);
    }
    // Folders need a search of their own, since the first pattern matches only names that end in
    // .lnk.
    if (!Extend(path, at, L"*", L"")) return;
    search = FindFirstFileW(path, found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Skipping names that begin with a dot keeps "." and ".." out, which would send the
            // recursion round in circles. The recursive call overwrites found, which does no harm:
            // the name is already in path, and FindNextFileW fills the structure anew.
            if ((found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && found->cFileName[0] != L'.' &&
                Extend(path, at, found->cFileName, L"\\"))
                ScanForShortcuts(path, found);
        } while (FindNextFileW(search, found));
        FindClose(search);
    }
    path[at] = 0;
}

void BuildProgramList() {
    WCHAR path[MAX_PATH];
    if (SHGetSpecialFolderPath(NULL, path, CSIDL_STARTMENU, FALSE)) {
        path[MAX_PATH - 1] = 0;
        int length = TextLength(path);
        // Two places are needed behind the text, for the backslash that ScanForShortcuts expects
        // and for the zero.
        if (length + 1 < MAX_PATH) {
            path[length] = L'\\';
            path[length + 1] = 0;
            WIN32_FIND_DATAW found;
            ScanForShortcuts(path, &found);
        }
    }
    const ButtonConfig* config = SettingsConfig();
    for (int k = 0; k < config->keyCount; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (config->keys[k].slots[s].programPath != 0) AddProgram(config->keys[k].slots[s].programPath);
    SortPrograms();
}

// With the count back at 0 a second call frees nothing, and the list can be filled again.
void FreeProgramList() {
    ProgramListState* list = g_programs.Get();
    for (int i = 0; i < list->count; ++i) LocalFree(list->paths[i]);
    list->count = 0;
}
