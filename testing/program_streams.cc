/*
 * Hands the run to runChild with standard error kept separate and copies the exit code and both
 * texts into a StreamsResult.
 */
#include "testing/program_streams.h"

#include "testing/child_process.h"

namespace kestrel::testing {

StreamsResult runProgramStreams(const std::vector<std::string>& argv, const std::string& directory,
                                const std::vector<std::string>& environment) {
  const ChildResult run = runChild(
      {.argv = argv, .directory = directory, .environment = environment, .separateError = true});
  return {run.exitCode, run.output, run.error};
}

}  // namespace kestrel::testing
