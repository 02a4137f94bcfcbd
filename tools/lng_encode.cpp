// Writes the language file the programs read (UTF-16LE with its byte-order
// mark) from the language source kept as UTF-8 text. Line ends become LF.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Appends to out as it goes, so after a failure out still holds the units decoded before the bad
// sequence; badOffset then names that sequence's first byte, even when a later byte is at fault.
bool DecodeUtf8(const std::string& text, std::u16string* out, size_t* badOffset) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        int extra = 0;
        // The lead byte gives the top bits and the number of bytes to follow: E2 82 AC starts with
        // code 2 and extra 2, and ends as 0x20AC.
        if (c < 0x80) code = c;
        else if ((c & 0xE0) == 0xC0) code = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) code = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) code = c & 0x07, extra = 3;
        else {
            *badOffset = i;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // The length is tested first, so a sequence cut short by the end of the text fails
            // without reading past it.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                *badOffset = i;
                return false;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += 1 + extra;
        if (code == '\r') continue;
        // One unit cannot hold these, so they become a surrogate pair: 0x1F600 leaves 0xF600,
        // written as D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lng_encode SOURCE.txt OUTPUT.lng\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "lng_encode: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // Without this the source's own mark would be decoded as a character and follow the one
    // written below.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::u16string wide;
    size_t bad = 0;
    // Decoding ends before the output is opened, so a bad source does not truncate an existing
    // file.
    if (!DecodeUtf8(text, &wide, &bad)) {
        std::cerr << argv[1] << ": not UTF-8 at byte " << bad << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    // Shifting puts the low byte first whatever the host's byte order.
    for (char16_t unit : wide) {
        out.put(static_cast<char>(unit & 0xFF));
        out.put(static_cast<char>(unit >> 8));
    }
    if (!out) {
        std::cerr << "lng_encode: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
