// Reading the file that kesview shows. Bulletins are small; whatever is
// named, kesview holds at most kBulletinFileLimit bytes of it, and never
// waits on a pipe or a device.
#ifndef KESTREL_PLATFORM_BULLETIN_FILE_H_
#define KESTREL_PLATFORM_BULLETIN_FILE_H_

#include <cstddef>
#include <string>

namespace kestrel {

constexpr size_t kBulletinFileLimit = 16 * 1024 * 1024;

enum class BulletinFileRead {
  kRead,
  kCannotRead,  // missing, not readable, or a read that failed
  kNotRegular,  // a directory, a FIFO, a device ...
  kTooLarge,    // over kBulletinFileLimit bytes
};

// The whole of the regular file at path in bytes, when it is no larger
// than kBulletinFileLimit. For kCannotRead, *reason (when given) is the
// system's reason.
BulletinFileRead readBulletinFile(const std::string& path, std::string& bytes,
                                  std::string* reason = nullptr);

}  // namespace kestrel

#endif
