#pragma once
// Chromium will not run its sandbox for root: the first web view ends the whole process
// instead. Run as root, every program that draws with Qt WebEngine — the application, its
// tests, the screenshots and the benchmarks — therefore turns the sandbox off, and says so
// once on stderr. Run as anyone else it changes nothing.
//
// Call before the first web page or profile is made: the engine reads the setting when it
// starts, which is then.
namespace vb {

void turnOffWebSandboxForRoot();

}  // namespace vb
