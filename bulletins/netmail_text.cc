/*
 * Renders the net-mail bulletin from a table of writes, one table for each form. Each write is a
 * literal that stands alone or carries one value, and renderForm walks the chosen table in order,
 * asks valueOf for the value and appends the result to one string. A change of layout is therefore
 * a change of a table, while a new figure also needs an enumerator and a case in valueOf. The
 * log's lines are treated as caller text, but the BBS name keeps its own control sequences.
 */
#include "bulletins/netmail_text.h"

#include "bulletins/bulletin_fields.h"
#include "text/centred.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// Must match the %42s of the date writes in both tables. With 5 blanks before and 6 after, it
// fills the 53 columns between the borders.
constexpr size_t kDateWidth = 42;

// The value that a write prints through its one "%...s", if it has one.
enum class Value { kNone, kBbsName, kDate, kImported, kRouted, kRejected, kPassedOn, kTotal };

// A literal with a value must hold exactly one string field, and its value must not be kNone. A
// kNone literal is appended without formatting, so a percent sign in it would be printed as it
// stands.
struct FormWrite {
  const char* literal;  // UTF-8 box glyphs, turned into code page 437
  Value value;
};

// clang-format off
constexpr FormWrite kPlainForm[] = {
    {"\x0C\x05\n", Value::kNone},
    {"           ╔═════════════════════════════════════════════════════╗\n", Value::kNone},
    {"           ║             *%25s*             ║\n", Value::kBbsName},
    {"           ║       Last Successful CircuitNET Transfer On        ║\n", Value::kNone},
    {"           ║     %42s      ║\n", Value::kDate},
    {"           ╠═════════════════════════════════════════════════════╣\n", Value::kNone},
    {"           ║                                                     ║\n", Value::kNone},
    {"           ║             %24s                ║\n", Value::kImported},
    {"           ║       %33s             ║\n", Value::kRouted},
    {"           ║            %24s                 ║\n", Value::kRejected},
    {"           ║            %25s                ║\n", Value::kPassedOn},
    {"           ║                                                     ║\n", Value::kNone},
    {"           ║            %25s                ║\n", Value::kTotal},
    {"           ║                                                     ║\n", Value::kNone},
    {"           ╠═════════════════════════════════════════════════════╣\n", Value::kNone},
    {"           ║       CircuitNET Last Net Mail Run Statistics       ║\n", Value::kNone},
    {"           ╚═════════════════════════════════════════════════════╝\n", Value::kNone},
    {"\x10", Value::kNone},
};

// After a margin of 7 columns, a box row takes 62: two blanks, two columns skipped by a cursor
// move, 55 of box and three blanks. The top border's 0;30;47 clears the bold of the first write
// and sets black, which later rows rely on since they set only the background. A write that turns
// to red must therefore go back to black before its border. Field widths and blanks add up to 53
// here too, as in 7+33+13 for the routed line.
constexpr FormWrite kAnsiForm[] = {
    {"\x1b[0;1m \x1b[D\x0C \x1b[D\x05\n", Value::kNone},
    {"\x1b[7C\x1b[43m                                                              \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C    \x1b[0;30;47m╔═════════════════════════════════════════════════════╗\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║             \x1b[31m*%25s*             \x1b[30m║\x1b[43m   \x1b[40m\n", Value::kBbsName},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       \x1b[31mLast Successful CircuitNET Transfer On        \x1b[30m║\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║     \x1b[31m%42s      \x1b[30m║\x1b[43m   \x1b[40m\n", Value::kDate},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m╠═════════════════════════════════════════════════════╣\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     ║\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %24s                 ║\x1b[43m   \x1b[40m\n", Value::kImported},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       %33s             ║\x1b[43m   \x1b[40m\n", Value::kRouted},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %24s                 ║\x1b[43m   \x1b[40m\n", Value::kRejected},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %25s                ║\x1b[43m   \x1b[40m\n", Value::kPassedOn},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     ║\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %25s                ║\x1b[43m   \x1b[40m\n", Value::kTotal},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     ║\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m╠═════════════════════════════════════════════════════╣\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       \x1b[31mCircuitNET Last Net Mail Run Statistics       \x1b[30m║\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[2C\x1b[47m╚═════════════════════════════════════════════════════╝\x1b[43m   \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C  \x1b[54C      \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[7C                                                              \x1b[40m\n", Value::kNone},
    {"\x1b[43m\x1b[1;34;40m \x1b[D\x10\x1b[0m", Value::kNone},
};
// clang-format on

// The texts that the writes print.
struct FormTexts {
  // The name is a view and the figures a reference, so this must not outlive renderForm's
  // arguments; only the centred date is owned, being newly made text.
  std::string_view centredBbsName;
  std::string date;  // centred
  const NetMailFigures& figures;
};

// The log's values become ordinary fields, whose control bytes are shown as blanks; an escape byte
// in a log line thus cannot recolour the box. There is no default case, so a compiler can warn
// when a new enumerator is left out.
Field valueOf(Value value, const FormTexts& texts) {
  switch (value) {
    case Value::kDate:
      return texts.date;
    case Value::kImported:
      return texts.figures.importedLine;
    case Value::kRouted:
      return texts.figures.routedLine;
    case Value::kRejected:
      return texts.figures.rejectedLine;
    case Value::kPassedOn:
      return texts.figures.passedOnLine;
    case Value::kTotal:
      return texts.figures.lastRunTotal;
    case Value::kBbsName:
    case Value::kNone:
      break;
  }
  // Reached for the BBS name; renderForm does not ask for the value of a kNone write.
  return Field::asConfigured(texts.centredBbsName);
}

// The glyphs are turned into bytes before the value goes in, so that code
// page 437 bytes in a value pass through untouched. The date is centred
// on the text that its field takes.
template <size_t N>
std::string renderForm(const FormWrite (&form)[N], const NetMailFigures& figures,
                       std::string_view centredBbsName) {
  // Ending the date at a zero byte has to come before centring. "Sat Dec 19" followed by a zero
  // byte and more text counts as 10 characters and gets 16 blanks on each side. Centred first, it
  // would count the hidden bytes, lose its right-hand blanks at the cut and sit off centre.
  const FormTexts texts{centredBbsName, centreText(fieldText(figures.lastRunDate), kDateWidth),
                        figures};
  std::string out;
  for (const FormWrite& write : form) {
    const std::string literal = cp437(write.literal);
    if (write.value == Value::kNone) {
      out += literal;
    } else {
      // The value goes in after the literal's conversion and is wide enough to keep the border in
      // place even when empty, as the field pads it.
      appendFields(out, literal, {valueOf(write.value, texts)});
    }
  }
  return out;
}

}  // namespace

// The tables differ in length, so each branch instantiates renderForm for its own array size. The
// name must arrive already centred, as only the date is centred here.
std::string netMailBulletinText(BulletinForm form, const NetMailFigures& figures,
                                std::string_view centredBbsName) {
  return form == BulletinForm::kAnsi ? renderForm(kAnsiForm, figures, centredBbsName)
                                     : renderForm(kPlainForm, figures, centredBbsName);
}

}  // namespace kestrel
