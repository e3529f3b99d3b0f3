#include "kesview/kesview.h"

#include "common/exit_codes.h"
#include "common/files.h"
#include "kesview/bulletin_interpreter.h"
#include "kesview/html_page.h"
#include "kesview/screen_text.h"

namespace kestrel {
namespace {

constexpr const char* kUsage = "usage: kesview [--html] FILE\n";

ViewResult failure(std::string message) { return ViewResult{kExitFailure, "", std::move(message)}; }

// The page goes on the board's public web site: its title names the
// bulletin, not the directory it lies in on the host.
std::string fileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ViewResult runKesview(const std::vector<std::string>& arguments, bool onTerminal) {
  const bool html = !arguments.empty() && arguments.front() == "--html";
  if (arguments.size() != (html ? 2u : 1u)) return failure(kUsage);
  const std::string& path = arguments.back();
  if (!html && path.size() > 1 && path.front() == '-') return failure(kUsage);
  std::string bytes;
  if (readWholeFile(path, bytes) != ReadOutcome::kRead) {
    return failure("kesview: cannot read the bulletin file " + path + "\n");
  }
  const BulletinScreen screen = layBulletin(bytes);
  if (html) return ViewResult{kExitSuccess, htmlPage(screen, fileName(path)), ""};
  return ViewResult{kExitSuccess, onTerminal ? terminalScreenText(screen) : plainScreenText(screen),
                    ""};
}

}  // namespace kestrel
