// A directory for the files of fuzz targets that read and write real
// files: one per process, in memory (/dev/shm) where the system has it.
#ifndef KESTREL_FUZZ_SCRATCH_DIRECTORY_H_
#define KESTREL_FUZZ_SCRATCH_DIRECTORY_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::fuzz {

// Created at the first call and emptied by the caller as it needs.
const std::filesystem::path& scratchDirectory();

// Empties the scratch directory.
void clearScratchDirectory();

// Writes bytes to name in the scratch directory, and reads a file there
// back (false when it is missing).
void writeScratchFile(const std::string& name, std::string_view bytes);
bool readScratchFile(const std::string& name, std::string& bytes);

// Makes the scratch directory the current one for its lifetime (the
// tally files live in the current directory), then goes back.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace kestrel::fuzz

#endif
