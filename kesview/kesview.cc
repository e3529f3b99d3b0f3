/*
 * Checks the command line, reads the whole file, then draws it as a web page, coloured terminal
 * text or plain text, written out as it is made. Failures travel back as a ViewResult to
 * runKesview, which alone writes messages to the failure stream and returns the exit code. Running
 * out of memory is turned into such a result too.
 */
#include "kesview/kesview.h"

#include <new>
#include <string>

#include "board/program_info.h"
#include "platform/bulletin_file.h"
#include "platform/exit_codes.h"
#include "render/bulletin_interpreter.h"
#include "render/html_page.h"
#include "render/row_sink.h"
#include "render/screen_text.h"
#include "text/path_parts.h"

namespace kestrel {
namespace {

constexpr const char* kUsage = "usage: kesview [--html] FILE\n";

struct ViewResult {
  int exitCode = 0;
  std::string errors;  // for standard error: usage and failure messages
};

ViewResult failure(std::string message) { return ViewResult{kExitFailure, std::move(message)}; }

// A wrong command line: the usage, what is missing, and where help is.
ViewResult usageFailure(bool fileMissing) {
  std::string message = kUsage;
  if (fileMissing) message += "kesview: no bulletin file named\n";
  return failure(message + tryHelpText("kesview") + "\n");
}

// reason is used only in the default case; the other two outcomes need no system text. The 16 MiB
// is plain text here and must be kept in step with the limit that yields kTooLarge.
std::string readFailure(BulletinFileRead read, const std::string& path, const std::string& reason) {
  switch (read) {
    case BulletinFileRead::kNotRegular:
      return "kesview: the bulletin file " + path + " is not a regular file\n";
    case BulletinFileRead::kTooLarge:
      return "kesview: the bulletin file " + path + " is larger than 16 MiB\n";
    default:
      return "kesview: cannot read the bulletin file " + path + "\n" + "kesview: \"" + path +
             "\": " + reason + "\n";
  }
}

void show(const std::string& bytes, bool html, bool onTerminal, const std::string& path,
          const TextOut& out) {
  // Tested before onTerminal, so a page comes out the same on a terminal.
  if (html) {
    // The page goes on the board's public web site: its title names the
    // bulletin, not the directory it lies in on the host.
    HtmlPage page(out, baseNameOf(path));
    layBulletin(bytes, page);
    page.finish();
  } else if (onTerminal) {
    TerminalScreenText text(out);
    layBulletin(bytes, text);
  } else {
    PlainScreenText text(out);
    layBulletin(bytes, text);
  }
}

ViewResult view(const Arguments& arguments, bool onTerminal, const TextOut& out) {
  // Only the first argument can be --html: "B.CLR --html" counts as two file names and gets the
  // usage.
  const bool html = !arguments.empty() && arguments.front() == "--html";
  // "--html" alone has 1 argument where 2 are needed, so the missing file is mentioned; "a b" has
  // 2 where 1 is needed and gets the usage without that line.
  if (arguments.size() != (html ? 2u : 1u))
    return usageFailure(arguments.size() < (html ? 2u : 1u));
  const std::string& path = arguments.back();
  // A lone "-" passes as a file name, and so does a name with a leading dash after --html.
  if (!html && path.size() > 1 && path.front() == '-') return usageFailure(false);
  std::string bytes, reason;
  // Reading is finished before show() writes anything, so a refused file leaves standard output
  // empty.
  const BulletinFileRead read = readBulletinFile(path, bytes, &reason);
  if (read != BulletinFileRead::kRead) return failure(readFailure(read, path, reason));
  show(bytes, html, onTerminal, path, out);
  return ViewResult{kExitSuccess, ""};
}

ViewResult viewUnlessMemoryRunsOut(const Arguments& arguments, Console& console) {
  const TextOut out = [&](std::string_view text) {
    console.writeStream(text, PlainStream::kOutput);
  };
  try {
    return view(arguments, console.outputIsTerminal(), out);
  } catch (const std::bad_alloc&) {
    // Leaving view() has already released the file's bytes when this message is built. Text
    // written before the failure stays written.
    return failure("kesview: out of memory\n");
  }
}

}  // namespace

const std::string_view kKesviewHelp =
    "Usage: kesview [--html] FILE\n"
    "Shows a bulletin as the board's callers see it: on a terminal, the\n"
    "80-column screen in colour (UTF-8); off one, its text alone; with --html,\n"
    "one standalone web page on standard output. A file that cannot be read\n"
    "is named on standard error with the system's reason.\n"
    "  kesview --help     this text\n"
    "  kesview --version  the version\n";

const Program kKesviewProgram{.name = "kesview",
                              .help = kKesviewHelp,
                              .run = runKesview,
                              .console = ConsoleUse::kStreams,
                              .options = {"--html"}};

int runKesview(const Arguments& arguments, Console& console) {
  const ViewResult result = viewUnlessMemoryRunsOut(arguments, console);
  if (!result.errors.empty()) console.writeStream(result.errors, PlainStream::kFailures);
  return result.exitCode;
}

}  // namespace kestrel
