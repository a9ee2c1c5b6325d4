#pragma once
// 8-bit text that an Outlook file labels with a Windows code page number (a message's
// PidTagInternetCodepage / PidTagMessageCodepage, an RTF body's \ansicpg or \fcharset).
// Decoding never fails, so that no item is lost to an unknown or wrong code page.
#include <cstdint>
#include <optional>
#include <string>

#include "Foundation/Bytes.h"

namespace vb {

struct CodePage {
  // Trailing zero bytes are dropped (zero bytes inside stay). Code page 65001 is tried as
  // UTF-8 first; then the code page's own encoding (strict); then windows1252OrUTF8. An
  // unknown number (0 included) therefore reads as Windows-1252.
  static std::string decode(ByteView bytes, std::uint32_t codepage);

  // Windows-1252, unless the bytes hold one that charset leaves unassigned (0x81, 0x8D,
  // 0x8F, 0x90, 0x9D): such bytes are no Windows-1252 text, and are the second bytes of
  // common UTF-8 letters ("\xC3\x81" is "Á"), so the text is then read as UTF-8 with what
  // is not UTF-8 replaced by U+FFFD.
  static std::string windows1252OrUTF8(ByteView bytes);

  // The charset label of a Windows code page ("windows-1251" for 1251), as MailCore's
  // Charset understands it; nothing for a number this does not know.
  static std::optional<std::string> label(std::uint32_t codepage);
};

}  // namespace vb
