#pragma once
#include <string.h>

#include <cstddef>

namespace vb {

// Overwrites a secret (a key, its plain text) with zeros, in a way the compiler cannot
// leave out as a store to memory never read again. glibc's own: wiping needs no libcrypto.
inline void wipeSecret(void* data, std::size_t size) noexcept { ::explicit_bzero(data, size); }

}  // namespace vb
