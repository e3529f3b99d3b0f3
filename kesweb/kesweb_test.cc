// kesweb run on the sample board as an operator runs it: the site it
// publishes, what it refuses, what its pages say of what is missing, and
// what never reaches a page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kesweb/test_history.h"
#include "platform/directory_build.h"
#include "platform/file_lock.h"
#include "testing/child_process.h"
#include "testing/sample_board.h"
#include "testing/site_check.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::namesIn;
using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr const char* kNoHistory = "KESTREL_HISTORY=none";

// Runs in the board's directory, so KESTREL.CFG and OUTDIR can be given as relative paths, and
// kesweb's messages quote them just as given.
RunResult kesweb(const TempDir& board, const std::vector<std::string>& arguments,
                 std::vector<std::string> environment = {kNoHistory}) {
  std::vector<std::string> argv = {programPath("kesweb")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runProgram(argv, board.path(), "", environment);
}

// The sample board after one run of kestrel.
class SampleSite : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a half-made board.
  void SetUp() override {
    const auto run = testing::runSampleBoard(board_);
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  // Without a name this is the site directory itself, otherwise the path of one file in it.
  std::string site(const std::string& name = "") const {
    return board_.file(name.empty() ? "site" : "site/" + name);
  }
  std::string page(const std::string& name) const { return readFile(site(name)); }
  // Every file of the site, by name.
  std::vector<std::pair<std::string, std::string>> files() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& name : namesIn(site())) all.emplace_back(name, page(name));
    return all;
  }
  // The entries beside the site whose name marks a build.
  std::vector<std::string> builds() const {
    // Matches the infix anywhere in the name, so builds of every site in the board's directory are
    // found, not just those of "site".
    std::vector<std::string> found;
    for (const std::string& name : namesIn(board_)) {
      if (name.find(kBuildInfix) != std::string::npos) found.push_back(name);
    }
    return found;
  }
  // Replaces line n of the configuration, counted from 1: setLine(7, ...) steps over six line
  // ends. The line must exist, because a failed find gives npos, and npos + 1 wraps round to 0.
  void setLine(int n, const std::string& value) {
    std::string text = readFile(board_.file("KESTREL.CFG"));
    size_t start = 0;
    for (int line = 1; line < n; ++line) start = text.find('\n', start) + 1;
    // Stops at a carriage return as well as a newline, so the line keeps the ending it had. On a
    // last line without an ending, replace cuts the count to the rest of the text.
    const size_t end = text.find_first_of("\r\n", start);
    writeFile(board_.file("KESTREL.CFG"), text.replace(start, end - start, value));
  }

  TempDir board_;
};

TEST_F(SampleSite, EveryPageValidatesEveryLinkResolvesAndTheModesArePublic) {
  // Forty nights from 1992-12-01 end on 1993-01-09, so the history spans two months and two years
  // and gives both kinds of top list more than one page.
  testing::recordNights(board_.file("keshist.db"), 40, {"JOHN MARSHALL", "ANNA KOWALSKI"},
                        {"GAME.ZIP", "PKZ204G.EXE"});
  const auto run = kesweb(board_, {"KESTREL.CFG", "site"}, {});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "");
  const std::vector<std::string> pages = testing::sitePages(site());
  // The index, six bulletins, four period pages and the top lists of all
  // time, of two months and of two years.
  ASSERT_EQ(pages.size(), 16u);
  // Nine of the forty nights fall in January 1993, hence 9 for this file. The index's 18 calls
  // this month are the same nine nights with two callers each.
  EXPECT_NE(page("top-1993-01.html").find("<td>GAME.ZIP</td><td>9</td>"), std::string::npos);
  KESTREL_NEEDS_TOOL(testing::haveTidy(), "tidy");
  KESTREL_NEEDS_TOOL(testing::haveHtml5lib(), "python3-html5lib");
  for (const std::string& path : pages) {
    EXPECT_EQ(testing::tidyErrors(path), "") << path;
    EXPECT_EQ(testing::html5libError(path), "") << path;
  }
  EXPECT_EQ(testing::brokenLinks(site()), std::vector<std::string>{});
  // The mask can be read only by setting it, so it is put back at once. kesweb inherits it, so the
  // expected modes follow from it: a mask of 077 would give 0700 for the directory and 0600 for a
  // file.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(site().c_str(), &status), 0);
  // 07777 drops the file type bits from st_mode but keeps the set-id and sticky bits, so one of
  // those set by mistake would fail too.
  EXPECT_EQ(status.st_mode & 07777, 0755 & ~mask);
  for (const std::string& name : namesIn(site())) {
    ASSERT_EQ(::stat(site(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644 & ~mask) << name;
  }
  const std::string index = page("index.html");
  EXPECT_NE(index.find("<h1>Harbour Light BBS</h1>"), std::string::npos);
  EXPECT_NE(index.find("Last complete run: <time>"), std::string::npos);
  EXPECT_NE(index.find("Last complete run: <time>1993-01-09 04:00:00</time>"), std::string::npos);
  EXPECT_NE(index.find("<tr><th scope=\"row\">This month</th><td>18</td>"), std::string::npos);
  EXPECT_EQ(page("days.html").find("2027"), std::string::npos);
  // Every page is reached from the index: the top lists of each period too.
  for (const std::string& name : namesIn(site())) {
    // The loop also covers the style sheet and the index itself; the page head's stylesheet link
    // and Home link satisfy those two.
    EXPECT_NE(index.find("href=\"" + name + "\""), std::string::npos) << name;
  }
}

TEST_F(SampleSite, ABulletinPageDrawsTheAnsiFormAsKesviewAndThePlainFormBesideIt) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  const auto view =
      runProgram({programPath("kesview"), "--html", "bulletins/STATS.ANS"}, board_.path());
  // Cuts away what kesview prints before the screen, since the site puts its own head there. If
  // there were no screen at all, substr would throw and fail the test.
  const std::string screen = view.output.substr(view.output.find("<pre class=\"screen\">"));
  const std::string statistics = page("statistics.html");
  // The 6 is the length of "</pre>", so the comparison takes in the closing tag and a screen with
  // extra rows on the page does not match.
  EXPECT_NE(statistics.find(screen.substr(0, screen.find("</pre>") + 6)), std::string::npos);
  const auto plain = runProgram({programPath("kesview"), "bulletins/STATS.TXT"}, board_.path());
  ASSERT_EQ(plain.exitCode, 0);
  // Plain text holds no "<&>" here; the page shows it as kesview shows it.
  EXPECT_NE(statistics.find("<pre class=\"plain\">" + plain.output + "</pre>"), std::string::npos);
}

TEST_F(SampleSite, WhatIsMissingIsNamedAndTheSiteIsStillBuilt) {
  // NONE switches a form off, while a named file that is not there counts as missing. The pages
  // word the two differently, so the test sets up both.
  setLine(7, "NONE");                    // the statistics' ANSI form
  setLine(10, "bulletins/NOWHERE.TXT");  // the downloads' plain form
  setLine(12, "NONE");                   // net-mail, both forms
  setLine(13, "NONE");
  // A damaged history must cost only the history: the run still ends with 0, and the pages that
  // would use it say that it is not available.
  writeFile(board_.file("keshist.db"), "not a database at all");
  const auto run = kesweb(board_, {"KESTREL.CFG", "site"}, {});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(page("statistics.html").find("The ANSI form is switched off"), std::string::npos);
  EXPECT_NE(page("statistics.html").find("<pre class=\"plain\">"), std::string::npos);
  EXPECT_NE(page("downloads.html").find("The plain form is missing or could not be read."),
            std::string::npos);
  const std::string index = page("index.html");
  EXPECT_NE(index.find("Statistics</a> (plain form only)"), std::string::npos);
  EXPECT_NE(index.find("Downloads</a> (ANSI form only)"), std::string::npos);
  EXPECT_NE(index.find("Net-mail</a> (switched off)"), std::string::npos);
  for (const char* name : {"index.html", "days.html", "top-all.html"}) {
    EXPECT_NE(page(name).find("history is not available"), std::string::npos) << name;
  }
}

// Paths relative to the board's directory; "link" is made a symbolic link
// of another user's to a directory where the row says so.
struct Refusal {
  const char* outDir;
  // The end of the message, after the program's name and OUTDIR: "kesweb: afile: is not a
  // directory".
  const char* reason;
};

TEST_F(SampleSite, AnOutdirOfTheBoardsOwnIsRefusedBeforeAnythingIsWritten) {
  writeFile(board_.file("afile"), "x");
  std::filesystem::create_directory(board_.file("elsewhere"));
  // Giving a link to another user takes root's rights, so for anyone else the "link" row is passed
  // over below.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::symlink("elsewhere", board_.file("link").c_str()), 0);
    ASSERT_EQ(::lchown(board_.file("link").c_str(), 65534, 65534), 0);
  }
  // The order of checks in chooseSitePlace decides the reason. kestally.dat exists as a file, so
  // it fails as no directory before the board's files are compared. kestrel.chk and keshist.db do
  // not exist yet, so only the list of the board's files catches them.
  const Refusal refusals[] = {
      {"afile", "is not a directory"},
      {".", "is the board's directory or holds it"},
      {"..", "is the board's directory or holds it"},
      {"bulletins", "is or holds a file of the board's own"},
      {"kestally.dat", "is not a directory"},
      {"kestrel.chk", "is or holds a file of the board's own"},
      {"keshist.db", "is or holds a file of the board's own"},
      {"link", "is a symbolic link of another user"},
  };
  // Taken after the test's own files are made, so any difference later, such as a build, a lock
  // file or a new history, comes from a refused run.
  const std::vector<std::string> before = namesIn(board_);
  const std::string bulletins = readFile(board_.file("bulletins/STATS.ANS"));
  for (const Refusal& refusal : refusals) {
    if (std::string(refusal.outDir) == "link" && !root) continue;
    const auto run = kesweb(board_, {"KESTREL.CFG", refusal.outDir}, {});
    EXPECT_EQ(run.exitCode, 1) << refusal.outDir;
    EXPECT_EQ(run.output, std::string("kesweb: ") + refusal.outDir + ": " + refusal.reason + "\n");
    EXPECT_EQ(namesIn(board_), before) << refusal.outDir;
  }
  // The listing compares names only, so the contents of a file in the refused directory are
  // compared as well.
  EXPECT_EQ(readFile(board_.file("bulletins/STATS.ANS")), bulletins);
  // Nothing was written through the link into the directory it names.
  EXPECT_EQ(namesIn(board_.file("elsewhere")), std::vector<std::string>{});
}

TEST_F(SampleSite, ASiteThatCannotBeWrittenLeavesTheOldOneServed) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  const std::string index = page("index.html");
  // With a new name a new index would differ, so an unchanged index proves that the old site is
  // still the one in place.
  setLine(1, "Another Name BBS");
  // A write that takes a file past 4096 bytes fails, so the run breaks down in the middle of the
  // build rather than before it. It must report that, remove its build and leave the site alone.
  const auto full = testing::runChild({.argv = {programPath("kesweb"), "KESTREL.CFG", "site"},
                                       .directory = board_.path(),
                                       .environment = {kNoHistory},
                                       .fileSizeLimit = 4096});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.output.find("kesweb: cannot write the site site: File too large"),
            std::string::npos)
      << full.output;
  EXPECT_EQ(page("index.html"), index);
  EXPECT_EQ(builds(), std::vector<std::string>{});
  const auto noConfiguration = kesweb(board_, {"MISSING.CFG", "site"});
  EXPECT_EQ(noConfiguration.exitCode, 1);
  EXPECT_EQ(noConfiguration.output,
            "kesweb: cannot read the configuration file MISSING.CFG: No such file or directory\n");
  EXPECT_EQ(page("index.html"), index);
  // OUTDIR itself may be new, but the directory that holds it must exist: kesweb makes no parents.
  const auto nowhere = kesweb(board_, {"KESTREL.CFG", "missing/site"});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_EQ(nowhere.output,
            "kesweb: cannot write the site missing/site: No such file or directory\n");
}

TEST_F(SampleSite, HostileTextIsEscapedOnEveryPage) {
  // Markup, both kinds of character that need escaping in text and attributes, a byte above 0x7f,
  // and two control characters, the second starting a terminal sequence.
  const std::string hostile = "<script>alert(\"x\")</script> & \x8e\x01\x1b[2J";
  setLine(1, hostile);
  std::string log = readFile(board_.file("CALLERS.LOG"));
  // In the replacement text of regex_replace only the dollar sign is special, so the ampersand in
  // the hostile text goes into the log as it stands.
  log = std::regex_replace(log, std::regex("SYSOP called"), hostile + " called");
  log = std::regex_replace(log, std::regex("FOR SYSOP ONLY"), "FOR " + hostile);
  writeFile(board_.file("CALLERS.LOG"), log);
  // Files kept from the run in SetUp would carry over what it read, so they go before kestrel runs
  // again on the changed log.
  std::filesystem::remove(board_.file("kestally.dat"));
  std::filesystem::remove(board_.file("kestrel.dat"));
  std::filesystem::remove(board_.file("kestrel.pos"));
  ASSERT_EQ(runProgram({programPath("kestrel"), "KESTREL.CFG", "S"}, board_.path()).exitCode, 0);
  testing::recordNights(board_.file("keshist.db"), 3, {hostile}, {hostile});
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}, {}).exitCode, 0);
  // The byte 0x8e is A with diaeresis in the board's code page and becomes the two UTF-8 bytes c3
  // 84. The control bytes 01 and 1b each become a space, which is why two spaces stand before
  // "[2J" in the checks below.
  const std::string escaped = "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; \xc3\x84";
  EXPECT_NE(page("index.html").find("<h1>" + escaped + "  [2J</h1>"), std::string::npos);
  EXPECT_NE(page("uploads.html").find("&lt;script&gt;"), std::string::npos);
  // All three nights lie in December 1992, so the lists of the month, the year and all time show
  // the same count of 3.
  for (const char* name : {"top-all.html", "top-1992-12.html", "top-1992.html"}) {
    EXPECT_NE(page(name).find("<td>" + escaped + "  [2J</td><td>3</td>"), std::string::npos)
        << page(name);
  }
  for (const auto& [name, text] : files()) {
    EXPECT_EQ(text.find("<script"), std::string::npos) << name;
    EXPECT_EQ(text.find("\"x\""), std::string::npos) << name;
    // Newline is the only control character allowed. The cast matters where char is signed: UTF-8
    // bytes would be negative there and fail the comparison. The assertion stops at the first bad
    // byte instead of reporting each one.
    for (char c : text) {
      ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << name;
    }
    if (name.ends_with(".html")) {
      EXPECT_EQ(testing::html5libError(site(name)), "") << name;
    }
  }
}

TEST_F(SampleSite, NoPhoneNumberPathOrWithNoCallerNamesCallerNameReachesAPage) {
  testing::recordNights(board_.file("keshist.db"), 3, {"DAVE TURNER", "SYSOP"}, {"GAME.ZIP"});
  const auto run = kesweb(board_, {"--no-caller-names", "KESTREL.CFG", "site"}, {});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // These are the bulletins marked namesCallers in kSiteBulletins; their pages are not written at
  // all.
  for (const char* left : {"uploads.html", "new-users.html", "last-callers.html"}) {
    EXPECT_FALSE(std::filesystem::exists(site(left))) << left;
  }
  EXPECT_NE(page("index.html").find("Last ten callers: not published"), std::string::npos);
  // File names are still published without the callers: two callers on three nights make six
  // downloads.
  EXPECT_NE(page("top-all.html").find("<td>GAME.ZIP</td><td>6</td>"), std::string::npos);
  // The phone numbers come from the board's own file, so the test looks for the ones that this
  // board really holds.
  const std::string callers = readFile(board_.file("kesrecnt.log"));
  std::vector<std::string> secrets = {board_.path(), "kestally",    "kestrel.dat", "keshist",
                                      "bulletins/",  "CALLERS.LOG", "SFUSERS"};
  const std::regex phone("\\d{3}-555-\\d{4}");
  // The iterator points into callers and phone without copying them, so both must be named
  // variables that outlive the loop.
  for (std::sregex_iterator at(callers.begin(), callers.end(), phone), end; at != end; ++at) {
    secrets.push_back(at->str());
  }
  // Every name of the last callers bulletin: the first column of its rows.
  for (const char* name : {"DAVE TURNER", "ANNA KOWALSKI", "JOHN MARSHALL", "SYSOP"}) {
    secrets.emplace_back(name);
  }
  // Seven fixed strings and four names make 11, so more than 15 means that at least five phone
  // numbers were found. Without this, a pattern that matched nothing would let the test pass.
  ASSERT_GT(secrets.size(), 15u);
  for (const auto& [name, text] : files()) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(text.find(secret), std::string::npos) << name << " shows " << secret;
    }
  }
}

TEST_F(SampleSite, ARebuildReplacesTheSiteWholeAndLeavesNoBuildBehind) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  // No run writes this page, so it goes only if the directory is replaced as a whole and not
  // filled over.
  writeFile(site("old-only.html"), "from the old site");
  // A build that a run killed outright left, and one of another site's.
  std::filesystem::create_directory(board_.file(".site.kes-build-Ab12Cd"));
  writeFile(board_.file(".site.kes-build-Ab12Cd/index.html"), "half");
  std::filesystem::create_directory(board_.file(".other.kes-build-Ab12Cd"));
  setLine(1, "Renamed BBS");
  // The history of KESTREL_HISTORY's file, here one in another directory.
  std::filesystem::create_directory(board_.file("elsewhere"));
  testing::recordNights(board_.file("elsewhere/old.db"), 2, {"ANNA KOWALSKI"}, {"GAME.ZIP"});
  // The trailing slash is deliberate: the build must still go beside the site, and the leftover of
  // "site" must still be recognised as its own.
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site/"},
                   {"KESTREL_HISTORY=" + board_.file("elsewhere/old.db")})
                .exitCode,
            0);
  // Two nights from 1992-12-01 end on 1992-12-02. That date can come only from the file named in
  // the environment, as the board has no history of its own here.
  EXPECT_NE(page("index.html").find("Last complete run: <time>1992-12-02 04:00:00</time>"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(site("old-only.html")));
  EXPECT_NE(page("index.html").find("<h1>Renamed BBS</h1>"), std::string::npos);
  // Only builds made for this OUTDIR's name are removed; one with another site's name could belong
  // to a run still at work.
  EXPECT_EQ(builds(), std::vector<std::string>{".other.kes-build-Ab12Cd"});
}

TEST_F(SampleSite, ASignalDuringTheBuildLeavesTheOldSiteAndAKilledBuildGoesNextRun) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  const std::string index = page("index.html");
  // A bulletin of 15 MiB of glyphs keeps the build going long enough.
  writeFile(board_.file("bulletins/STATS.ANS"), std::string(15 << 20, '\xdb'));
  // Each turn must start with no build in the directory, as a leftover would end the wait below
  // before the new run had made its own.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    testing::Child child({.argv = {programPath("kesweb"), "KESTREL.CFG", "site"},
                          .directory = board_.path(),
                          .environment = {kNoHistory}});
    while (builds().empty()) ::usleep(1000);
    // Sent once the build directory has been seen, so there is something for the run to clean up.
    child.signalAlone(signal);
    const auto result = child.wait();
    // The run must end by the signal itself after cleaning up, not with an exit code, so that
    // whoever started it can tell that it was interrupted.
    EXPECT_EQ(result.signal, signal) << result.output;
    EXPECT_EQ(builds(), std::vector<std::string>{}) << signal;
    EXPECT_EQ(page("index.html"), index);
  }
  // A kill that no handler sees leaves the build; the next run removes it.
  testing::Child killed({.argv = {programPath("kesweb"), "KESTREL.CFG", "site"},
                         .directory = board_.path(),
                         .environment = {kNoHistory}});
  while (builds().empty()) ::usleep(1000);
  killed.kill();
  EXPECT_EQ(killed.wait().signal, SIGKILL);
  // Exactly one, since the three interrupted runs removed theirs.
  ASSERT_EQ(builds().size(), 1u);
  EXPECT_EQ(page("index.html"), index);
  // A short bulletin again, so the last run does not have to draw the 15 MiB.
  writeFile(board_.file("bulletins/STATS.ANS"), "statistics");
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  EXPECT_EQ(builds(), std::vector<std::string>{});
}

// Two runs on one OUTDIR: the second waits for the first's lock a short
// while, touching nothing meanwhile; held past that, it leaves the site as
// it is and names the holder. The lock file lies beside the site, never
// in it.
TEST_F(SampleSite, ASecondRunOnOneSiteWaitsForTheFirstOrRefusesNamingIt) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  const std::string index = page("index.html");
  setLine(1, "Renamed BBS");
  // The lock's name is made from OUTDIR's: "site" is guarded by ".site.lock" in the same
  // directory.
  const std::string lockPath = board_.file(".site.lock");
  // A marker file by which the holding process tells the test that it has the lock, as the two
  // share no memory.
  const std::string taken = board_.file("taken");
  const auto holdLock = [&](int milliseconds) {
    // The body captures by copy because it runs after holdLock has returned, when its parameter
    // milliseconds is gone.
    return testing::ChildOptions{.body = [=] {
      const auto lock = FileLock::acquire(lockPath);
      // Written after acquire returns, so the test does not start kesweb too early. The lock
      // object stays alive through the sleep and lets go when the body ends.
      writeFile(taken, "");
      ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
      // A holder that never got the lock ends with 1, which the check of its exit code further
      // down would show.
      return lock != nullptr ? 0 : 1;
    }};
  };
  const auto waitTaken = [&] {
    while (!std::filesystem::exists(taken)) ::usleep(1000);
    // Removed so that the second holder's marker can be told from the first's.
    std::filesystem::remove(taken);
  };
  {
    // Eight seconds is meant to outlast kesweb's patience, so this run is refused.
    testing::Child holder(holdLock(8000));
    waitTaken();
    const auto refused = kesweb(board_, {"KESTREL.CFG", "site"});
    EXPECT_EQ(refused.exitCode, 1);
    // The kernel's own name for the process, which is cut to 15 characters and so may differ from
    // the program's file name. The file ends in a newline, which is dropped.
    std::string name = readFile("/proc/" + std::to_string(holder.pid()) + "/comm");
    name.pop_back();
    EXPECT_EQ(refused.output, "kesweb: another kesweb run is building the site site\nProcess " +
                                  std::to_string(holder.pid()) + " (" + name +
                                  ") holds .site.lock\n");
    EXPECT_EQ(page("index.html"), index);
    // Killed to avoid sitting out the eight seconds; the next holder needs the lock free.
    holder.kill();
    holder.wait();
  }
  // This time the lock is let go within kesweb's wait. The look at 300 ms falls inside the 700 ms,
  // while the second run is still waiting.
  testing::Child holder(holdLock(700));
  waitTaken();
  testing::Child second({.argv = {programPath("kesweb"), "KESTREL.CFG", "site"},
                         .directory = board_.path(),
                         .environment = {kNoHistory}});
  ::usleep(300 * 1000);
  EXPECT_EQ(builds(), std::vector<std::string>{}) << "a waiting run makes no build";
  EXPECT_EQ(page("index.html"), index);
  EXPECT_EQ(holder.wait().exitCode, 0);
  const auto waited = second.wait();
  EXPECT_EQ(waited.exitCode, 0) << waited.output;
  EXPECT_NE(page("index.html").find("<h1>Renamed BBS</h1>"), std::string::npos);
  // The lock file stays after the run; only the lock on it is released.
  EXPECT_TRUE(std::filesystem::exists(lockPath));
  EXPECT_FALSE(std::filesystem::exists(site(".site.lock")));
}

// A reader that fetches pages while the site is rebuilt again and again
// finds each page, whole, at every moment: the old one or the new one.
TEST_F(SampleSite, AReaderDuringRebuildsOnlyEverSeesWholePages) {
  ASSERT_EQ(kesweb(board_, {"KESTREL.CFG", "site"}).exitCode, 0);
  // Listed once, as the rebuilds change only the board's name and so every build has the same
  // files.
  const std::vector<std::string> names = namesIn(site());
  std::atomic<bool> building{true};
  std::atomic<int> reads{0};
  // Needs no lock: only the reader adds to it, and the test looks at it after join.
  std::vector<std::string> faults;
  std::thread reader([&] {
    while (building) {
      for (const std::string& name : names) {
        const std::string text = readFile(site(name));
        // A page is whole when it begins as writePageHead begins it and ends as writePageTail ends
        // it; the style sheet is judged by its last rule's closing brace.
        const bool whole = name.ends_with(".css")
                               ? text.ends_with("}\n")
                               : text.starts_with("<!DOCTYPE html>") && text.ends_with("</html>\n");
        // Keeps five faults at most, so a broken run gives a readable report.
        if (!whole && faults.size() < 5) faults.push_back(name + ": " + text.substr(0, 40));
        ++reads;
      }
    }
  });
  for (int build = 0; build < 25; ++build) {
    setLine(1, "Board of build " + std::to_string(build));
    const auto run = kesweb(board_, {"KESTREL.CFG", "site"});
    // Not an assertion that returns: leaving the test here would destroy a thread still running,
    // and that ends the whole test program.
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
  building = false;
  reader.join();
  EXPECT_EQ(faults, std::vector<std::string>{});
  // On average more than one pass over all files for each build, which shows that the reader was
  // really at work during the rebuilds.
  EXPECT_GT(reads.load(), 25 * static_cast<int>(names.size()));
  // Builds count from 0, so the last of the 25 is 24.
  EXPECT_NE(page("index.html").find("Board of build 24"), std::string::npos);
  EXPECT_EQ(builds(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrel
