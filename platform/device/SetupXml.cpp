/*
 * Parses a small subset of XML by recursive descent into a tree of XmlElement. ParseXml checks the
 * size and hands the text to a Parser, whose Document checks the encoding of the whole text before
 * Element reads the tree, calling itself for each child. The parsing methods share one position,
 * at_, and move it past what they have read. A failure inside the parser is reported through Fail,
 * which turns that position into a line number, and the false it returns is passed straight up.
 */
#include "device/SetupXml.h"

#include <cstdint>

namespace sim::device {

namespace {

bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Valid UTF-8 without overlong forms, surrogates or control characters other
// than tab and the line ends; on failure *at is where it goes wrong.
bool ValidText(std::string_view text, size_t* at) {
    for (size_t i = 0; i < text.size();) {
        *at = i;
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms and F5 upward would pass 0x10FFFF, so they get
        // -1, as does a continuation byte with no lead.
        int extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
        // The shift leaves the lead byte's payload bits: a mask of 0x1F, 0x0F or 0x07 for one, two
        // or three further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        uint32_t code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code < 0xE000))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Expects a code that Reference has already checked. 0xE9 takes two bytes: 0xC0 | 3 is C3 and 0x80
// | 0x29 is A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool Document(XmlElement* root, std::string* problem) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        size_t bad = 0;
        // Checked once up front, so that the later steps can copy bytes above 0x7F without looking
        // at them.
        if (!ValidText(text_, &bad)) {
            at_ = bad;
            return Fail("a byte that is no text (the description is UTF-8)", problem);
        }
        // The declaration is skipped unread, so an encoding named in it has no effect. It is
        // accepted only at the very start; after a blank it reaches Element and is refused there.
        if (text_.substr(at_, 5) == "<?xml") {
            size_t end = text_.find("?>", at_);
            if (end == std::string_view::npos) return Fail("the XML declaration does not end", problem);
            at_ = end + 2;
        }
        if (!Misc(problem)) return false;
        if (at_ >= text_.size() || text_[at_] != '<') return Fail("no element where the document should begin", problem);
        if (!Element(root, 1, problem)) return false;
        if (!Misc(problem)) return false;
        if (at_ < text_.size()) return Fail("something after the document's element", problem);
        return true;
    }

private:
    // Counted on from the last place asked for, since the parser only moves on.
    int Line() {
        if (at_ < counted_) counted_ = 0, line_ = 1;
        for (; counted_ < at_ && counted_ < text_.size(); ++counted_)
            if (text_[counted_] == '\n') ++line_;
        return line_;
    }
    bool Fail(const std::string& what, std::string* problem) {
        *problem = "line " + std::to_string(Line()) + ": " + what;
        return false;
    }
    void SkipBlanks() {
        while (at_ < text_.size() && Blank(text_[at_])) ++at_;
    }
    bool Comment(std::string* problem) {
        // Searching from behind the opening mark keeps the dashes of "<!-->" from closing the
        // comment they open.
        size_t end = text_.find("-->", at_ + 4);
        if (end == std::string_view::npos) return Fail("a comment that does not end", problem);
        at_ = end + 3;
        return true;
    }
    // Blanks and comments.
    bool Misc(std::string* problem) {
        for (;;) {
            SkipBlanks();
            if (text_.substr(at_, 4) != "<!--") return true;
            if (!Comment(problem)) return false;
        }
    }
    bool Name(std::string* name) {
        if (at_ >= text_.size() || !NameStart(text_[at_])) return false;
        size_t start = at_;
        while (at_ < text_.size() && NameChar(text_[at_])) ++at_;
        *name = std::string(text_.substr(start, at_ - start));
        return true;
    }
    bool Reference(std::string* value, std::string* problem) {
        size_t end = text_.find(';', at_);
        // Ten leaves room for nine characters between '&' and ';', enough for #x10FFFF and
        // #1114111, and keeps a distant ';' from being taken as the end.
        if (end == std::string_view::npos || end - at_ > 10) return Fail("a '&' that starts no reference", problem);
        std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
        static const std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [known, c] : kNamed)
            if (name == known) {
                *value += c;
                at_ = end + 1;
                return true;
            }
        if (name.size() < 2 || name[0] != '#') return Fail("an unknown reference &" + std::string(name) + ";", problem);
        bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t code = 0;
        for (char c : digits) {
            int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                       : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return Fail("a character reference that is no number", problem);
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
            // Out of range already; further digits cannot bring it back, and the check after the
            // loop refuses it.
            if (code > 0x10FFFF) break;
        }
        // Holds references to the same limits as ValidText does plain bytes, so that &#0; or a
        // surrogate cannot enter a value; &#x; fails for having no digits.
        if (digits.empty() || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) ||
            (code < 0x20 && code != '\t' && code != '\n' && code != '\r'))
            return Fail("a character reference to no character", problem);
        AppendUtf8(*value, code);
        at_ = end + 1;
        return true;
    }
    bool AttributeValue(std::string* value, std::string* problem) {
        char quote = at_ < text_.size() ? text_[at_] : 0;
        if (quote != '"' && quote != '\'') return Fail("an attribute value without quotes", problem);
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote) {
            char c = text_[at_];
            if (c == '<') return Fail("a '<' inside an attribute value", problem);
            if (c == '&') {
                // Reference moves past the ';' itself, and what it adds is not looked at again, so
                // &lt; may put a '<' in the value and &quot; a quote that does not end it.
                if (!Reference(value, problem)) return false;
                continue;
            }
            *value += c;
            ++at_;
        }
        if (at_ >= text_.size()) return Fail("an attribute value that does not end", problem);
        ++at_;
        return true;
    }
    bool Element(XmlElement* element, int depth, std::string* problem) {
        // Bounds the recursion and with it the stack: the root is depth 1, so 16 levels pass and a
        // 17th is refused.
        if (depth > kMostXmlDepth) return Fail("elements nested deeper than " + std::to_string(kMostXmlDepth), problem);
        if (++elements_ > kMostXmlElements)
            return Fail("more than " + std::to_string(kMostXmlElements) + " elements", problem);
        element->line = Line();
        ++at_;  // '<'
        if (!Name(&element->name)) {
            if (text_.substr(at_, 1) == "!" || text_.substr(at_, 1) == "?")
                return Fail("a declaration the installer does not read", problem);
            return Fail("an element without a name", problem);
        }
        for (;;) {
            size_t before = at_;
            SkipBlanks();
            if (at_ >= text_.size()) return Fail("the element <" + element->name + "> does not end", problem);
            if (text_.substr(at_, 2) == "/>") {
                at_ += 2;
                return true;
            }
            if (text_[at_] == '>') {
                ++at_;
                break;
            }
            std::string name, value;
            // An unmoved at_ means there was no blank before the attribute, so a="1"b="2" is
            // refused.
            if (at_ == before || !Name(&name)) return Fail("a broken attribute in <" + element->name + ">", problem);
            SkipBlanks();
            if (at_ >= text_.size() || text_[at_] != '=') return Fail("the attribute " + name + " has no value", problem);
            ++at_;
            SkipBlanks();
            if (!AttributeValue(&value, problem)) return false;
            // Refusing a second one makes the first match that Attribute returns the only one.
            if (element->Attribute(name) != nullptr) return Fail("the attribute " + name + " is given twice", problem);
            element->attributes.emplace_back(name, value);
        }
        for (;;) {
            if (!Misc(problem)) return false;
            if (at_ >= text_.size()) return Fail("the element <" + element->name + "> is not closed", problem);
            if (text_[at_] != '<') return Fail("text inside <" + element->name + ">, which the description does not hold", problem);
            if (text_.substr(at_, 2) == "</") {
                at_ += 2;
                std::string name;
                if (!Name(&name) || name != element->name)
                    return Fail("<" + element->name + "> is closed by another name", problem);
                SkipBlanks();
                if (at_ >= text_.size() || text_[at_] != '>') return Fail("a broken closing tag", problem);
                ++at_;
                return true;
            }
            element->children.emplace_back();
            // The reference to the new child stays valid, since the call adds only to that child's
            // own children and this vector grows again only after it returns.
            if (!Element(&element->children.back(), depth + 1, problem)) return false;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t elements_ = 0;
    // line_ is the line at offset counted_, so the two change together; Line then counts only the
    // stretch since its last call.
    size_t counted_ = 0;
    int line_ = 1;
};

}  // namespace

// The pointer leads into this element and lasts only until its attributes change.
const std::string* XmlElement::Attribute(std::string_view attributeName) const {
    for (const auto& [name, value] : attributes)
        if (name == attributeName) return &value;
    return nullptr;
}

// Starts from an empty root, so nothing from an earlier parse remains; after a failure root may
// hold only the part of the tree read so far.
bool ParseXml(std::string_view text, XmlElement* root, std::string* problem) {
    *root = XmlElement();
    if (text.size() > kMostXmlBytes) {
        *problem = "the description is longer than " + std::to_string(kMostXmlBytes) + " bytes";
        return false;
    }
    return Parser(text).Document(root, problem);
}

}  // namespace sim::device
