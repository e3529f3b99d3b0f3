#include "tools/kesgen/board_text_file.h"

namespace kestrel::bench {

void BoardTextFile::line(std::string_view text) {
  file_->write(text);
  file_->write("\n");
  bytes_ += text.size() + 2;  // the file holds CR LF
  ++lines_;
}

}  // namespace kestrel::bench
