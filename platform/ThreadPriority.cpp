#include "platform/ThreadPriority.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace threads {

namespace {
// How much nicer background threads are than the thread that starts them: the scheduler then
// gives a busy window's thread about ten times their share of a processor.
constexpr int kBackgroundStep = 10;
constexpr int kNicest = 19;
} // namespace

void LowerCurrentThreadPriority() {
    // On Linux a thread's niceness is its own: this leaves the rest of the process alone.
    // Relative to the current value, so a program started with nice never gains priority.
    const auto self = static_cast<id_t>(gettid());
    const int now = getpriority(PRIO_PROCESS, self);
    setpriority(PRIO_PROCESS, self, std::min(kNicest, now + kBackgroundStep));
}

} // namespace threads
