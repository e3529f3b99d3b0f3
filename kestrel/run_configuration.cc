/*
 * Loads the configuration lines, settles their NONE entries and derives the centred board name
 * once, so that later steps only look values up.
 */
#include "kestrel/run_configuration.h"

#include "board/configured_files.h"
#include "text/centred.h"

namespace kestrel {
namespace {

constexpr size_t kCentredNameWidth = 25;

}  // namespace

Result<RunConfiguration> readRunConfiguration(const std::string& path) {
  Result<Configuration> read = loadConfiguration(path, kKestrelBbsNameLimit);
  if (!read.isOk()) return read.status();
  RunConfiguration configuration;
  configuration.path = path;
  configuration.lines = std::move(*read);
  // Runs before the configuration is returned, so every isOn call sees the settled lines.
  applyLowerCaseNone(configuration.lines);
  configuration.centredBbsName =
      centreText(configuration.value(ConfigLine::kBbsName), kCentredNameWidth);
  return configuration;
}

}  // namespace kestrel
