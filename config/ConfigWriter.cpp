#include "config/ConfigWriter.h"

#include "config/WideText.h"

namespace {

// The whole text must fit what the reader reads, or its end would be lost.
typedef char TextFitsTheReader[static_cast<int>(CONFIG_TEXT_BYTES) <= static_cast<int>(CONFIG_FILE_BYTES) ? 1 : -1];

// Appends to a bounded buffer; a text that does not fit marks the buffer full.
struct TextSink {
    char* buffer;
    int capacity;
    int length;
    bool full;
};

void Append(TextSink* sink, const char* text) {
    for (const char* p = text; *p != 0; ++p) {
        if (sink->length + 1 >= sink->capacity) {
            sink->full = true;
            return;
        }
        sink->buffer[sink->length++] = *p;
    }
    sink->buffer[sink->length] = 0;
}

void AppendNumber(TextSink* sink, const WCHAR* format, unsigned value) {
    WCHAR wide[64];
    char narrow[64];
    int length = wsprintfW(wide, format, value);
    for (int i = 0; i <= length; ++i) narrow[i] = static_cast<char>(wide[i]);
    Append(sink, narrow);
}

// Where a text stands decides what the reader would change in it: a path in
// quotes; arguments, after white space and at the end of the line; the rest of
// a line after its keyword.
enum TextPlace { QUOTED_PATH, ARGUMENTS, LINE_REST };

// Whether the reader gives a text back as it stands: a line end breaks the
// line, a semicolon starts a comment, a double quote ends a quoted path, white
// space before the arguments and control characters before the rest of a line
// are skipped, and white space at the end of a line is trimmed.
bool ReadsBackAsItStands(const WCHAR* text, TextPlace place) {
    int length = TextLength(text);
    for (int i = 0; i < length; ++i) {
        if (text[i] == L'\r' || text[i] == L'\n' || text[i] == L';') return false;
        if (text[i] == L'"' && place == QUOTED_PATH) return false;
    }
    if (length == 0 || place == QUOTED_PATH) return true;
    if (text[length - 1] <= 0x20) return false;
    return place == ARGUMENTS ? text[0] > 0x20 : text[0] >= 0x20;
}

// Appends a text in the device's code page. Refuses (with `refusal`) a text
// the reader would not give back, and a line too long for the reader.
ConfigWriteResult AppendText(TextSink* sink, const WCHAR* text, TextPlace place, ConfigWriteResult refusal) {
    if (text == NULL || text[0] == 0) return CONFIG_WRITTEN;
    if (!ReadsBackAsItStands(text, place)) return refusal;
    int length = TextLength(text);
    if (length > CONFIG_LINE_CHARS) return CONFIG_LINE_TOO_LONG;
    char narrow[CONFIG_LINE_CHARS + 1];
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, narrow, CONFIG_LINE_CHARS, NULL, NULL);
    if (bytes <= 0) return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? CONFIG_LINE_TOO_LONG : refusal;
    // A character without a byte of its own comes out as '?' or as a
    // look-alike; only the way back shows that the bytes stand for the text.
    WCHAR back[CONFIG_LINE_CHARS + 1];
    if (MultiByteToWideChar(CP_ACP, 0, narrow, bytes, back, CONFIG_LINE_CHARS) != length) return refusal;
    for (int i = 0; i < length; ++i)
        if (back[i] != text[i]) return refusal;
    narrow[bytes] = 0;
    Append(sink, narrow);
    return CONFIG_WRITTEN;
}

// The reader takes CONFIG_LINE_CHARS bytes of a line, counted from its start.
ConfigWriteResult EndLine(TextSink* sink, int lineStart) {
    if (sink->length - lineStart > CONFIG_LINE_CHARS) return CONFIG_LINE_TOO_LONG;
    Append(sink, "\r\n");
    return CONFIG_WRITTEN;
}

bool SameText(const WCHAR* a, const WCHAR* b) {
    // Null and empty read back alike: the reader attaches no empty text.
    if (a == NULL) a = L"";
    if (b == NULL) b = L"";
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool SameProgram(const ActionSlot* a, const ActionSlot* b) {
    return SameText(a->programPath, b->programPath) && SameText(a->programArgs, b->programArgs);
}

// The Exec lines of one write: one line for every distinct path and
// arguments, shared by the slots that start it, numbered from 1 in file order
// (buttons, their slots, then the menu).
struct ExecPlan {
    const ActionSlot* programs[MAX_EXEC];
    int programCount;
    WORD keyIds[MAX_KEYS][SLOT_COUNT];
    WORD menuIds[MAX_MENU_ACTIONS];
};

// A menu slot that starts no program needs no Exec line: an id that no line
// has reads back as the same slot, since the reader leaves menu slots it
// cannot resolve without a program.
enum { NO_EXEC_ID = 0xFFFF };

bool StartsNothing(const ActionSlot* slot) {
    return SameText(slot->programPath, NULL) && SameText(slot->programArgs, NULL);
}

// The id of the slot's program, or 0 when it would be one too many.
WORD PlanProgram(ExecPlan* plan, const ActionSlot* slot, bool inMenu) {
    for (int i = 0; i < plan->programCount; ++i)
        if (SameProgram(plan->programs[i], slot)) return static_cast<WORD>(i + 1);
    if (inMenu && StartsNothing(slot)) return NO_EXEC_ID;
    if (plan->programCount >= MAX_EXEC) return 0;
    plan->programs[plan->programCount++] = slot;
    return static_cast<WORD>(plan->programCount);
}

// False when the slot's program would be one too many.
bool PlanSlot(ExecPlan* plan, const ActionSlot* slot, bool inMenu, WORD* id) {
    *id = slot->kind == Program ? PlanProgram(plan, slot, inMenu) : 0;
    return slot->kind != Program || *id != 0;
}

bool PlanPrograms(const ButtonConfig* config, ExecPlan* plan) {
    plan->programCount = 0;
    bool fits = true;
    for (int k = 0; k < config->keyCount; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s)
            fits = PlanSlot(plan, &config->keys[k].slots[s], false, &plan->keyIds[k][s]) && fits;
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m)
        fits = PlanSlot(plan, &config->MenuActions[m], true, &plan->menuIds[m]) && fits;
    return fits;
}

void ApplyPlan(ButtonConfig* config, const ExecPlan* plan) {
    for (int k = 0; k < config->keyCount; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (config->keys[k].slots[s].kind == Program) config->keys[k].slots[s].code = plan->keyIds[k][s];
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m)
        if (config->MenuActions[m].kind == Program) config->MenuActions[m].code = plan->menuIds[m];
}

// "Exec 0001 \"path\" args": a null or empty path is written as "", which
// reads back as no path.
ConfigWriteResult AppendExec(TextSink* sink, int id, const ActionSlot* slot) {
    int lineStart = sink->length;
    AppendNumber(sink, L"Exec %04x \"", static_cast<unsigned>(id));
    ConfigWriteResult result = AppendText(sink, slot->programPath, QUOTED_PATH, CONFIG_BAD_PROGRAM_PATH);
    if (result != CONFIG_WRITTEN) return result;
    Append(sink, "\" ");
    result = AppendText(sink, slot->programArgs, ARGUMENTS, CONFIG_BAD_PROGRAM_ARGS);
    if (result != CONFIG_WRITTEN) return result;
    return EndLine(sink, lineStart);
}

char TokenLetter(const ActionSlot* slot, WORD code) {
    if (code == 0) return 'a';
    switch (slot->kind) {
        case Program: return 'e';
        case Inert: return 'c';
        case Keystroke: return 'k';
        default: return 'a';
    }
}

void AppendToken(TextSink* sink, const ActionSlot* slot, WORD code) {
    char letter[3] = {' ', TokenLetter(slot, code), 0};
    Append(sink, letter);
    AppendNumber(sink, L"%04x", code);
}

void AppendSetting(TextSink* sink, const char* name, WORD value, const char* ending) {
    Append(sink, name);
    AppendNumber(sink, L" %04x", value);
    Append(sink, ending);
}

ConfigWriteResult FormatText(const ButtonConfig* config, const ExecPlan* plan, TextSink* sink) {
    Append(sink, "; Morvik configuration file\r\n\r\n");
    AppendSetting(sink, "Language", config->Language, "\r\n");
    AppendSetting(sink, "Options", config->Options, "\r\n");
    AppendSetting(sink, "Orientation", config->Orientation, "\r\n");
    AppendSetting(sink, "ChargeSensor", config->ChargeSensor, "\r\n");
    AppendSetting(sink, "CriticalCharge", config->CriticalCharge, "\r\n");
    AppendSetting(sink, "VOptions", config->VOptions, "\r\n\r\n");
    AppendSetting(sink, "Temp0C", static_cast<WORD>(config->Temp0C), "\r\n");
    AppendSetting(sink, "Temp100C", static_cast<WORD>(config->Temp100C), "\r\n");
    AppendSetting(sink, "TempScale", config->TempScale, "\r\n\r\n");
    for (int p = 0; p < plan->programCount; ++p) {
        ConfigWriteResult result = AppendExec(sink, p + 1, plan->programs[p]);
        if (result != CONFIG_WRITTEN) return result;
    }
    Append(sink, "\r\n");
    for (int k = 0; k < config->keyCount; ++k) {
        const KeyBinding* binding = &config->keys[k];
        for (int earlier = 0; earlier < k; ++earlier)
            if (config->keys[earlier].keyCode == binding->keyCode) return CONFIG_DUPLICATE_KEY;
        AppendNumber(sink, L"Key %04x", binding->keyCode);
        for (int s = 0; s < SLOT_COUNT; ++s) {
            const ActionSlot* slot = &binding->slots[s];
            AppendToken(sink, slot, slot->kind == Program ? plan->keyIds[k][s] : slot->code);
        }
        Append(sink, "\r\n");
    }
    Append(sink, "\r\nMenuActions ");
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m) {
        const ActionSlot* slot = &config->MenuActions[m];
        WORD code = slot->kind == Program ? plan->menuIds[m] : slot->code;
        if (code != 0) AppendToken(sink, slot, code);
    }
    Append(sink, "\r\n");
    int exceptions = 0;
    for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t) {
        if (config->tmExceptions[t] == NULL) continue;
        if (++exceptions > MAX_TM_EXCEPTIONS) return CONFIG_TOO_MANY_EXCEPTIONS;
        int lineStart = sink->length;
        Append(sink, "TMException ");
        ConfigWriteResult result = AppendText(sink, config->tmExceptions[t], LINE_REST, CONFIG_BAD_EXCEPTION);
        if (result == CONFIG_WRITTEN) result = EndLine(sink, lineStart);
        if (result != CONFIG_WRITTEN) return result;
    }
    Append(sink, "\r\n");
    return sink->full ? CONFIG_NOT_CREATED : CONFIG_WRITTEN;
}

ConfigWriteResult PlanAndFormat(const ButtonConfig* config, ExecPlan* plan, TextSink* sink) {
    if (!PlanPrograms(config, plan)) return CONFIG_TOO_MANY_PROGRAMS;
    return FormatText(config, plan, sink);
}

ConfigWriteResult ReplaceConfigFile(const char* text, int length) {
    switch (ReplaceWholeFile(&kConfigFileNames, text, static_cast<DWORD>(length))) {
        case REPLACE_WRITTEN: return CONFIG_WRITTEN;
        case REPLACE_NOT_CREATED: return CONFIG_NOT_CREATED;
        default: return CONFIG_NOT_WRITTEN;
    }
}

ConfigWriteResult WriteConfigurationFile(ButtonConfig* config) {
    char* text = static_cast<char*>(LocalAlloc(LPTR, CONFIG_TEXT_BYTES));
    if (text == NULL) return CONFIG_NOT_CREATED;
    ExecPlan plan;
    TextSink sink = {text, CONFIG_TEXT_BYTES, 0, false};
    ConfigWriteResult result = PlanAndFormat(config, &plan, &sink);
    // A refused record never touches the file, so the user's old file stays whole.
    if (result == CONFIG_WRITTEN) result = ReplaceConfigFile(text, sink.length);
    if (result == CONFIG_WRITTEN) ApplyPlan(config, &plan);
    LocalFree(text);
    return result;
}

}  // namespace

int FormatConfiguration(ButtonConfig* config, char* buffer, int capacity, ConfigWriteResult* result) {
    if (capacity > 0) buffer[0] = 0;
    ExecPlan plan;
    TextSink sink = {buffer, capacity, 0, capacity <= 0};
    ConfigWriteResult outcome = PlanAndFormat(config, &plan, &sink);
    if (result != NULL) *result = outcome;
    if (outcome != CONFIG_WRITTEN) return -1;
    ApplyPlan(config, &plan);
    return sink.length;
}

bool WriteConfiguration(ButtonConfig* config, ConfigWriteResult* result) {
    ConfigWriteResult outcome = WriteConfigurationFile(config);
    if (result != NULL) *result = outcome;
    return outcome == CONFIG_WRITTEN;
}
