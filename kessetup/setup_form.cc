/*
 * Holds the setup form as tables: the label lines of two screens and the fields laid over them.
 * The labels already show the defaults, and setupFields repeats them as the text that an empty
 * answer takes, so a changed default has to be changed in both. The tables last until the program
 * ends, so callers may keep the references.
 */
#include "kessetup/setup_form.h"

#include "text/cp437.h"

namespace kestrel {

// Index i is window row i + 1, so the BBS name at index 3 is on row 4. A row is 69 characters wide
// and its default starts at the 34th, kFieldColumn; a doubled backslash in the source counts as
// one.
const std::array<std::string, 12>& firstScreenLines() {
  static const std::array<std::string, 12> lines = {
      cp437("╓───────────────────────────────────────────────────────────────────╖"),
      cp437("║ Enter Paths and filenames or just filenames for current directory ║"),
      cp437("╟───────────────────────────────────────────────────────────────────╢"),
      cp437("║          Enter Your BBS Name:  Quenlow's Lanterns BBS             ║"),
      cp437("║ Path and Name of Callers.log:  C:\\SF\\WORK\\CALLERS.LOG             ║"),
      cp437("║        Ansi Uploads Bulletin:  C:\\SF\\DISPLAY\\BULLET1.CLR          ║"),
      cp437("║       Ascii Uploads Bulletin:  C:\\SF\\DISPLAY\\BULLET1.BBS          ║"),
      cp437("║      Ansi New Users Bulletin:  C:\\SF\\DISPLAY\\BULLET2.CLR          ║"),
      cp437("║     Ascii New Users Bulletin:  C:\\SF\\DISPLAY\\BULLET2.BBS          ║"),
      cp437("║     Ansi Statistics Bulletin:  C:\\SF\\DISPLAY\\BULLET3.CLR          ║"),
      cp437("║    Ascii Statistics Bulletin:  C:\\SF\\DISPLAY\\BULLET3.BBS          ║"),
      cp437("╙───────────────────────────────────────────────────────────────────╜"),
  };
  return lines;
}

// Index 0 is window row 4 here, so the last line falls on row 12, over the first screen's bottom
// border.
const std::array<std::string, 9>& secondScreenLines() {
  static const std::array<std::string, 9> lines = {
      cp437("║      Ansi Downloads Bulletin:  C:\\SF\\DISPLAY\\BULLET4.CLR          ║"),
      cp437("║     Ascii Downloads Bulletin:  C:\\SF\\DISPLAY\\BULLET4.BBS          ║"),
      cp437("║  Path + Name of Net-Mail Log:  C:\\SF\\CIRCUIT\\CNACT.LOG            ║"),
      cp437("║       Ansi Net-Mail Bulletin:  C:\\SF\\DISPLAY\\WELCOME4.CLR         ║"),
      cp437("║      Ascii Net-Mail Bulletin:  C:\\SF\\DISPLAY\\WELCOME4.BBS         ║"),
      cp437("║ Path+Name of Users Data File:  C:\\SF\\WORK\\SFUSERS.DAT             ║"),
      cp437("║ Ansi Name of Last 10 Callers:  C:\\SF\\DISPLAY\\BULLET5.CLR          ║"),
      cp437("║Ascii Name of Last 10 Callers:  C:\\SF\\DISPLAY\\BULLET5.BBS          ║"),
      cp437("╙───────────────────────────────────────────────────────────────────╜"),
  };
  return lines;
}

const std::array<SetupField, kConfigurationLines>& setupFields() {
  static const std::array<SetupField, kConfigurationLines> fields = {{
      {4, kSetupBbsNameLength, "Quenlow's Lanterns BBS"},
      {5, kSetupPathLength, "C:\\SF\\WORK\\CALLERS.LOG"},
      {6, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET1.CLR"},
      {7, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET1.BBS"},
      {8, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET2.CLR"},
      {9, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET2.BBS"},
      {10, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET3.CLR"},
      {11, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET3.BBS"},
      {4, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET4.CLR"},
      {5, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET4.BBS"},
      {6, kSetupPathLength, "C:\\SF\\CIRCUIT\\CNACT.LOG"},
      {7, kSetupPathLength, "C:\\SF\\DISPLAY\\WELCOME4.CLR"},
      {8, kSetupPathLength, "C:\\SF\\DISPLAY\\WELCOME4.BBS"},
      {9, kSetupPathLength, "C:\\SF\\WORK\\SFUSERS.DAT"},
      {10, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET5.CLR"},
      {11, kSetupPathLength, "C:\\SF\\DISPLAY\\BULLET5.BBS"},
  }};
  return fields;
}

}  // namespace kestrel
