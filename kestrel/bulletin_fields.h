// Filling the conversions of a bulletin literal with the run's values.
// Texts from the logs and the configuration may hold any byte, the zero
// byte included, so they are never passed through a C format.
#ifndef KESTREL_KESTREL_BULLETIN_FIELDS_H_
#define KESTREL_KESTREL_BULLETIN_FIELDS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrel {

// One value: a signed number for "%d", a text for "%s".
class Field {
 public:
  Field(int32_t number) : isNumber_(true), number_(number) {}
  Field(std::string_view text) : text_(text) {}
  Field(const std::string& text) : text_(text) {}
  Field(const char* text) : text_(text) {}

  bool isNumber() const { return isNumber_; }
  int32_t number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  bool isNumber_ = false;
  int32_t number_ = 0;
  std::string_view text_;
};

// literal with each conversion replaced, in order, by the next value. A
// conversion is "%", an optional "-" (left-aligned), an optional width,
// and "s" or "d"; a value narrower than the width is filled with blanks,
// a wider one is written whole. A literal whose conversions do not fit
// the values is a programming error and aborts.
std::string fillFields(std::string_view literal, std::initializer_list<Field> values);

}  // namespace kestrel

#endif
