// Text for the report's HTML and SVG.
#pragma once

#include <string>

namespace emu {

// Text with <, >, & and " written as entities, for element text and attribute values.
std::string HtmlEscape(const std::string& text);

}  // namespace emu
