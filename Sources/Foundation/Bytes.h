#pragma once
// Raw bytes travel as std::string; views as std::string_view. Text is UTF-8 std::string.
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

using Bytes = std::string;
using ByteView = std::string_view;

// Lower-case hexadecimal, two digits a byte.
std::string hexEncode(ByteView bytes);
// Accepts upper- and lower-case digits; nullopt-free: returns false on odd length or a non-digit.
bool hexDecode(std::string_view hex, Bytes& out);

// Little-endian fixed-width integers, as the binary formats of the archive store them.
void appendLE16(Bytes& out, std::uint16_t value);
void appendLE32(Bytes& out, std::uint32_t value);
void appendLE64(Bytes& out, std::uint64_t value);
std::uint16_t readLE16(const char* p);
std::uint32_t readLE32(const char* p);
std::uint64_t readLE64(const char* p);

}  // namespace vb
