// Collecting what a fuzz target found wrong with one input.
#ifndef KESTREL_FUZZ_FINDING_H_
#define KESTREL_FUZZ_FINDING_H_

#include <string>
#include <string_view>

namespace kestrel::fuzz {

// The bytes of text with every byte outside printable ASCII as \xNN, so a
// finding can be read whatever the input held.
std::string visible(std::string_view text);

class Findings {
 public:
  // Records what when holds is false; the first findings are kept whole.
  void check(bool holds, std::string_view what);
  // Records a mismatch of two values, both shown.
  void expectEqual(std::string_view what, std::string_view got, std::string_view want);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int count_ = 0;
};

}  // namespace kestrel::fuzz

#endif
