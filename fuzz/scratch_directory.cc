/*
 * Keeps one temporary directory for the whole process, made on first use and removed at normal
 * exit. The file helpers work on full paths inside it, whatever the current directory is;
 * InScratchDirectory makes it the current one for a scope.
 */
#include "fuzz/scratch_directory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrel::fuzz {
namespace {

std::filesystem::path makeScratch() {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  // Files in memory: the targets write and flush several files an input.
  const std::filesystem::path base =
      std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
  std::string pattern = (base / "kestrel-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern, which is why pattern is a string that
  // can be changed.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

struct Scratch {
  std::filesystem::path path = makeScratch();
  ~Scratch() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::filesystem::path& scratchDirectory() {
  static const Scratch scratch;
  return scratch.path;
}

void clearScratchDirectory() {
  std::error_code ignored;
  // Empties the directory but keeps it, as its path is fixed for the process.
  for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void writeScratchFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(scratchDirectory() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool readScratchFile(const std::string& name, std::string& bytes) {
  std::ifstream in(scratchDirectory() / name, std::ios::binary);
  // On failure bytes is left as it was.
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The current directory belongs to the whole process, so it is saved here and put back by the
// destructor.
InScratchDirectory::InScratchDirectory() : saved_(std::filesystem::current_path()) {
  std::filesystem::current_path(scratchDirectory());
}

InScratchDirectory::~InScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(saved_, ignored);
}

}  // namespace kestrel::fuzz
