// The board's own user in the end-to-end tests: a run as the user the
// nightly timer runs it as, not as root. uid and gid 4321, which no
// account of the machine names. A test runs a program as it through
// ChildOptions::user and is skipped where the system refuses the switch
// (the child then ends with kUserSwitchRefused).
#ifndef KESTREL_TESTING_BOARD_USER_H_
#define KESTREL_TESTING_BOARD_USER_H_

#include <string>

#include "testing/test_support.h"

namespace kestrel::testing {

constexpr long kBoardUser = 4321;

// Makes dir's directory the board user's, with everything in it, and lets
// that user reach it (a scratch directory is made for its maker alone).
void giveToBoardUser(const TempDir& dir);

// The owner of the file at path (not following a link).
long ownerOf(const std::string& path);

}  // namespace kestrel::testing

#endif
