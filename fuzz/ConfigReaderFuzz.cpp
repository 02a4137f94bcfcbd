// Feeds arbitrary bytes to the configuration reader: it must stay inside its
// buffers and fields whatever the file holds, and whatever it reads without
// error the writer must either refuse for a text the file cannot hold as it
// stands, or write so that it reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzDevice.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "tests/config/ConfigRecords.h"

namespace {

// The refusals a record the reader produced can meet: its texts came from
// lines the reader took, but not every line form can be written back.
bool RefusalOfAReadRecord(ConfigWriteResult result) {
    return result == CONFIG_LINE_TOO_LONG || result == CONFIG_BAD_PROGRAM_PATH ||
           result == CONFIG_BAD_PROGRAM_ARGS || result == CONFIG_BAD_EXCEPTION;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProcess fuzz("config");
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz.Run([&] {
        ButtonConfig config = {}, reread = {};
        ResetConfig(&config);
        ConfigError error = {};
        if (ParseConfiguration(text.c_str(), &config, &error)) {
            static char buffer[CONFIG_TEXT_BYTES];
            ConfigWriteResult result = CONFIG_WRITTEN;
            int length = FormatConfiguration(&config, buffer, sizeof buffer, &result);
            if (length < 0 && !RefusalOfAReadRecord(result)) {
                std::fprintf(stderr, "a record the reader produced is refused with %d\n", result);
                std::abort();
            }
            if (length >= 0) {
                ResetConfig(&reread);
                ConfigError again = {};
                std::string difference = "the written text does not read";
                if (ParseConfiguration(buffer, &reread, &again)) difference = config_records::Difference(config, reread);
                if (!difference.empty()) {
                    std::fprintf(stderr, "written and read back: %s\n%s\n", difference.c_str(), buffer);
                    std::abort();
                }
            }
        }
        FreeConfig(&config);
        FreeConfig(&reread);
    });
    return 0;
}
