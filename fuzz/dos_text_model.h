// A second, deliberately plain reading of DOS text, against which the
// fuzz targets hold the suite's buffered line reader: the whole file is
// cut at its first Ctrl-Z, every CR LF pair becomes LF, the text is split
// after each LF, and each line is then cut into pieces or cut short at a
// limit of characters. Slow and obvious on purpose.
#ifndef KESTREL_FUZZ_DOS_TEXT_MODEL_H_
#define KESTREL_FUZZ_DOS_TEXT_MODEL_H_

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::fuzz {

// The lines of bytes, each with its "\n" when it has one (the last line
// may lack it).
std::vector<std::string> modelLines(std::string_view bytes);

// The reads of a reader of limit characters that gives a long line in
// parts: every line cut into pieces of limit characters, "\n" included.
std::vector<std::string> modelSplitReads(std::string_view bytes, size_t limit);

// The reads of a reader that drops the rest of a long line: each line's
// first limit characters ("\n" included when it falls within them).
std::vector<std::string> modelCutReads(std::string_view bytes, size_t limit);

}  // namespace kestrel::fuzz

#endif
