// A DOS text file being generated: lines go out with CR LF, and the
// bytes and lines written so far are counted for the size targets. A log
// written night by night goes on in another file (switchTo) and keeps
// its counts.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_TEXT_FILE_H_
#define KESTREL_TOOLS_KESGEN_BOARD_TEXT_FILE_H_

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace kestrel::bench {

class BoardTextFile {
 public:
  // file must be opened in text mode.
  explicit BoardTextFile(OutputFile& file) : file_(&file) {}

  void line(std::string_view text);
  void switchTo(OutputFile& file) { file_ = &file; }
  uint64_t bytes() const { return bytes_; }
  uint64_t lines() const { return lines_; }

 private:
  OutputFile* file_;
  uint64_t bytes_ = 0;
  uint64_t lines_ = 0;
};

}  // namespace kestrel::bench

#endif
