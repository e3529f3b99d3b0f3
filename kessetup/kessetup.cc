#include "kessetup/kessetup.h"

#include <algorithm>
#include <cstring>

#include "board/dos_path.h"
#include "console/console.h"
#include "console/open_failure.h"
#include "kessetup/backups.h"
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
bool chooseFileName(const Arguments& arguments, Console& console, std::string& name) {
  clearRow(console, 5);
  console.moveTo(11, 5);
  if (arguments.size() != 1) {
    console.write("Configuration File Name Not Specified...Using KESTREL.CFG!\a");
    name = kDefaultConfigurationName;
    return true;
  }
  name = arguments.front();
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

// A default that is not the field's built-in one is written over the one
// that the label line shows: as much of it as the field holds, a control
// byte as a blank.
void showDefault(Console& console, const SetupField& field, const std::string& value) {
  if (value == field.fallback) return;
  std::string shown = value.substr(0, field.maxLength);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  shown.resize(std::max(shown.size(), std::strlen(field.fallback)), ' ');
  writeAt(console, kFieldColumn, field.windowRow, shown);
}

void showDefaults(Console& console, size_t first, const SetupAnswers& defaults) {
  for (size_t line = first; line < first + kFieldsPerScreen; ++line) {
    showDefault(console, setupFields()[line], defaults[line]);
  }
}

// Names an answer that a line of input gave longer than its field, white
// on black above the form, which then gets its window and colours back.
void showCutAnswer(Console& console, size_t line, const std::string& answer) {
  console.setWindow(1, 1, kScreenColumns, kScreenRows - 1);
  console.setTextColour(kWhite);
  console.setBackground(kBlack);
  clearRow(console, kCutAnswerRow);
  writeAt(console, 1, kCutAnswerRow,
          formatText("kessetup: line %zu cut to %zu characters: \"%s\"", line + 1, answer.size(),
                     answer.c_str()));
  console.setWindow(kFormLeft, kFormTop, kFormRight, kFormBottom);
  console.setTextColour(kBlack);
  console.setBackground(kLightGrey);
}

// Stops at an abort key, leaving the rest of the answers empty.
void readFields(Console& console, size_t first, SetupAnswers& answers) {
  for (size_t line = first; line < first + kFieldsPerScreen && !console.inputAborted(); ++line) {
    const SetupField& field = setupFields()[line];
    console.moveTo(kFieldColumn, field.windowRow);
    answers[line] = console.readLine(field.maxLength);
    if (console.lastAnswerCut()) showCutAnswer(console, line, answers[line]);
  }
}

void showCreateFailure(Console& console, const std::string& name, const std::string& reason) {
  clearRow(console, 7);
  writeAt(console, 11, 7, formatText("Error Opening %s for Output...Aborting!\a", name.c_str()));
  showFailureReason(console, reason);
}

struct BackupResult {
  bool kept = true;
  size_t generation = 0;  // of the copy that failed
  std::string reason;
};

// The configuration about to be replaced is kept beside it as the newest
// of its copies, the older ones moving one generation on, so that a slip
// in the form loses nothing. Nothing is kept where no file is there or it
// is not a regular file (a device such as /dev/null, which is written in
// place). Fails when a file is there but cannot be read, or a copy cannot
// be moved or written.
BackupResult keepBackup(const std::string& path) {
  BackupResult result;
  if (!fileExists(path)) return result;
  const Result<std::string> read = readWholeFile(path);
  if (!read.isOk()) {
    result.reason = read.status().reason();
    result.kept = read.status().is(Status::Kind::kOpenFailure) && result.reason == kNotARegularFile;
    return result;
  }
  const std::string& bytes = *read;
  result.kept = true;
  BackupFailure failure;
  if (!makeRoomForBackup(path, failure)) return {false, failure.generation, failure.reason};
  // The copy is as private as the configuration it keeps.
  Result<std::unique_ptr<OutputFile>> replaced =
      OutputFile::replace(backupName(path, 0), OutputFile::Mode::kBinary, permissionBitsOf(path));
  result.kept = replaced.isOk();
  if (!result.kept) {
    result.reason = replaced.status().reason();
    return result;
  }
  std::unique_ptr<OutputFile>& backup = *replaced;
  backup->write(bytes);
  result.kept = backup->commit();
  if (!result.kept) result.reason = backup->failureReason();
  return result;
}

}  // namespace

SetupAnswers builtInDefaults() {
  SetupAnswers defaults;
  for (size_t line = 0; line < defaults.size(); ++line)
    defaults[line] = setupFields()[line].fallback;
  return defaults;
}

SetupAnswers formDefaults(const std::string& name) {
  SetupAnswers defaults = builtInDefaults();
  const Result<Configuration> existing =
      readConfigurationFile(resolveConfiguredPath(name), kConfigurationValueLimit);
  if (!existing.isOk()) return defaults;
  for (size_t line = 0; line < defaults.size(); ++line) {
    if (!existing->line[line].empty()) defaults[line] = existing->line[line];
  }
  return defaults;
}

SetupAnswers fillSetupForm(Console& console, const SetupAnswers& defaults) {
  console.setWindow(kFormLeft, kFormTop, kFormRight, kFormBottom);
  console.setTextColour(kBlack);
  console.setBackground(kLightGrey);
  console.fillWindow();
  SetupAnswers answers;
  showLines(console, firstScreenLines(), 1);
  showDefaults(console, 0, defaults);
  readFields(console, 0, answers);
  if (console.inputAborted()) return answers;
  showLines(console, secondScreenLines(), kSecondScreenFirstRow);
  showDefaults(console, kFieldsPerScreen, defaults);
  readFields(console, kFieldsPerScreen, answers);
  return answers;
}

int writeSetupFile(Console& console, const std::string& name, SetupAnswers answers,
                   const SetupAnswers& defaults) {
  const std::string path = resolveConfiguredPath(name);
  std::string reason = configuredPathAmbiguity(name);
  std::unique_ptr<OutputFile> file;
  if (reason.empty()) {
    Result<std::unique_ptr<OutputFile>> replaced =
        OutputFile::replace(path, OutputFile::Mode::kText);
    if (replaced.isOk())
      file = std::move(*replaced);
    else
      reason = replaced.status().reason();
  }
  if (!file) {
    showCreateFailure(console, name, reason);
    return kExitFailure;
  }
  // Defaults only now that the file is open, as the answers were given.
  for (size_t line = 0; line < answers.size(); ++line) {
    if (answers[line].empty()) answers[line] = defaults[line];
    file->write(answers[line] + "\n");
  }
  const BackupResult backup = keepBackup(path);
  if (!backup.kept) {
    // The configuration is not replaced when its copy cannot be kept.
    file->abandon();
    showWriteFailure(console, backupName(name, backup.generation));
    showFailureReason(console, backup.reason);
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

const std::string_view kKessetupHelp =
    "Usage: kessetup [CONFIGURATION]\n"
    "Writes the 16-line configuration file of kestrel, kesrecnt and kesfresh\n"
    "(KESTREL.CFG in the current directory when none is named) from a form of\n"
    "16 fields; Enter on an empty field takes its default: the line of the\n"
    "file named, when it exists, otherwise the built-in one. When standard\n"
    "input is not a terminal, each answer is one line of it (none: every\n"
    "default), and one cut to its field is named on standard error. The file\n"
    "replaced is kept as CONFIGURATION.bak, older copies as .bak.1 to .bak.4.\n"
    "  kessetup --help     this text\n"
    "  kessetup --version  the version\n";

const Program kKessetupProgram{"kessetup", kKessetupHelp, runKessetup};

int runKessetup(const Arguments& arguments, Console& console) {
  showTitle(console);
  std::string name;
  if (!chooseFileName(arguments, console, name)) return kExitFailure;
  const SetupAnswers defaults = formDefaults(name);
  const SetupAnswers answers = fillSetupForm(console, defaults);
  console.setWindow(1, 1, kScreenColumns, kScreenRows - 1);
  console.setTextColour(kWhite);
  console.setBackground(kBlack);
  // Ctrl-C or Ctrl-\ in the form: nothing is written.
  if (console.inputAborted()) return kExitFailure;
  return writeSetupFile(console, name, answers, defaults);
}

}  // namespace kestrel
