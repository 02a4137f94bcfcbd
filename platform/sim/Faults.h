// Faults on demand: a test or a profile makes chosen calls fail. A fault names
// the call ("CreateFileW") and a subject the call matches against (a device
// path, a registry key path, a library name, "coredll.dll!UnregisterFunc1",
// a hot key "vk=0x73"); the subject "*" matches anything. Matching ignores
// case. A fault fires `count` times (-1: always) and is journaled when it does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Faults {
public:
    void Add(std::string call, std::string subject, int count = -1);
    void Clear() { faults_.clear(); }
    // True when a fault for this call and subject fires now.
    bool Fire(std::string_view call, std::string_view subject);
    bool Fire(std::string_view call, std::wstring_view subject);

private:
    struct Fault {
        std::string call;
        std::string subject;
        int remaining;
    };
    std::vector<Fault> faults_;
};

}  // namespace sim
