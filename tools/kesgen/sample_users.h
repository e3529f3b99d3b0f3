// The twelve users of the sample board in examples/: its SFUSERS.DAT is
// this file, written by `kesgen --sample-users PATH`.
#ifndef KESTREL_TOOLS_KESGEN_SAMPLE_USERS_H_
#define KESTREL_TOOLS_KESGEN_SAMPLE_USERS_H_

#include <string>

namespace kestrel::bench {

// The whole user file, one record a user, in the order the host keeps them.
std::string sampleUserFile();

// Writes sampleUserFile() to path. False with a message in error when it
// cannot be written in full.
bool writeSampleUserFile(const std::string& path, std::string& error);

}  // namespace kestrel::bench

#endif
