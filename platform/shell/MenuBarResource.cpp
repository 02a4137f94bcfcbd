// The SHMENUBAR resource: RCDATA as the device's resource compiler lays out
// a script's `SHMENUBAR` block, every number a 16-bit word: the id of the
// bar's menu resource, the number of buttons, then seven words per button:
// its image (I_IMAGENONE for none), its command id, its state, its style,
// the id of the string that names it, a word the shell does not read, and
// the index of its pop-up among the menu's (NOMENU for a command button).
#include "shell/MenuBar.h"

namespace sim::shell {

namespace {
constexpr size_t kWordsPerButton = 7;
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t index) {
    return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}
}  // namespace

bool ParseMenuBarTemplate(const std::vector<uint8_t>& bytes, MenuBarTemplate* bar, std::string* error) {
    *bar = MenuBarTemplate{};
    size_t words = bytes.size() / 2;
    if (words < 2) {
        *error = "shorter than its header";
        return false;
    }
    bar->menu = WordAt(bytes, 0);
    size_t count = WordAt(bytes, 1);
    if (words < 2 + count * kWordsPerButton) {
        *error = "shorter than its " + std::to_string(count) + " buttons";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        size_t at = 2 + i * kWordsPerButton;
        MenuBarTemplate::Button button;
        button.image = static_cast<int16_t>(WordAt(bytes, at));
        button.command = WordAt(bytes, at + 1);
        button.state = static_cast<uint8_t>(WordAt(bytes, at + 2));
        button.style = static_cast<uint8_t>(WordAt(bytes, at + 3));
        button.text = WordAt(bytes, at + 4);
        button.subMenu = WordAt(bytes, at + 6);
        bar->buttons.push_back(button);
    }
    return true;
}

}  // namespace sim::shell
