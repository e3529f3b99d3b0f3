/*
 * Passes small lambdas through runUnlessMemoryRunsOut and checks both the code it returns and what
 * reaches standard error.
 */
#include "board/memory_exhaustion.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace kestrel {
namespace {

TEST(RunUnlessMemoryRunsOut, GivesTheRunsCodeOrTheMessageAndTheCodeForMemory) {
  ::testing::internal::CaptureStderr();
  // A failing code alone prints nothing: 0 and 1 both come back with the capture still empty.
  EXPECT_EQ(runUnlessMemoryRunsOut("kestrel", [] { return 0; }), 0);
  EXPECT_EQ(runUnlessMemoryRunsOut("kestrel", [] { return 1; }), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::testing::internal::CaptureStderr();
  // The lambda spells out its int result because a body that only throws would deduce void, which
  // std::function<int()> does not accept.
  EXPECT_EQ(runUnlessMemoryRunsOut("kesrecnt", []() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kesrecnt: out of memory\n");

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runUnlessMemoryRunsOut(
                "kesorder", []() -> int { throw std::bad_alloc(); }, kExitOutOfMemory),
            2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kesorder: out of memory\n");
}

TEST(RunUnlessMemoryRunsOut, OtherFailuresAreNotTakenForMemory) {
  EXPECT_THROW(runUnlessMemoryRunsOut("kestrel", []() -> int { throw std::logic_error("bug"); }),
               std::logic_error);
}

}  // namespace
}  // namespace kestrel
