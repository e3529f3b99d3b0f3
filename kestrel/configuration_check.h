// kestrel --check CONFIGURATION: what a run would read and write, found
// out without writing anything or starting anything. For each of the 16
// lines: what it is for, its value, the path it resolves to (drive map
// included) and whether it is switched off, exists, can be read (inputs)
// or can be created or replaced (outputs); then the outputs that collide
// with another file of the configuration, the current directory where
// the tally is kept, the companions and the state of the run lock.
#ifndef KESTREL_KESTREL_CONFIGURATION_CHECK_H_
#define KESTREL_KESTREL_CONFIGURATION_CHECK_H_

#include <string>

namespace kestrel {

struct CheckReport {
  std::string text;  // for standard output, one line end per line
  int problems = 0;  // each thing that would stop or spoil a run
  bool readConfiguration = false;
};

CheckReport checkConfiguration(const std::string& configurationPath);

// The program's side: the report on standard output, exit code 0 when a
// run would find every file, 1 otherwise.
int runConfigurationCheck(const std::string& configurationPath);

}  // namespace kestrel

#endif
