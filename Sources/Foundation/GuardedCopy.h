#pragma once
// Copying bytes out of a memory-mapped file without letting a bad file end the process.
// Where the file no longer holds the mapped bytes (cut short under the mapping, a sector
// the disk cannot read, a page a file system dropped), touching them raises SIGBUS, whose
// default action kills the whole program. A guarded copy catches that bus error on its
// own thread and fails instead; every other bus error keeps the action it had before
// (the default one, or a handler installed earlier, such as a sanitizer's).

#include <cstddef>

namespace vb {

// Copies `length` bytes from `source`, which lies inside a mapping, to `destination`.
// Returns false when the copy met a bus error; `destination` then holds an unspecified
// part of the bytes. Installs the process's SIGBUS handler on first use.
bool guardedCopy(char* destination, const char* source, std::size_t length);

}  // namespace vb
