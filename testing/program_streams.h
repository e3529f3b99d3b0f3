// Running a program of the suite with its standard output and standard
// error kept apart, as cron and a log rotation see them: the child
// process runner (child_process.h) with separateError.
#ifndef KESTREL_TESTING_PROGRAM_STREAMS_H_
#define KESTREL_TESTING_PROGRAM_STREAMS_H_

#include <string>
#include <vector>

namespace kestrel::testing {

struct StreamsResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string standardOutput;
  std::string standardError;
};

// Runs argv (argv[0] a path) in directory with standard input from
// /dev/null, not on a terminal, and environment additions of the form
// "NAME=value".
StreamsResult runProgramStreams(const std::vector<std::string>& argv, const std::string& directory,
                                const std::vector<std::string>& environment = {});

}  // namespace kestrel::testing

#endif
