// eiofs SOURCE FAILING-FILE OFFSET MOUNTPOINT
//
// Shows the directory SOURCE at MOUNTPOINT, read-only. Reads of the file
// FAILING-FILE (a name in SOURCE) give its bytes up to OFFSET, then fail
// with EIO, as a disk with a bad sector does. Runs in the foreground until
// it is unmounted or killed.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string source;
std::string failingPath;  // "/NAME"
off_t failAt = 0;

std::string inSource(const char* path) { return source + path; }

int getAttributes(const char* path, struct stat* info, fuse_file_info*) {
  if (::lstat(inSource(path).c_str(), info) != 0) return -errno;
  info->st_mode &= ~static_cast<mode_t>(0222);
  return 0;
}

int readDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
  DIR* directory = ::opendir(inSource(path).c_str());
  if (directory == nullptr) return -errno;
  while (const dirent* entry = ::readdir(directory)) {
    fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  }
  ::closedir(directory);
  return 0;
}

int openFile(const char* path, fuse_file_info* file) {
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = ::open(inSource(path).c_str(), O_RDONLY);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  // Every read reaches this file system, none is served from a cache.
  file->direct_io = 1;
  return 0;
}

int readFile(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  if (failingPath == path) {
    if (offset >= failAt) return -EIO;
    size = std::min(size, static_cast<size_t>(failAt - offset));
  }
  const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int releaseFile(const char*, fuse_file_info* file) {
  ::close(static_cast<int>(file->fh));
  return 0;
}

int readLink(const char* path, char* buffer, size_t size) {
  const ssize_t got = ::readlink(inSource(path).c_str(), buffer, size - 1);
  if (got < 0) return -errno;
  buffer[got] = '\0';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: eiofs SOURCE FAILING-FILE OFFSET MOUNTPOINT\n", stderr);
    return 2;
  }
  source = argv[1];
  failingPath = std::string("/") + argv[2];
  failAt = static_cast<off_t>(std::strtoll(argv[3], nullptr, 10));
  fuse_operations operations{};
  operations.getattr = getAttributes;
  operations.readdir = readDirectory;
  operations.open = openFile;
  operations.read = readFile;
  operations.release = releaseFile;
  operations.readlink = readLink;
  char program[] = "eiofs";
  char foreground[] = "-f";
  char options[] = "-oallow_other,default_permissions";
  char* fuseArguments[] = {program, foreground, options, argv[4], nullptr};
  return fuse_main(4, fuseArguments, &operations, nullptr);
}
