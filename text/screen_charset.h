// The character set that the programs' screens and messages reach the
// operator in. Their text is code page 437; it is shown translated to
// UTF-8, on a terminal and in plain lines alike, unless the locale says
// the terminal or log uses code page 437 itself. A system without any
// locale set (the default of minimal systems and of cron) gets UTF-8.
#ifndef KESTREL_TEXT_SCREEN_CHARSET_H_
#define KESTREL_TEXT_SCREEN_CHARSET_H_

namespace kestrel {

// Whether the locale's character set is code page 437 ("xx_YY.CP437",
// "C.IBM437", ...). The first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty decides. Null means unset.
bool localeIsCodePage437(const char* lcAll, const char* lcCtype, const char* lang);

// The same for this process's environment, negated: true when text is to
// be translated to UTF-8.
bool screenTextIsUtf8();

}  // namespace kestrel

#endif
