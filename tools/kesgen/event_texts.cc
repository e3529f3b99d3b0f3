#include "tools/kesgen/event_texts.h"

namespace kestrel::bench {

const std::vector<std::string_view>& eventTexts() {
  static const std::vector<std::string_view> texts = {
      "Non-Public msg entered at",
      " Public msg entered at",
      "Message deleted at",
      "Comment left for Sysop at ",
      "LAKOTA used at",
      "Special message sent and erased!",
      "300 bps.",
      "1200 bps.",
      "2400 bps.",
      "4800 bps.",
      "9600 bps.",
      "7200 bps.",
      "14400 bps.",
      "19200 bps.",
      "38400 bps.",
      "57600 bps.",
      "Error Correction Connection.",
      "Door Bulletin No.",
      "Executed Door",
      "Improper return from door at",
      "EXTENSION",
      "  SFEXTEND - ",
      "  SFExtend - ",
      " Entered At ",
      "ANSI Color Graphics Selected.",
      "Requested CHAT at",
      "  Bulletin No. ",
      "No activity log off at",
      "Changed password at",
      "Incorrect password at ",
      "  Downloaded ",
      "  Downloaded >> ",
      "External file transfer at ",
      " added to BBS listing at ",
      "Security level changed per U/D ratio breech.",
      "Security level changed per U/D ratio correction.",
      " - Net-Mail - ",
      " (NC) at ",
      "Batch transfer invoked at ",
      "FOR SYSOP ONLY at ",
      "  LOCAL LOG ON",
      "Changed phone number (OLD #",
  };
  return texts;
}

}  // namespace kestrel::bench
