/*
 * Turns bytes tagged with a Windows code page number into UTF-8 text. The number is mapped to a
 * charset label, Charset looks the label up, and a strict decoding is tried. Each attempt that
 * fails falls through to the next, ending in a step that accepts whatever bytes it is given. No
 * state is kept between calls.
 */
#include "MailFormats/Outlook/CodePage.h"

#include <string_view>

#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"

namespace vb {

std::optional<std::string> CodePage::label(std::uint32_t codepage) {
  // Windows-125x, DOS and ISO-8859 code pages follow a pattern; the rest are listed.
  if (codepage >= 1250 && codepage <= 1258) return "windows-" + std::to_string(codepage);
  // A number without an ISO part behind it (28602) names nothing that Charset knows.
  if (codepage >= 28591 && codepage <= 28606) return "iso-8859-" + std::to_string(codepage - 28590);
  // Several numbers may share one label, such as 50220 to 50222. A label is only a name: decode()
  // still asks Charset whether it has an encoding for it.
  switch (codepage) {
    case 437: case 737: case 775: case 850: case 852: case 855: case 857: case 858:
    case 860: case 861: case 862: case 863: case 864: case 865: case 866: case 869:
      return "cp" + std::to_string(codepage);
    case 874: return "windows-874";
    case 932: return "windows-31j";
    case 936: return "gbk";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 1361: return "johab";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20127: return "us-ascii";
    case 20866: return "koi8-r";
    case 21866: return "koi8-u";
    case 20932: case 51932: return "euc-jp";
    case 50220: case 50221: case 50222: return "iso-2022-jp";
    case 50225: return "iso-2022-kr";
    case 51936: return "gb2312";
    case 51949: return "euc-kr";
    case 52936: return "hz-gb-2312";
    case 54936: return "gb18030";
    case 65000: return "utf-7";
    case 65001: return "utf-8";
    default: return std::nullopt;
  }
}

std::string CodePage::decode(ByteView bytes, std::uint32_t codepage) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  // If the strict reading fails, control runs on to the last step, so one broken UTF-8 sequence
  // does not lose the text.
  if (codepage == 65001) {
    if (auto text = Charset::decodeStrictly(bytes, Charset::Encoding{})) return *text;
  }
  if (auto name = label(codepage)) {
    // Windows-1252 itself is read by the last step, which tells its unassigned bytes apart.
    if (auto encoding = Charset::encoding(*name); encoding && encoding->backend != Charset::Encoding::Backend::windows1252) {
      // Strict decoding gives nothing on a byte the encoding does not allow, which is taken as a
      // sign of a wrong label rather than as an error.
      if (auto text = Charset::decodeStrictly(bytes, *encoding)) return *text;
    }
  }
  return windows1252OrUTF8(bytes);
}

std::string CodePage::windows1252OrUTF8(ByteView bytes) {
  // A single one of these bytes decides for the whole text. C3 A9 holds none of them and reads as
  // the two Windows-1252 characters "Ã©", while C3 81 goes the UTF-8 way.
  if (bytes.find_first_of(std::string_view("\x81\x8D\x8F\x90\x9D", 5)) == ByteView::npos)
    return Charset::decodeWindows1252(bytes);
  return unicode::repairUTF8(bytes);
}

}  // namespace vb
