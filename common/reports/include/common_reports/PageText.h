// Text as a report page carries it: markup-safe, and GBK in the file.
#pragma once

#include <string>
#include <string_view>

namespace reports {

// A text of a record as a cell shows it: & < > and " become entities, so a name cannot open
// a tag or end an attribute. Money, dates and numbers never pass through here.
std::string Escaped(std::string_view text);
// The same, appended to a page's text.
void AppendEscaped(std::string& out, std::string_view text);

// The page's UTF-8 text as GBK; a character without a GBK code becomes "?", so a name from
// another code page costs one character, never the page.
std::string PageGbk(std::string_view utf8);

}  // namespace reports
