// The life of one bulletin of a kestrel run, the same for every bulletin:
//   open     both forms, in the bulletin's order, each unless its line is
//            NONE, as a file replaced whole and checked against the
//            configuration's other files first (BulletinPair::open);
//   write    its text into each open form (writeEach);
//   publish  with the others at the end of a complete run, in one fixed
//            order (publishBulletins); until then nobody sees the new
//            files, and a run that stops drops them (a BulletinPair that
//            goes away unpublished leaves the old bulletin as it was).
// A new bulletin is its lines here, its text in bulletins/, and one step
// of the run driver that opens, writes and hands it to the publishing.
#ifndef KESTREL_KESTREL_BULLETIN_PAIR_H_
#define KESTREL_KESTREL_BULLETIN_PAIR_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/config.h"
#include "bulletins/bulletin_form.h"
#include "kestrel/run_configuration.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/result.h"

namespace kestrel {

// The configuration lines of a bulletin's two forms, in the order in
// which a run opens them.
struct BulletinLines {
  struct FormLine {
    ConfigLine line;
    BulletinForm form;
  };
  std::array<FormLine, 2> inOrder;
};

inline constexpr BulletinLines kUploadsBulletin{
    {{{ConfigLine::kUploadsAnsi, BulletinForm::kAnsi},
      {ConfigLine::kUploadsPlain, BulletinForm::kPlain}}}};
inline constexpr BulletinLines kStatisticsBulletin{
    {{{ConfigLine::kStatisticsAnsi, BulletinForm::kAnsi},
      {ConfigLine::kStatisticsPlain, BulletinForm::kPlain}}}};
inline constexpr BulletinLines kNetMailBulletin{
    {{{ConfigLine::kNetMailPlain, BulletinForm::kPlain},
      {ConfigLine::kNetMailAnsi, BulletinForm::kAnsi}}}};
inline constexpr BulletinLines kDownloadsBulletin{
    {{{ConfigLine::kDownloadsPlain, BulletinForm::kPlain},
      {ConfigLine::kDownloadsAnsi, BulletinForm::kAnsi}}}};

class BulletinPair {
 public:
  // Both forms off: the bulletin of a step that did not run.
  BulletinPair() = default;
  // The forms as files already open (tests); each is shown by its path.
  BulletinPair(std::unique_ptr<OutputFile> ansi, std::unique_ptr<OutputFile> plain);

  // Opens the forms of lines in their order. The first that cannot be
  // opened is the failure (the open failure for its line's path, with the
  // reason); a form opened before it is dropped.
  static Result<BulletinPair> open(const RunConfiguration& configuration,
                                   const BulletinLines& lines);

  // Whether any form, or the form, is open.
  bool isOn() const;
  bool isOn(BulletinForm form) const;

  // Writes make(form) into each open form, in opening order; make is not
  // called for a form that is off.
  template <class Make>
  void writeEach(const Make& make) {
    for (Form& form : forms_) {
      if (form.file) form.file->write(make(form.form));
    }
  }

  // Writes the first length bytes of source into form, when it is open,
  // as they are (no line ends are changed). False when source failed to
  // read or ended first.
  bool copyInto(BulletinForm form, ByteSource& source, uint64_t length);

  // For each open form, in opening order: write(form, file) writes the
  // form into its new file and returns true, or returns false to leave
  // the file in place as it is (the new file is then dropped, and
  // publishing passes the form by).
  template <class Write>
  void writeOrKeepEach(const Write& write) {
    for (Form& form : forms_) {
      if (!form.file || write(form.form, *form.file)) continue;
      form.file->abandon();
      form.file.reset();
    }
  }

  // Puts each open form in place, in opening order. A form that could not
  // be written in full is left out; its write failure is added to failures.
  void publish(std::vector<Status>& failures);

 private:
  struct Form {
    BulletinForm form = BulletinForm::kAnsi;
    std::string shownPath;
    std::unique_ptr<OutputFile> file;
  };
  std::array<Form, 2> forms_;
};

// Puts the bulletins in place in the order given, each form in its order,
// all of them whatever became of the others. Returns the write failures,
// in that order: each costs the run its exit code 0, not the others.
std::vector<Status> publishBulletins(std::initializer_list<BulletinPair*> bulletins);

}  // namespace kestrel

#endif
