/*
 * Checks that argumentsOf keeps the order and the empty words, and gives an empty list for an argc
 * of 1 or 0.
 */
#include "board/arguments.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(Arguments, AreTheWordsAfterTheProgramsNameInOrder) {
  const char* const argv[] = {"kestrel", "KESTREL.CFG", "", "S", nullptr};
  EXPECT_EQ(argumentsOf(4, argv), (Arguments{"KESTREL.CFG", "", "S"}));
  EXPECT_EQ(argumentsOf(1, argv), Arguments{});
  EXPECT_EQ(argumentsOf(0, argv), Arguments{});
}

}  // namespace
}  // namespace kestrel
