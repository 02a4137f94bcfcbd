// The XML the device's installer reads in a package's install description:
// elements with attributes, comments, an XML declaration at the start and the
// five named character references and numeric ones. Text between elements
// may only be blanks (the description carries everything in attributes).
// Anything else (a document type, CDATA, processing instructions, a second
// root) is refused, with the line it is on.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim::device {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in order, values decoded, UTF-8
    std::vector<XmlElement> children;
    int line = 0;
    // The attribute's value, or null when the element has none of that name.
    const std::string* Attribute(std::string_view attributeName) const;
};

constexpr size_t kMostXmlBytes = 256u << 10;
constexpr int kMostXmlDepth = 16;
constexpr size_t kMostXmlElements = 4096;

// Parses a whole document (UTF-8, an optional byte-order mark); false with
// *problem ("line 3: an attribute without a value") when it is not one the
// installer reads.
bool ParseXml(std::string_view text, XmlElement* root, std::string* problem);

}  // namespace sim::device
