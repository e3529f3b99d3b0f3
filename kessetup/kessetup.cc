#include "kessetup/kessetup.h"

#include "board/dos_path.h"
#include "console/console.h"
#include "console/open_failure.h"
#include "kessetup/setup_form.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "text/cp437.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

void showTitle(Console& console) {
  console.clearScreen();
  console.setTextColour(kLightRed);
  writeAt(console, 29, 1, "Orv Software Presents!");
  writeAt(console, 21, 2, "Configuration File Creator For KESTREL");
  writeAt(console, 21, 3, cp437("──────────────────────────────────────"));
}

// Row 5 names the file to be written; false (with the message on row 6)
// when the name given is too long.
bool chooseFileName(int argc, const char* const* argv, Console& console, std::string& name) {
  clearRow(console, 5);
  console.moveTo(11, 5);
  if (argc != 2) {
    console.write("Configuration File Name Not Specified...Using KESTREL.CFG!\a");
    name = kDefaultConfigurationName;
    return true;
  }
  name = argv[1];
  console.write(formatText("Creating Configuration File %s", name.c_str()));
  if (name.size() <= kConfigurationNameLimit) return true;
  clearRow(console, 6);
  writeAt(console, 11, 6, "Configuration File Name To Long (>150)... Aborting!\a");
  return false;
}

template <size_t N>
void showLines(Console& console, const std::array<std::string, N>& lines, int firstRow) {
  for (size_t i = 0; i < N; ++i) writeAt(console, 1, firstRow + static_cast<int>(i), lines[i]);
}

// Stops at an abort key, leaving the rest of the answers empty.
void readFields(Console& console, size_t first, SetupAnswers& answers) {
  for (size_t line = first; line < first + kFieldsPerScreen && !console.inputAborted(); ++line) {
    const SetupField& field = setupFields()[line];
    console.moveTo(kFieldColumn, field.windowRow);
    answers[line] = console.readLine(field.maxLength);
  }
}

void showCreateFailure(Console& console, const std::string& name, const std::string& reason) {
  clearRow(console, 7);
  writeAt(console, 11, 7, formatText("Error Opening %s for Output...Aborting!\a", name.c_str()));
  showFailureReason(console, reason);
}

// The configuration about to be replaced is kept beside it, its name with
// kBackupSuffix added, so that a slip in the form loses nothing. Nothing
// is kept where no file is there or it is not a regular file (a device
// such as /dev/null, which is written in place). False when a file is
// there but cannot be read, or its copy cannot be written.
bool keepBackup(const std::string& path, std::string& reason) {
  if (!fileExists(path)) return true;
  if (openInputFile(path, &reason) == nullptr) return reason == kNotARegularFile;
  std::string bytes;
  if (readWholeFile(path, bytes) != ReadOutcome::kRead) return false;
  auto backup = OutputFile::replace(path + kBackupSuffix, OutputFile::Mode::kBinary, &reason);
  if (!backup) return false;
  backup->write(bytes);
  if (backup->commit()) return true;
  reason = backup->failureReason();
  return false;
}

}  // namespace

SetupAnswers fillSetupForm(Console& console) {
  console.setWindow(kFormLeft, kFormTop, kFormRight, kFormBottom);
  console.setTextColour(kBlack);
  console.setBackground(kLightGrey);
  console.fillWindow();
  SetupAnswers answers;
  showLines(console, firstScreenLines(), 1);
  readFields(console, 0, answers);
  if (console.inputAborted()) return answers;
  showLines(console, secondScreenLines(), kSecondScreenFirstRow);
  readFields(console, kFieldsPerScreen, answers);
  return answers;
}

int writeSetupFile(Console& console, const std::string& name, SetupAnswers answers) {
  const std::string path = resolveConfiguredPath(name);
  std::string reason = configuredPathAmbiguity(name);
  auto file =
      reason.empty() ? OutputFile::replace(path, OutputFile::Mode::kText, &reason) : nullptr;
  if (!file) {
    showCreateFailure(console, name, reason);
    return kExitFailure;
  }
  // Defaults only now that the file is open, as the answers were given.
  for (size_t line = 0; line < answers.size(); ++line) {
    if (answers[line].empty()) answers[line] = setupFields()[line].fallback;
    file->write(answers[line] + "\n");
  }
  if (!keepBackup(path, reason)) {
    // The configuration is not replaced when its copy cannot be kept.
    file->abandon();
    showWriteFailure(console, name + kBackupSuffix);
    showFailureReason(console, reason);
    return kExitFailure;
  }
  if (!file->commit()) {
    // The configuration stays as it was, whole: say so rather than end as
    // if the new one were written.
    showWriteFailure(console, name);
    showFailureReason(console, file->failureReason());
    return kExitFailure;
  }
  return kExitSuccess;
}

int runKessetup(int argc, const char* const* argv, Console& console) {
  showTitle(console);
  std::string name;
  if (!chooseFileName(argc, argv, console, name)) return kExitFailure;
  const SetupAnswers answers = fillSetupForm(console);
  console.setWindow(1, 1, kScreenColumns, kScreenRows - 1);
  console.setTextColour(kWhite);
  console.setBackground(kBlack);
  // Ctrl-C or Ctrl-\ in the form: nothing is written.
  if (console.inputAborted()) return kExitFailure;
  return writeSetupFile(console, name, answers);
}

}  // namespace kestrel
