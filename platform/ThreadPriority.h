#pragma once
// Priorities of the program's own threads.

namespace threads {

// Lowers the calling thread's priority below the window's thread, so that background work
// (thumbnails) never keeps the window from its events on a machine with few processors.
// Best effort: where the system refuses, the thread keeps its priority.
void LowerCurrentThreadPriority();

} // namespace threads
