#pragma once
// The files of an export folder: each created new (O_EXCL, never through a link, so an
// earlier file is never replaced) without a synchronisation of its own, and the folder's
// file system synchronised once at the end, which is what makes a many-file export fast.
#include <filesystem>

#include "Foundation/Bytes.h"

namespace vb::portablefiles {

// Throws fileio::IOError naming the path when the file exists or cannot be written (a
// file cut short is removed again).
void createNew(const std::filesystem::path& path, ByteView bytes);
// Brings everything written below the folder to disk. Throws fileio::IOError.
void synchronize(const std::filesystem::path& folder);

}  // namespace vb::portablefiles
