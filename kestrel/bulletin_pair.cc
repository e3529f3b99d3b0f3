/*
 * Opens a bulletin's two forms from their configuration lines and later puts the finished files in
 * place. A form counts as on exactly while its slot holds a file, which is what the queries,
 * copying and publishing test. Publishing empties the slots, so it ends the pair's use.
 */
#include "kestrel/bulletin_pair.h"

#include "board/configured_files.h"

namespace kestrel {

// The paths are read before the moves, which leave both arguments null.
BulletinPair::BulletinPair(std::unique_ptr<OutputFile> ansi, std::unique_ptr<OutputFile> plain) {
  forms_[0].form = BulletinForm::kAnsi;
  forms_[1].form = BulletinForm::kPlain;
  if (ansi) forms_[0].shownPath = ansi->path();
  if (plain) forms_[1].shownPath = plain->path();
  forms_[0].file = std::move(ansi);
  forms_[1].file = std::move(plain);
}

Result<BulletinPair> BulletinPair::open(const RunConfiguration& configuration,
                                        const BulletinLines& lines) {
  BulletinPair pair;
  for (size_t i = 0; i < lines.inOrder.size(); ++i) {
    const BulletinLines::FormLine& formLine = lines.inOrder[i];
    Form& form = pair.forms_[i];
    form.form = formLine.form;
    form.shownPath = configuration.value(formLine.line);
    Result<std::unique_ptr<OutputFile>> opened =
        openConfiguredBulletin(configuration.lines, configuration.path, formLine.line);
    // Returning here destroys pair, and with it a form already opened but not published.
    if (!opened.isOk()) return opened.status();
    form.file = std::move(*opened);
  }
  return pair;
}

bool BulletinPair::isOn() const { return forms_[0].file || forms_[1].file; }

bool BulletinPair::isOn(BulletinForm form) const {
  for (const Form& f : forms_) {
    if (f.form == form && f.file) return true;
  }
  return false;
}

bool BulletinPair::copyInto(BulletinForm form, ByteSource& source, uint64_t length) {
  for (Form& f : forms_) {
    if (f.form == form && f.file) return f.file->copyFrom(source, 0, length);
  }
  // A form that is off is no failure; false is kept for a source that fell short.
  return true;
}

void BulletinPair::publish(std::vector<Status>& failures) {
  for (Form& form : forms_) {
    if (!form.file) continue;
    if (Status published = publishOutput(*form.file, form.shownPath); !published.isOk())
      failures.push_back(published);
    // Dropped after a failure too, so a second publish finds nothing to do.
    form.file.reset();
  }
}

std::vector<Status> publishBulletins(std::initializer_list<BulletinPair*> bulletins) {
  std::vector<Status> failures;
  for (BulletinPair* bulletin : bulletins) bulletin->publish(failures);
  return failures;
}

}  // namespace kestrel
