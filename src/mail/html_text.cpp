#include "mail/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace tabiro::mail {
namespace {

constexpr std::array<std::string_view, 5> kLeftOut{"script", "style", "head", "title", "template"};
// Blocks that stand apart from the text around them by a blank line, and those on lines of their
// own.
constexpr std::array<std::string_view, 15> kParagraphs{
    "p",  "h1", "h2",    "h3",  "h4", "h5", "h6",     "blockquote",
    "ul", "ol", "table", "pre", "hr", "dl", "address"};
constexpr std::array<std::string_view, 11> kLines{
    "div", "li", "tr", "dt", "dd", "section", "article", "header", "footer", "center", "body"};

bool IsOneOf(const xmlNode* node, auto const& names) {
    const std::string_view name = reinterpret_cast<const char*>(node->name);
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

bool IsNamed(const xmlNode* node, std::string_view name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           reinterpret_cast<const char*>(node->name) == name;
}

std::string Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

// A list item's mark: its number in an ordered list (from the list's start), else "・".
std::string ListMark(const xmlNode* item) {
    if (!IsNamed(item->parent, "ol")) return "・";
    long number = std::strtol(Attribute(item->parent, "start").c_str(), nullptr, 10);
    if (number == 0) number = 1;
    for (const xmlNode* before = item->prev; before != nullptr; before = before->prev) {
        if (IsNamed(before, "li")) ++number;
    }
    return std::to_string(number) + ". ";
}

// A link's address is worth showing when the text does not already say it, and it leads
// somewhere outside the page.
bool ShowsAddress(std::string_view href, std::string_view text) {
    if (href.empty() || href.starts_with('#') || href.starts_with("javascript:")) return false;
    if (href.starts_with("mailto:")) href.remove_prefix(7);
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return href != text;
}

class TextCollector {
  public:
    void Walk(const xmlNode* node, bool pre) {
        for (; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                Add(reinterpret_cast<const char*>(node->content), pre);
                continue;
            }
            if (node->type != XML_ELEMENT_NODE || IsOneOf(node, kLeftOut)) continue;
            const std::string_view name = reinterpret_cast<const char*>(node->name);
            if (name == "br") {
                LineBreak();
                continue;
            }
            // A list inside a list item goes on the next line, without a blank one.
            const bool paragraph = IsOneOf(node, kParagraphs) &&
                                   !((name == "ul" || name == "ol") && IsNamed(node->parent, "li"));
            const bool line = paragraph || IsOneOf(node, kLines);
            if (line) EndLine(paragraph);
            if (name == "li") {
                Add(ListMark(node), true);
                markEnd_ = out_.size();
            }
            const std::size_t textStart = out_.size();
            Walk(node->children, pre || name == "pre");
            if (name == "a") {
                const std::string href = Attribute(node, "href");
                if (ShowsAddress(href, std::string_view(out_).substr(textStart))) {
                    Add(" <" + href + ">", true);
                }
            }
            if (line) EndLine(paragraph);
            if (name == "td" || name == "th") space_ = true;  // cells apart
        }
    }

    std::string Text() {
        EndLine(false);
        while (out_.ends_with("\n\n")) out_.pop_back();
        return out_;
    }

  private:
    void Add(std::string_view text, bool pre) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // A no-break space is a space to the reader.
            const bool nbsp = text.substr(i).starts_with("\xC2\xA0");
            if (pre) {
                if (c == '\n') {
                    LineBreak();
                } else if (c != '\r') {
                    out_ += nbsp ? ' ' : c;
                    if (nbsp) ++i;
                }
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || nbsp) {
                if (nbsp) ++i;
                space_ = true;
                continue;
            }
            if (space_ && !out_.empty() && !out_.ends_with('\n') && out_.size() != markEnd_) {
                out_ += ' ';
            }
            space_ = false;
            out_ += c;
        }
    }
    void LineBreak() {
        if (!out_.empty()) out_ += '\n';
        space_ = false;
    }
    // Ends the line under way, and leaves a blank line after it for a paragraph; at most one
    // blank line in a row from blocks, none at the start.
    void EndLine(bool blank) {
        space_ = false;
        if (out_.empty()) return;
        if (!out_.ends_with('\n')) out_ += '\n';
        if (blank && !out_.ends_with("\n\n")) out_ += '\n';
    }

    std::string out_;
    bool space_ = false;
    std::size_t markEnd_ = std::string::npos;  // just after a list item's mark
};

}  // namespace

std::string TextOfHtml(std::string_view html) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_NOBLANKS),
        &xmlFreeDoc);
    if (!document) return {};
    TextCollector collector;
    collector.Walk(xmlDocGetRootElement(document.get()), false);
    return collector.Text();
}

}  // namespace tabiro::mail
