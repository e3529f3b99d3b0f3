/*
 * Writes one bulletin's page straight to a TextOut, first the ANSI form as an HTML screen, then
 * the plain form as escaped text. Each form is read from the file that its configuration value
 * names, and ends in a FormState; a form that is not shown leaves a note in its place. The two
 * states together then choose the note for the index.
 */
#include "kesweb/bulletin_page.h"

#include "kesweb/page_frame.h"
#include "platform/bulletin_file.h"
#include "render/bulletin_interpreter.h"
#include "render/html_screen.h"
#include "render/html_text.h"
#include "render/screen_text.h"

namespace kestrel {
namespace {

enum class FormState { kShown, kSwitchedOff, kUnreadable };

// The form's bytes, when it is configured and reads.
FormState readForm(const std::string& value, std::string& bytes) {
  // Tested before any file is read, so an empty value counts as switched off and not as
  // unreadable.
  if (value.empty() || isNone(value)) return FormState::kSwitchedOff;
  return readBulletinFile(value, bytes) == BulletinFileRead::kRead ? FormState::kShown
                                                                   : FormState::kUnreadable;
}

std::string formNote(FormState state, std::string_view form) {
  if (state == FormState::kSwitchedOff) {
    return "The " + std::string(form) + " form is switched off in the configuration.";
  }
  return "The " + std::string(form) + " form is missing or could not be read.";
}

FormState writeAnsiForm(const TextOut& out, const std::string& value) {
  std::string bytes;
  const FormState state = readForm(value, bytes);
  // The state is known before the div is opened, so a form that cannot be shown leaves no empty
  // screen.
  if (state != FormState::kShown) {
    out(missingNote(formNote(state, "ANSI")));
    return state;
  }
  out("<div class=\"screen\">");
  HtmlScreen screen(out);
  layBulletin(bytes, screen);
  // The screen writes through the same out, so it has to be finished before the div closes.
  screen.finish();
  out("</div>\n");
  return state;
}

FormState writePlainForm(const TextOut& out, const std::string& value) {
  out("<h2>Plain form</h2>\n");
  std::string bytes;
  const FormState state = readForm(value, bytes);
  if (state != FormState::kShown) {
    out(missingNote(formNote(state, "plain")));
    return state;
  }
  out("<pre class=\"plain\">");
  PlainScreenText text([&out](std::string_view row) { out(htmlEscaped(row)); });
  layBulletin(bytes, text);
  out("</pre>\n");
  return state;
}

std::string indexNote(FormState ansi, FormState plain) {
  if (ansi == FormState::kShown && plain == FormState::kShown) return "";
  if (ansi == FormState::kShown) return "ANSI form only";
  if (plain == FormState::kShown) return "plain form only";
  // Neither form is shown from here on. One switched off and the other unreadable gives "missing",
  // as two unreadable ones do.
  if (ansi == FormState::kSwitchedOff && plain == FormState::kSwitchedOff) return "switched off";
  return "missing";
}

}  // namespace

BulletinShown writeBulletinPage(const TextOut& out, const SiteBulletin& bulletin,
                                const Configuration& configuration, std::string_view boardHtml) {
  writePageHead(out, bulletin.title, boardHtml);
  const FormState ansi = writeAnsiForm(out, configuration.value(bulletin.ansi));
  const FormState plain = writePlainForm(out, configuration.value(bulletin.plain));
  writePageTail(out);
  return BulletinShown{indexNote(ansi, plain)};
}

}  // namespace kestrel
