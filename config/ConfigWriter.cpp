#include "config/ConfigWriter.h"

#include "config/ConfigReader.h"
#include "config/InstallFolder.h"

namespace {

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

void AppendWide(TextSink* sink, const WCHAR* text) {
    char narrow[256];
    narrow[0] = 0;
    if (text != NULL && text[0] != 0) {
        int length = 0;
        while (text[length] != 0) ++length;
        if (length > 255) length = 255;
        int converted = WideCharToMultiByte(CP_ACP, 0, text, length, narrow, 255, NULL, NULL);
        if (converted < 0) converted = 0;
        narrow[converted] = 0;
    }
    Append(sink, narrow);
}

void AppendNumber(TextSink* sink, const WCHAR* format, unsigned value) {
    WCHAR wide[64];
    char narrow[64];
    int length = wsprintfW(wide, format, value);
    for (int i = 0; i <= length; ++i) narrow[i] = static_cast<char>(wide[i]);
    Append(sink, narrow);
}

char TokenLetter(const ActionSlot* slot) {
    if (slot->code == 0) return 'a';
    switch (slot->kind) {
        case Program: return 'e';
        case Inert: return 'c';
        case Keystroke: return 'k';
        default: return 'a';
    }
}

void AppendToken(TextSink* sink, const ActionSlot* slot) {
    char letter[3] = {' ', TokenLetter(slot), 0};
    Append(sink, letter);
    AppendNumber(sink, L"%04x", slot->code);
}

// Characters of a line from its start; the reader takes CONFIG_LINE_CHARS.
bool LineFits(const TextSink* sink, int lineStart) { return sink->length - lineStart <= CONFIG_LINE_CHARS; }

bool AppendExec(TextSink* sink, ActionSlot* slot, int* counter) {
    ++*counter;
    slot->code = static_cast<WORD>(*counter);
    int lineStart = sink->length;
    AppendNumber(sink, L"Exec %04x \"", slot->code);
    if (slot->programPath == NULL) Append(sink, " ");
    else AppendWide(sink, slot->programPath);
    Append(sink, "\" ");
    AppendWide(sink, slot->programArgs);
    bool fits = LineFits(sink, lineStart);
    Append(sink, "\r\n");
    return fits;
}

void AppendSetting(TextSink* sink, const char* name, WORD value, const char* ending) {
    Append(sink, name);
    AppendNumber(sink, L" %04x", value);
    Append(sink, ending);
}

}  // namespace

int FormatConfiguration(ButtonConfig* config, char* buffer, int capacity, ConfigWriteResult* result) {
    TextSink sink = {buffer, capacity, 0, false};
    if (capacity > 0) buffer[0] = 0;
    bool fits = true;
    Append(&sink, "; Morvik configuration file\r\n\r\n");
    AppendSetting(&sink, "Language", config->Language, "\r\n");
    AppendSetting(&sink, "Options", config->Options, "\r\n");
    AppendSetting(&sink, "Orientation", config->Orientation, "\r\n");
    AppendSetting(&sink, "ChargeSensor", config->ChargeSensor, "\r\n");
    AppendSetting(&sink, "CriticalCharge", config->CriticalCharge, "\r\n");
    AppendSetting(&sink, "VOptions", config->VOptions, "\r\n\r\n");
    AppendSetting(&sink, "Temp0C", static_cast<WORD>(config->Temp0C), "\r\n");
    AppendSetting(&sink, "Temp100C", static_cast<WORD>(config->Temp100C), "\r\n");
    AppendSetting(&sink, "TempScale", config->TempScale, "\r\n\r\n");
    int counter = 0;
    for (int k = 0; k < config->keyCount; ++k)
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (config->keys[k].slots[s].kind == Program) fits = AppendExec(&sink, &config->keys[k].slots[s], &counter) && fits;
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m)
        if (config->MenuActions[m].kind == Program) fits = AppendExec(&sink, &config->MenuActions[m], &counter) && fits;
    Append(&sink, "\r\n");
    for (int k = 0; k < config->keyCount; ++k) {
        AppendNumber(&sink, L"Key %04x", config->keys[k].keyCode);
        for (int s = 0; s < SLOT_COUNT; ++s) AppendToken(&sink, &config->keys[k].slots[s]);
        Append(&sink, "\r\n");
    }
    Append(&sink, "\r\nMenuActions ");
    for (int m = 0; m < MAX_MENU_ACTIONS; ++m)
        if (config->MenuActions[m].code != 0) AppendToken(&sink, &config->MenuActions[m]);
    Append(&sink, "\r\n");
    for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t) {
        if (config->tmExceptions[t] == NULL) continue;
        int lineStart = sink.length;
        Append(&sink, "TMException ");
        AppendWide(&sink, config->tmExceptions[t]);
        fits = LineFits(&sink, lineStart) && fits;
        Append(&sink, "\r\n");
    }
    Append(&sink, "\r\n");
    if (!fits) {
        if (result != NULL) *result = CONFIG_LINE_TOO_LONG;
        return -1;
    }
    if (sink.full) {
        if (result != NULL) *result = CONFIG_NOT_CREATED;
        return -1;
    }
    if (result != NULL) *result = CONFIG_WRITTEN;
    return sink.length;
}

bool WriteConfiguration(ButtonConfig* config, ConfigWriteResult* result) {
    // Every line of a full record stays well inside this: 31 keys, 31 Exec
    // lines of 250 characters, 30 exceptions.
    const int capacity = 24 * 1024;
    char* text = static_cast<char*>(LocalAlloc(LPTR, capacity));
    if (text == NULL) {
        if (result != NULL) *result = CONFIG_NOT_CREATED;
        return false;
    }
    ConfigWriteResult formatted = CONFIG_WRITTEN;
    int length = FormatConfiguration(config, text, capacity, &formatted);
    if (length < 0) {
        // Refused before the file is touched, so the user's old file stays whole.
        LocalFree(text);
        if (result != NULL) *result = formatted;
        return false;
    }
    WCHAR path[MAX_PATH];
    InstallFilePath(path, L"Morvik.cfg");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        LocalFree(text);
        if (result != NULL) *result = CONFIG_NOT_CREATED;
        return false;
    }
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(length), &written, NULL);
    CloseHandle(file);
    LocalFree(text);
    if (result != NULL) *result = CONFIG_WRITTEN;
    return true;
}
