/*
 * Writes the markup that encloses each page's body, from the doctype to the opened main element
 * and from its close to the end. Text passed in goes out unescaped, so callers must escape it
 * first.
 */
#include "kesweb/page_frame.h"

#include "board/version.h"

namespace kestrel {

void writePageHead(const TextOut& out, std::string_view title, std::string_view boardHtml) {
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  // The index's heading is the board's name alone.
  head += std::string(title);
  // The index passes the board's name as its title, which would otherwise appear twice.
  if (title != boardHtml) head += " - " + std::string(boardHtml);
  head +=
      "</title>\n<link rel=\"stylesheet\" href=\"site.css\">\n</head>\n<body>\n"
      "<header>\n<p class=\"board\"><a href=\"index.html\">";
  head += boardHtml;
  head +=
      "</a></p>\n<nav><a href=\"index.html\">Home</a> <a href=\"days.html\">Days</a> "
      "<a href=\"weeks.html\">Weeks</a> <a href=\"months.html\">Months</a> "
      "<a href=\"years.html\">Years</a> <a href=\"top-all.html\">Top lists</a></nav>\n"
      "</header>\n<main>\n<h1>";
  head += std::string(title) + "</h1>\n";
  out(head);
}

// Closes the elements that writePageHead left open, so it must come last on a page.
void writePageTail(const TextOut& out) {
  out(std::string("</main>\n<footer><p>Made by kesweb ") + kVersion +
      ".</p></footer>\n</body>\n</html>\n");
}

// The text is markup already and is not escaped here.
std::string missingNote(std::string_view text) {
  return "<p class=\"missing\">" + std::string(text) + "</p>\n";
}

}  // namespace kestrel
