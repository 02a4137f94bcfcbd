// Feeds arbitrary bytes to the configuration reader: it must stay inside its
// buffers and fields whatever the file holds.
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProcess fuzz("config");
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz.Run([&] {
        ButtonConfig config = {};
        ResetConfig(&config);
        ConfigError error = {};
        if (ParseConfiguration(text.c_str(), &config, &error)) {
            // Whatever reads without error must also format without overrunning.
            char buffer[32 * 1024];
            FormatConfiguration(&config, buffer, sizeof buffer, nullptr);
        }
        FreeConfig(&config);
    });
    return 0;
}
