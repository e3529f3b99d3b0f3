/*
 * Tells from the locale variables whether screen text needs translating to UTF-8. The deciding
 * locale name is reduced to its bare character set, which is then compared with three spellings of
 * code page 437.
 */
#include "text/screen_charset.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestrel {
namespace {

// The character set part of a locale name ("en_US.CP437@euro" gives
// "cp437"), lower case, with '-' and '_' dropped.
std::string normalisedCharset(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return {};
  std::string_view charset = locale.substr(dot + 1);
  // Without an '@' find gives npos, and substr then keeps the whole rest.
  charset = charset.substr(0, charset.find('@'));
  std::string out;
  for (char c : charset) {
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

bool localeIsCodePage437(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* name : {lcAll, lcCtype, lang}) {
    if (name == nullptr || *name == '\0') continue;
    const std::string charset = normalisedCharset(name);
    // Returns for the first name that is set, whatever its answer, so later names cannot overrule
    // it.
    return charset == "cp437" || charset == "ibm437" || charset == "437";
  }
  return false;
}

bool screenTextIsUtf8() {
  return !localeIsCodePage437(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace kestrel
