// The form of kessetup: its two screens of label lines and its 16 fields,
// one for each configuration line, each with the default that an empty
// answer takes.
#ifndef KESTREL_KESSETUP_SETUP_FORM_H_
#define KESTREL_KESSETUP_SETUP_FORM_H_

#include <array>
#include <string>

#include "board/config.h"

namespace kestrel {

// The window that the form is drawn in, in screen coordinates.
constexpr int kFormLeft = 5;
constexpr int kFormTop = 10;
constexpr int kFormRight = 75;
constexpr int kFormBottom = 21;
// The window column at which every field is read and its default shown.
constexpr int kFieldColumn = 34;

// The first screen, window rows 1 to 12, in code page 437.
const std::array<std::string, 12>& firstScreenLines();
// The second screen, window rows 4 to 12; rows 1 to 3 of the first stay.
const std::array<std::string, 9>& secondScreenLines();
constexpr int kSecondScreenFirstRow = 4;

struct SetupField {
  int windowRow;         // of the screen the field is on
  size_t maxLength;      // further keys are ignored
  const char* fallback;  // the default written for an empty answer
};

// Fields of configuration lines 1 to 16: lines 1 to 8 on the first
// screen, 9 to 16 on the second.
const std::array<SetupField, kConfigurationLines>& setupFields();
constexpr size_t kFieldsPerScreen = 8;

}  // namespace kestrel

#endif
