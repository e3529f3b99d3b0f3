// The one formatter of the bulletins: the conversions of a bulletin
// literal filled with the run's values. Texts from the logs, the user
// file and the tally may hold any byte, so they are never passed through
// a C format.
#ifndef KESTREL_BULLETINS_BULLETIN_FIELDS_H_
#define KESTREL_BULLETINS_BULLETIN_FIELDS_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A text as "%s" takes it: a C string ends at its first zero byte, so the
// bytes from there on are not part of it.
constexpr std::string_view fieldText(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// One value: a signed number for "%d", a text for "%s". A text is caller
// text unless made by asConfigured: its control bytes are written as
// blanks (bulletins/caller_text.h). Only the BBS name of the configuration
// goes in as it stands.
class Field {
 public:
  Field(int32_t number) : isNumber_(true), number_(number) {}
  Field(std::string_view text) : text_(text) {}
  Field(const std::string& text) : text_(text) {}
  Field(const char* text) : text_(text) {}

  static Field asConfigured(std::string_view text) {
    Field field(text);
    field.neutralise_ = false;
    return field;
  }

  bool isNumber() const { return isNumber_; }
  int32_t number() const { return number_; }
  bool neutralise() const { return neutralise_; }
  std::string_view text() const { return fieldText(text_); }
  // The most bytes text() holds, found without looking for its end.
  size_t textRoom() const { return text_.size(); }

 private:
  bool isNumber_ = false;
  bool neutralise_ = true;
  int32_t number_ = 0;
  std::string_view text_;
};

// Appends literal to out with each conversion replaced, in order, by the
// next value. A conversion is "%", an optional "-" (left-aligned) or "0"
// (a number filled with zeros after its sign), an optional width, and "s"
// or "d"; a value narrower than the width is filled with blanks, a wider
// one is written whole. A literal whose conversions do not fit the values
// is a programming error and aborts.
void appendFields(std::string& out, std::string_view literal, std::initializer_list<Field> values);
void appendFields(std::string& out, std::string_view literal, std::span<const Field> values);

// The same into a new string.
std::string fillFields(std::string_view literal, std::initializer_list<Field> values);

// A literal taken apart once into its texts and conversions, to be
// filled as appendFields fills it many times over (a row for every
// upload of a log). The literal's bytes must outlive it.
class FieldsLiteral {
 public:
  explicit FieldsLiteral(std::string_view literal);
  void appendTo(std::string& out, std::span<const Field> values) const;
  void appendTo(std::string& out, std::initializer_list<Field> values) const {
    appendTo(out, std::span<const Field>(values.begin(), values.size()));
  }

  struct Conversion {
    bool leftAligned = false;
    bool zeroFilled = false;
    size_t width = 0;
    char kind = 0;
    size_t length = 0;  // bytes of the literal it takes, "%" included
  };

 private:
  // A conversion and the literal text before it.
  struct Piece {
    std::string_view before;
    Conversion conversion;
  };
  std::vector<Piece> pieces_;
  std::string_view tail_;  // after the last conversion
};

}  // namespace kestrel

#endif
