#pragma once
// Where the program's private temporary files go, so that a failure to write one can name
// the folder that is full.
#include <filesystem>

namespace vb::fileio {

// $TMPDIR, else /tmp (never $XDG_RUNTIME_DIR, which is held in memory).
std::filesystem::path temporaryFolder();

}  // namespace vb::fileio
