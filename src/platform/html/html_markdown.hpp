#pragma once
// Markdown of an HTML fragment: headings with "#", lists with "- " or "1. ",
// quotes with "> ", code blocks fenced with "```", tables with "|", emphasis,
// links "[text](destination)" and pictures "![alt](destination)". Text is
// escaped with backslashes where Markdown would read it as syntax.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/html/html_dom.hpp"

namespace vorin {

// Turns an "href" or "src" value into the address to write; none when it is
// no usable address (the link is then written as its text alone, a picture as
// its alternative text).
using HtmlLinkResolver = std::function<std::optional<std::string>(std::string_view)>;

std::string html_to_markdown(const HtmlNode& fragment, const HtmlLinkResolver& resolve);

// An address as a Markdown destination: bare, with the characters that would
// end or change it there (white space, controls, "(", ")", "<", ">", "\")
// percent-encoded.
std::string markdown_destination(std::string_view address);

}  // namespace vorin
