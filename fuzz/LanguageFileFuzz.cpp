// Feeds arbitrary bytes to the language file reader, then formats every text
// it loaded through the checked formatter.
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the device boots on the first input and is shared by all later ones.
    static FuzzProcess fuzz("language");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The reader takes a path, so the input must be on the device before the run starts.
    sim::storage::WriteWholeFile(fuzz.Device(), L"\\Windows\\Morvik.lng", bytes);
    fuzz.Run([&] {
        WCHAR error[LANGUAGE_ERROR_CHARS];
        if (LoadLanguageList(L"\\Windows\\Morvik.lng", error)) {
            LoadLanguageStrings(LanguageAt(0)->id);
            FormatArg args[3] = {IntegerArg(1), TextArg(L"text"), IntegerArg(3)};
            // The numbers run from 0 to 799 whether or not the file defines them, so lookups of
            // absent strings are exercised too.
            for (int number = 0; number < 800; ++number) {
                WCHAR out[300];
                FormatCheckedText(out, 300, GetString(static_cast<WORD>(number)), "isi", args, 3);
            }
        }
        FreeLanguageStrings();
    });
    return 0;
}
