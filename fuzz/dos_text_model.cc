/*
 * Turns bytes into clean lines in modelLines, from which the two read models cut pieces or line
 * starts.
 */
#include "fuzz/dos_text_model.h"

namespace kestrel::fuzz {

std::vector<std::string> modelLines(std::string_view bytes) {
  // Without a Ctrl-Z, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only the CR right before an LF goes: "\r\r\n" becomes "\r\n".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    const size_t end = lf == std::string::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<std::string> modelSplitReads(std::string_view bytes, size_t limit) {
  std::vector<std::string> reads;
  for (const std::string& line : modelLines(bytes)) {
    // With limit 4, "abcde\n" gives "abcd" and "e\n". A limit of 0 would never advance.
    for (size_t at = 0; at < line.size(); at += limit) reads.push_back(line.substr(at, limit));
  }
  return reads;
}

std::vector<std::string> modelCutReads(std::string_view bytes, size_t limit) {
  std::vector<std::string> reads;
  for (const std::string& line : modelLines(bytes)) reads.push_back(line.substr(0, limit));
  return reads;
}

}  // namespace kestrel::fuzz
