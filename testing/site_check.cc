/*
 * Checks the pages of a site directory with two outside programs and a link search of its own. The
 * tidy and html5lib checks each run a child process on one page and turn its exit code into a text
 * that is empty when no error was found. brokenLinks instead reads the pages and style sheets
 * itself and looks up each local target on disk.
 */
#include "testing/site_check.h"

#include <filesystem>
#include <regex>

#include "testing/chromium_shot.h"
#include "testing/test_support.h"

namespace kestrel::testing {
namespace {

// In strict mode the parser raises an exception at the first error, which the script prints before
// it exits with 1. The page is read as bytes, so html5lib works out the encoding itself.
constexpr const char* kHtml5libCheck =
    "import sys, html5lib\n"
    "try:\n"
    "    html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb').read())\n"
    "except Exception as error:\n"
    "    print(repr(error))\n"
    "    sys.exit(1)\n";

// The Debian python3, whose html5lib is the package's.
constexpr const char* kPython = "/usr/bin/python3";

bool isLocal(const std::string& link) {
  if (link.empty() || link.front() == '#') return false;
  return !std::regex_search(link, std::regex("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
}

void checkLinks(const std::string& site, const std::string& name, const std::regex& pattern,
                std::vector<std::string>& broken) {
  const std::string text = readFile(site + "/" + name);
  for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) {
    std::string link = (*at)[1].str();
    if (!isLocal(link)) continue;
    // A fragment is cut off before the lookup, so "a.html#top" is checked as the file a.html;
    // whether the anchor exists is not checked.
    link = link.substr(0, link.find('#'));
    if (!std::filesystem::is_regular_file(site + "/" + link)) broken.push_back(name + ": " + link);
  }
}

}  // namespace

std::vector<std::string> sitePages(const std::string& site) {
  std::vector<std::string> pages;
  for (const std::string& name : namesIn(site)) {
    if (name.ends_with(".html")) {
      pages.push_back(site + "/" + name);
    }
  }
  return pages;
}

bool haveTidy() { return !findOnPath("tidy").empty(); }

std::string tidyErrors(const std::string& page) {
  // tidy ends with 2 for errors, 1 for warnings alone (which -errors hides).
  const auto run = runProgram({findOnPath("tidy"), "-errors", "-q", page}, "/");
  // A negative exit code also returns the output, so a tidy that did not end normally is not taken
  // for a page without errors.
  return run.exitCode >= 2 || run.exitCode < 0 ? run.output : "";
}

bool haveHtml5lib() {
  return std::filesystem::exists(kPython) &&
         runProgram({kPython, "-c", "import html5lib"}, "/").exitCode == 0;
}

std::string html5libError(const std::string& page) {
  const auto run = runProgram({kPython, "-c", kHtml5libCheck, page}, "/");
  return run.exitCode == 0 ? "" : run.output;
}

std::vector<std::string> brokenLinks(const std::string& site) {
  const std::regex attribute("(?:href|src)=\"([^\"]*)\"");
  // The opening quote is optional and stays outside the group, so url('a.png') and url(a.png) both
  // give a.png.
  const std::regex url("url\\(['\"]?([^'\")]*)");
  std::vector<std::string> broken;
  for (const std::string& name : namesIn(site)) {
    if (name.ends_with(".html")) checkLinks(site, name, attribute, broken);
    if (name.ends_with(".css")) checkLinks(site, name, url, broken);
  }
  return broken;
}

}  // namespace kestrel::testing
