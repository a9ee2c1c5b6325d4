#pragma once
// This test program started again with rootStartMode first starts the web engine as the
// application's main() does, shows one web view and exits 0 when its page has loaded.
namespace vb::testing {

inline constexpr const char* rootStartMode = "--start-web-engine-like-the-application";
int runRootStartChild(int argc, char** argv);

}  // namespace vb::testing
