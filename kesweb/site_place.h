// Where the site may go. The directory given as OUTDIR is replaced whole
// by every run, so it must not be, nor hold, anything of the board's own.
#ifndef KESTREL_KESWEB_SITE_PLACE_H_
#define KESTREL_KESWEB_SITE_PLACE_H_

#include <string>
#include <vector>

namespace kestrel {

struct SitePlace {
  // The directory that the site replaces: OUTDIR, or the directory that
  // a symbolic link of the user's own names. Empty when refused.
  std::string path;
  // Why OUTDIR is refused, for "kesweb: OUTDIR: REASON".
  std::string refusal;
};

// Refused, before anything is written: an OUTDIR that is not a
// directory (a file, a FIFO ...), a symbolic link of another user's or
// one that names no directory, the board's directory (the current one)
// or a directory that holds it, and one that is or holds any of the
// board's files (kept: the files the programs keep between runs, the
// configuration, every file it names, the history).
SitePlace chooseSitePlace(const std::string& outDir, const std::vector<std::string>& boardFiles);

}  // namespace kestrel

#endif
