// The text of an HTML document, as a reader sees it: tags and comments gone, scripts and styles
// left out, entities read, a line break for <br> and around blocks (paragraphs, divisions, list
// items, table rows, headings), runs of white space one space outside <pre>; a list item starts
// with its mark ("・", or its number in an ordered list), and a link's address follows its text
// in <> when the text does not say it.
#pragma once

#include <string>
#include <string_view>

namespace tabiro::mail {

// `html` is UTF-8 (a charset its <meta> names is not obeyed); the text has LF line ends and no
// blank line at its start or end.
std::string TextOfHtml(std::string_view html);

}  // namespace tabiro::mail
