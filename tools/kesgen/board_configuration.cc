/*
 * Builds a board's configuration text from a fixed list of lines, each ended by a line feed.
 */
#include "tools/kesgen/board_configuration.h"

#include <array>

namespace kestrel::bench {

std::string boardConfiguration(const std::string& inputPrefix, bool companions) {
  const std::string off = "NONE";
  const std::array<std::string, 16> lines = {
      "THE GENERATED BOARD",
      inputPrefix + "CALLERS.LOG",
      "BULLET1.ANS",
      "BULLET1.BBS",
      companions ? "BULLET2.ANS" : off,
      companions ? "BULLET2.BBS" : off,
      "BULLET3.ANS",
      "BULLET3.BBS",
      "BULLET4.ANS",
      "BULLET4.BBS",
      inputPrefix + "CNACT.LOG",
      "BULLET5.ANS",
      "BULLET5.BBS",
      inputPrefix + "SFUSERS.DAT",
      companions ? "BULLET6.ANS" : off,
      companions ? "BULLET6.BBS" : off,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace kestrel::bench
