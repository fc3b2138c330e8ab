#pragma once
// What the harnesses that draw text need before their first input: a headless GUI
// application with a private runtime folder, and leak checks that pass over fontconfig.

namespace fuzzsupport {

// Starts the offscreen GUI application (once, for the whole run) from libFuzzer's
// arguments.
void StartHeadlessQt(int* argc, char*** argv);

} // namespace fuzzsupport
