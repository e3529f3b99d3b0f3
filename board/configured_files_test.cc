#include "board/configured_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/screen_model.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::InScratchDirectory;
using testing::readFile;
using testing::writeFile;

// Stands for the path given on the command line. SetUp writes a file of this name, so an output
// set to it meets a file that exists.
constexpr const char* kConfigurationFile = "KESTREL.CFG";

// A board whose inputs exist and whose outputs do not yet.
class Collisions : public InScratchDirectory {
 protected:
  // The base class goes first: out/ and the files below are relative names and must land in the
  // scratch directory.
  void SetUp() override {
    InScratchDirectory::SetUp();
    std::filesystem::create_directory("out");
    config_.value(ConfigLine::kBbsName) = "My BBS";
    config_.value(ConfigLine::kCallerLog) = "CALLERS.LOG";
    config_.value(ConfigLine::kNetMailLog) = "CNACT.LOG";
    config_.value(ConfigLine::kUserFile) = "SFUSERS.DAT";
    for (int n = 3; n <= 16; ++n) {
      const auto line = static_cast<ConfigLine>(n);
      if (config_.value(line).empty()) config_.value(line) = "out/B" + std::to_string(n) + ".BBS";
    }
    // Each file gets its own text, so that a test can tell an untouched file from one that was
    // emptied or replaced.
    writeFile(kConfigurationFile, "configuration");
    writeFile("CALLERS.LOG", "callers");
    writeFile("CNACT.LOG", "net-mail");
    writeFile("SFUSERS.DAT", "users");
  }

  // Reduces a collision to a number: nullopt for none, the other line's number, or 0 when no line
  // is involved. The 0 covers both the configuration file and a kept file, so the tests of kept
  // files call collisionOf themselves.
  std::optional<int> otherLineOf(ConfigLine output) const {
    const auto collision = collisionOf(config_, kConfigurationFile, output);
    if (!collision) return std::nullopt;
    return collision->other ? lineNumber(*collision->other) : 0;
  }

  Configuration config_;
};

constexpr ConfigLine kOutputs[] = {
    ConfigLine::kUploadsAnsi,   ConfigLine::kUploadsPlain,    ConfigLine::kNewUsersAnsi,
    ConfigLine::kNewUsersPlain, ConfigLine::kStatisticsAnsi,  ConfigLine::kStatisticsPlain,
    ConfigLine::kDownloadsAnsi, ConfigLine::kDownloadsPlain,  ConfigLine::kNetMailAnsi,
    ConfigLine::kNetMailPlain,  ConfigLine::kLastCallersAnsi, ConfigLine::kLastCallersPlain,
};

TEST_F(Collisions, EveryOutputSetToAnInputOrAnotherOutputIsFound) {
  // The untouched configuration must be free of collisions, or the ones found below could not be
  // put down to the line just changed.
  EXPECT_TRUE(findCollisions(config_, kConfigurationFile).empty());
  const struct {
    std::string name;
    int line;  // what it collides with; 0 for the configuration file
  } inputs[] = {
      {kConfigurationFile, 0}, {"CALLERS.LOG", 2}, {"CNACT.LOG", 11}, {"SFUSERS.DAT", 14}};
  for (const ConfigLine output : kOutputs) {
    const std::string kept = config_.value(output);
    for (const auto& input : inputs) {
      config_.value(output) = input.name;
      EXPECT_EQ(otherLineOf(output), input.line) << lineNumber(output) << " as " << input.name;
    }
    // Another output's name: the first other line in order.
    const ConfigLine other =
        output == ConfigLine::kUploadsAnsi ? ConfigLine::kUploadsPlain : ConfigLine::kUploadsAnsi;
    config_.value(output) = config_.value(other);
    EXPECT_EQ(otherLineOf(output), lineNumber(other)) << lineNumber(output);
    config_.value(output) = kept;
  }
}

TEST_F(Collisions, SpellingsAndLinksOfOneFileAreTheSameFile) {
  std::filesystem::create_symlink("CALLERS.LOG", "link.log");
  // A hard link shares no part of its path with the original and is not a link that can be
  // followed, so only the identity of the file on disk shows that the two are one.
  std::filesystem::create_hard_link("SFUSERS.DAT", "out/users.hard");
  const struct {
    std::string uploads;  // line 3
    std::string plain;    // line 4
    std::optional<int> expected;
  } cases[] = {
      {"./CALLERS.LOG", "out/B4.BBS", 2},
      {"out/../CALLERS.LOG", "out/B4.BBS", 2},
      {"link.log", "out/B4.BBS", 2},
      {"out/users.hard", "out/B4.BBS", 14},
      {std::filesystem::current_path().string() + "/CNACT.LOG", "out/B4.BBS", 11},
      {"out/new.bbs", "./out/new.bbs", 4},  // neither exists yet
      {"out/new.bbs", "out/NEW.BBS", std::nullopt},
      {"NONE", "NONE", std::nullopt},
      {"none", "none", std::nullopt},  // kestrel's lines take "none" as NONE
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    config_.value(ConfigLine::kUploadsAnsi) = c.uploads;
    config_.value(ConfigLine::kUploadsPlain) = c.plain;
    EXPECT_EQ(otherLineOf(ConfigLine::kUploadsAnsi), c.expected) << c.uploads << " / " << c.plain;
  }
  // Lines 15 and 16 are read by kesrecnt, for which "none" is a name.
  config_.value(ConfigLine::kLastCallersAnsi) = "none";
  config_.value(ConfigLine::kLastCallersPlain) = "none";
  EXPECT_EQ(otherLineOf(ConfigLine::kLastCallersAnsi), 16);
}

// The files kept in the current directory are found by their names there,
// whether they exist now or are made only during a run, and before any
// line that names the same file.
TEST_F(Collisions, EveryOutputSetToAKeptFileIsFound) {
  // Three of the nine kept files exist. The other six must be recognised by name alone, with
  // nothing on disk.
  writeFile("kestally.dat", "tally");
  writeFile("kestrel.dat", "marker");
  writeFile("kesrecnt.log", "log");
  const struct {
    const char* name;
    const char* text;
  } kept[] = {
      {"kestally.dat", "Same file as the download tally kestally.dat"},
      {"kestally.new", "Same file as the working copy of the tally kestally.new"},
      {"kestrel.dat", "Same file as the resume marker kestrel.dat"},
      {"kestrel.pos", "Same file as the resume position kestrel.pos"},
      {"kestrel.new", "Same file as the waiting resume marker kestrel.new"},
      {"kestrel.pos.new", "Same file as the waiting resume position kestrel.pos.new"},
      {"kestrel.chk", "Same file as the tally fingerprint kestrel.chk"},
      {"kestrel.lck", "Same file as the run lock kestrel.lck"},
      {"kesrecnt.log", "Same file as the last callers log kesrecnt.log"},
  };
  for (const ConfigLine output : kOutputs) {
    const std::string keptValue = config_.value(output);
    for (const auto& k : kept) {
      config_.value(output) = k.name;
      const auto collision = collisionOf(config_, kConfigurationFile, output);
      // ASSERT ends the test here, because the next line dereferences the optional.
      ASSERT_TRUE(collision) << lineNumber(output) << " as " << k.name;
      EXPECT_EQ(collisionText(*collision), k.text) << lineNumber(output);
    }
    config_.value(output) = keptValue;
  }
  // With every output restored, the kept files that exist are no collision in themselves; an
  // output has to name one.
  EXPECT_TRUE(findCollisions(config_, kConfigurationFile).empty());
}

TEST_F(Collisions, SpellingsOfAKeptFileAreThatFileAndOtherNamesAreNot) {
  writeFile("kestally.dat", "tally");
  // A relative link target is read from the directory that holds the link, so ../ leads from out/
  // back to the scratch directory.
  std::filesystem::create_symlink("../kestally.dat", "out/tally.link");
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string path;
    const char* collidesWith;  // null for none
  } cases[] = {
      {"./kestally.dat", "kestally.dat"},
      {"out/../kestally.dat", "kestally.dat"},
      {"out/tally.link", "kestally.dat"},
      {here + "/kestrel.pos", "kestrel.pos"},         // does not exist
      {"out/../kestrel.pos.new", "kestrel.pos.new"},  // does not exist
      {"out/kestally.dat", nullptr},
      {"kestally.dat.bak", nullptr},
      {"KESTALLY.DAT", nullptr},
      {"kestrel", nullptr},
  };
  for (const auto& c : cases) {
    config_.value(ConfigLine::kNetMailPlain) = c.path;
    const auto collision = collisionOf(config_, kConfigurationFile, ConfigLine::kNetMailPlain);
    if (c.collidesWith == nullptr) {
      // The streamed message is evaluated only when the expectation fails, and then the optional
      // holds a value to dereference.
      EXPECT_FALSE(collision) << c.path << ": " << collisionText(*collision);
      continue;
    }
    ASSERT_TRUE(collision) << c.path;
    // A null stateFile would mean that the output was matched with a configuration line or the
    // configuration file instead.
    ASSERT_NE(collision->stateFile, nullptr) << c.path;
    EXPECT_STREQ(collision->stateFile->name, c.collidesWith) << c.path;
  }
  // Two lines that name one kept file both name the kept file.
  config_.value(ConfigLine::kUploadsAnsi) = "kestally.dat";
  config_.value(ConfigLine::kUploadsPlain) = "./kestally.dat";
  config_.value(ConfigLine::kNetMailPlain) = "out/B13.BBS";
  const auto found = findCollisions(config_, kConfigurationFile);
  ASSERT_EQ(found.size(), 2u);
  for (const Collision& collision : found)
    EXPECT_EQ(collisionText(collision), "Same file as the download tally kestally.dat");
}

TEST_F(Collisions, TheListNamesEachCollidingOutputOnce) {
  config_.value(ConfigLine::kStatisticsPlain) = "CALLERS.LOG";
  config_.value(ConfigLine::kNetMailAnsi) = "out/B13.BBS";
  const auto found = findCollisions(config_, kConfigurationFile);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].output, ConfigLine::kStatisticsPlain);
  EXPECT_EQ(collisionText(found[0]), "Same file as configuration line 2");
  EXPECT_EQ(found[1].output, ConfigLine::kNetMailAnsi);
  EXPECT_EQ(collisionText(found[1]), "Same file as configuration line 13");
  EXPECT_EQ(found[2].output, ConfigLine::kNetMailPlain);
  // Having neither another line nor a kept file is itself a meaning: the collision is with the
  // configuration file.
  EXPECT_EQ(collisionText(Collision{ConfigLine::kUploadsAnsi, std::nullopt}),
            "Same file as the configuration file");
}

TEST_F(Collisions, ACollidingOutputIsNotOpenedAndDestroysNothing) {
  config_.value(ConfigLine::kDownloadsAnsi) = "CALLERS.LOG";
  const Status status =
      replaceConfiguredOutput(config_, kConfigurationFile, ConfigLine::kDownloadsAnsi).status();
  EXPECT_EQ(status.kind(), Status::Kind::kCollision);
  EXPECT_EQ(status.path(), "CALLERS.LOG");
  EXPECT_EQ(status.direction(), Direction::kOutput);
  EXPECT_EQ(status.reason(), "Same file as configuration line 2");
  // The old text shows that the check came before the open, since replacing the file would have
  // lost it.
  EXPECT_EQ(readFile("CALLERS.LOG"), "callers");
  // A working file left behind by the refused output would raise the count to six.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            5);  // the configuration, the three inputs and out/: nothing new
}

TEST_F(Collisions, AnOutputThatCanBeOpenedSaysWhyWhenItCannot) {
  const auto file = replaceConfiguredOutput(config_, kConfigurationFile, ConfigLine::kUploadsAnsi);
  ASSERT_TRUE(file.isOk());
  ASSERT_NE(*file, nullptr);
  // No other line names this file, so the collision check lets it through and the open itself
  // fails, as nodir does not exist. The reason is then the system's own text.
  config_.value(ConfigLine::kUploadsPlain) = "nodir/B4.BBS";
  const auto failed =
      replaceConfiguredOutput(config_, kConfigurationFile, ConfigLine::kUploadsPlain);
  EXPECT_EQ(failed.status().reason(), systemErrorText(ENOENT));
  EXPECT_FALSE(failed.isOk());
}

// NONE opens nothing and leaves no file behind; any other spelling names
// a file. What was written reaches the file only when it is finished.
TEST_F(Collisions, ABulletinSwitchedOffOpensNothingAndAnotherIsFinishedWhole) {
  config_.value(ConfigLine::kUploadsAnsi) = "NONE";
  const auto off = openConfiguredBulletin(config_, kConfigurationFile, ConfigLine::kUploadsAnsi);
  ASSERT_TRUE(off.isOk());
  EXPECT_EQ(*off, nullptr);
  EXPECT_FALSE(std::filesystem::exists("NONE"));
  // The directory in front makes this a file name, although a bare none on this line would switch
  // the bulletin off.
  config_.value(ConfigLine::kUploadsPlain) = "out/none";
  auto opened = openConfiguredBulletin(config_, kConfigurationFile, ConfigLine::kUploadsPlain);
  ASSERT_TRUE(opened.isOk());
  // The reference leaves ownership with opened, which has to live as long as the file is used.
  std::unique_ptr<OutputFile>& file = *opened;
  ASSERT_NE(file, nullptr);
  file->write("line\n");
  // The text is written but not yet committed, so nothing stands under the final name until
  // finishOutput closes the file.
  EXPECT_EQ(readFile("out/none"), "<missing>");
  ScreenConsole console;
  EXPECT_TRUE(finishOutput(console, *file, "out/none"));
  // The single \n written above reaches the disk as \r\n, because the output is opened as a text
  // file.
  EXPECT_EQ(readFile("out/none"), "line\r\n");
  // finishOutput reports a failure on the console; this row staying blank goes with the true it
  // returned.
  EXPECT_EQ(console.screen().rowText(7), std::string(80, ' '));
}

// The drive map is read from the environment once and kept for the whole process, so the variable
// has to be cleared before the first configured path is resolved.
TEST_F(Collisions, AnUnmappedDriveLetterNamesNoFile) {
  ::unsetenv("KESTREL_DRIVE_C");
  config_.value(ConfigLine::kUploadsAnsi) = "C:\\SF\\DISPLAY\\BULLET3.BBS";
  const Status output =
      replaceConfiguredOutput(config_, kConfigurationFile, ConfigLine::kUploadsAnsi).status();
  EXPECT_FALSE(output.isOk());
  EXPECT_EQ(output.reason(), "Drive C: is not mapped (KESTREL_DRIVE_C is not set)");
  // A file of exactly this name exists, so the open would succeed if the path were used as given.
  // The failure shows that the drive letter is checked first, and the reason gives it as a
  // capital.
  writeFile("c:users.dat", "a file of that very name");
  const Status input = openConfiguredInput("c:users.dat").status();
  EXPECT_FALSE(input.isOk());
  EXPECT_EQ(input.direction(), Direction::kInput);
  EXPECT_EQ(input.reason(), "Drive C: is not mapped (KESTREL_DRIVE_C is not set)");
  // An output path taken as a plain Linux name would have left a file with backslashes in its name
  // here.
  EXPECT_FALSE(std::filesystem::exists("C:\\SF\\DISPLAY\\BULLET3.BBS"));
  EXPECT_EQ(openConfiguredInput("cc:users.dat").status().reason(), systemErrorText(ENOENT))
      << "no drive letter: an ordinary name";
}

}  // namespace
}  // namespace kestrel
