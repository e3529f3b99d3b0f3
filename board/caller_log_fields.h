// The values that the caller log pass takes out of single log lines. A
// line may end with its "\n"; the line end is never part of a value.
#ifndef KESTREL_BOARD_CALLER_LOG_FIELDS_H_
#define KESTREL_BOARD_CALLER_LOG_FIELDS_H_

#include <optional>
#include <string>
#include <string_view>

#include "board/tally_record.h"

namespace kestrel {

// Characters of one caller-log read, the line end included: a longer line
// is read in parts, each a line of the pass.
inline constexpr size_t kCallerLogLineLimit = 256;

// The texts by which the caller log pass knows its lines: the first line
// of a caller record, an upload line and a new user line.
inline constexpr std::string_view kCallerRecordText = "CALLER #";
inline constexpr std::string_view kUploadText = "Uploaded";
inline constexpr std::string_view kNewUserText = "NEW USER ADDED";

constexpr size_t kCallerNumberLimit = 50;
constexpr size_t kDateLength = 8;
constexpr size_t kFileNameLimit = 13;
constexpr size_t kDescriptionLimit = 43;
constexpr size_t kPrintedUserNameLimit = 22;

// The caller number of a line holding "CALLER #": every character after
// it that is not a blank, in order, at most kCallerNumberLimit of them.
std::string callerNumberText(std::string_view line);

// The date after the first " on ": up to kDateLength characters, fewer
// where the line ends first; empty when the line has no " on ".
std::string dateAfterOn(std::string_view line);

// The user name of a caller record's second line: the text before the
// character that precedes the last "called at", with the blanks among its
// first four characters dropped, cut to kPrintedUserNameLimit. Empty without
// "called at".
std::string userNameOf(std::string_view line);

// The file name of a line holding "Uploaded": from the ninth character
// after the "U" (whatever it is) to the next blank, at most
// kFileNameLimit characters.
std::string uploadedFileName(std::string_view line);

// An upload's description line less the blanks among its first ten
// characters, cut to kDescriptionLimit.
std::string uploadDescription(std::string_view line);

// The file name of a download line: after its last backslash, up to a
// blank, the line end or a zero byte, at most 13 characters. None when
// the line holds no backslash.
std::optional<std::string_view> downloadedFileName(std::string_view line);
// The same name as the tally's field holds it, read from the line.
std::optional<TallyNameField> downloadedNameField(std::string_view line);

// The time of a caller record's second line: the five characters after
// "called at ", fewer where the line ends; empty without "called at ".
std::string callTimeOf(std::string_view secondLine);

}  // namespace kestrel

#endif
