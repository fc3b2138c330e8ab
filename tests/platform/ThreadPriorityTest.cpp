// Background threads yield to the window's thread, and only they do.
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// getpriority with PRIO_PROCESS and a thread id reads that single thread's nice value on Linux,
// where a larger number means a lower priority.
int Niceness() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

} // namespace

TEST(ThreadPriority, OnlyTheCallingThreadYields) {
    const int before = Niceness();
    // 19 is the top of the nice range, so the worker could not rise above it and the EXPECT_GT
    // below could never pass.
    if (before >= 19) GTEST_SKIP() << "the tests already run at the lowest priority";
    int background = before;
    std::thread worker([&] {
        threads::LowerCurrentThreadPriority();
        background = Niceness();
    });
    // background is read only after join, so the two threads never touch it at the same time.
    worker.join();
    EXPECT_GT(background, before);
    EXPECT_EQ(Niceness(), before);
}
