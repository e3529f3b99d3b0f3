#include "tools/kesgen/sample_users.h"

#include <array>

#include "board/host_user_record.h"
#include "platform/files.h"

namespace kestrel::bench {
namespace {

// Last calls from 19 December 1992 to 6 January 1993, first calls from
// 1991 on: the ten most recent callers are all but the two oldest, and two
// users joined in the month of the sample caller log.
const std::array<HostUserFields, 12> kUsers = {{
    {"SYSOP", "HARBOUR LIGHT, ME", "01-04-93 08:02", "207-555-0100", "03-12-91"},
    {"JOHN MARSHALL", "PORTLAND, ME", "01-04-93 09:14", "207-555-0131", "06-02-92"},
    {"MARY ELLEN PRICE", "BANGOR, ME", "01-04-93 11:30", "207-555-0177", "01-04-93"},
    {"BOB O'NEIL", "SOUTH PORTLAND, ME", "01-05-93 14:05", "207-555-0154", "11-20-92"},
    {"ANNA KOWALSKI", "CHICAGO, IL", "01-05-93 19:45", "312-555-0142", "01-05-93"},
    {"DAVE TURNER", "AUGUSTA, ME", "01-06-93 22:17", "207-555-0119", "09-14-92"},
    {"CAROL BISHOP", "LEWISTON, ME", "12-28-92 17:40", "207-555-0163", "12-01-92"},
    {"FRANK DELUCA", "NASHUA, NH", "12-30-92 21:05", "603-555-0108", "04-22-92"},
    {"HELEN STRAND", "BRUNSWICK, ME", "01-02-93 10:12", "207-555-0190", "12-15-92"},
    {"PETER NGUYEN", "BOSTON, MA", "01-03-93 23:58", "617-555-0125", "08-30-92"},
    {"RUTH ABERNATHY", "BATH, ME", "12-19-92 07:33", "207-555-0147", "02-11-92"},
    {"SAM WEBSTER", "KENNEBUNK, ME", "01-01-93 00:04", "207-555-0186", "10-05-92"},
}};

}  // namespace

std::string sampleUserFile() {
  std::string file;
  for (const HostUserFields& user : kUsers) file += encodeHostUserRecord(user);
  return file;
}

bool writeSampleUserFile(const std::string& path, std::string& error) {
  std::unique_ptr<OutputFile> file = OutputFile::create(path, OutputFile::Mode::kBinary);
  if (file != nullptr) {
    file->write(sampleUserFile());
    if (file->close()) return true;
  }
  error = "cannot write " + path;
  return false;
}

}  // namespace kestrel::bench
