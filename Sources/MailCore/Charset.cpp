#include "MailCore/Charset.h"

#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "MailCore/ByteScanner.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using Backend = Charset::Encoding::Backend;

// What is converted between two looks at the cancellation: a few milliseconds of work.
constexpr std::size_t convertSlice = std::size_t{1} << 20;

// Where a slice of UTF-8 from `from` ends: about convertSlice on, moved back to the first
// byte of the character it would cut. Every slice of a valid text is then valid; a cut
// inside a longer run of continuation bytes than any character has leaves them to start
// the next slice, which they make invalid as they make the whole.
std::size_t utf8SliceEnd(ByteView bytes, std::size_t from) {
  std::size_t end = std::min(bytes.size(), from + convertSlice);
  for (int back = 0; back < 3 && end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80; ++back)
    --end;
  return end;
}

bool isValidUTF8(ByteView bytes, WorkMeter* meter) {
  // Longer texts are refused whole, sliced or not.
  if (!meter || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return unicode::isValidUTF8(bytes);
  for (std::size_t from = 0; from < bytes.size();) {
    meter->charge(0);
    const std::size_t end = utf8SliceEnd(bytes, from);
    if (!unicode::isValidUTF8(bytes.substr(from, end - from))) return false;
    from = end;
  }
  return true;
}

// The bytes as text, copied a slice at a time with a look at the meter's cancellation
// between slices: every page of a long copy is new.
std::string copied(ByteView bytes, WorkMeter* meter) {
  if (!meter) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t from = 0; from < bytes.size(); from += convertSlice) {
    meter->charge(0);
    out += bytes.substr(from, convertSlice);
  }
  return out;
}

// Whether `consumed` input bytes since the last look make another: about once a slice.
bool dueForALook(std::size_t& consumed, std::size_t more) {
  consumed += more;
  if (consumed < convertSlice) return false;
  consumed = 0;
  return true;
}

const std::unordered_map<std::string, Charset::Encoding>& aliases() {
  // Built once (thread-safe static initialisation), only read afterwards.
  static const std::unordered_map<std::string, Charset::Encoding> table = [] {
    std::unordered_map<std::string, Charset::Encoding> t;
    auto add = [&t](std::initializer_list<const char*> labels, Backend backend, const char* name) {
      for (const char* label : labels) t.emplace(label, Charset::Encoding{backend, name});
    };
    add({"utf-8", "utf8", "unicode-1-1-utf-8"}, Backend::utf8, "UTF-8");
    add({"us-ascii", "ascii", "ansi_x3.4-1968", "iso646-us"}, Backend::icu, "US-ASCII");
    add({"iso-8859-1", "iso8859-1", "latin1"}, Backend::icu, "ISO-8859-1");
    add({"cp1252", "windows-1252", "x-cp1252"}, Backend::windows1252, "windows-1252");
    add({"iso-8859-2", "iso8859-2", "latin2"}, Backend::icu, "ISO-8859-2");
    add({"windows-1250"}, Backend::icu, "windows-1250");
    add({"windows-1251"}, Backend::icu, "windows-1251");
    add({"windows-1253"}, Backend::icu, "windows-1253");
    add({"windows-1254"}, Backend::icu, "windows-1254");
    add({"utf-16"}, Backend::icu, "UTF-16");  // byte order from the byte-order mark
    add({"utf-16le"}, Backend::icu, "UTF-16LE");
    add({"utf-16be"}, Backend::icu, "UTF-16BE");
    // A UTF-7 label is read as UTF-8: shift sequences such as "+AOQ-" stay as written.
    add({"utf-7"}, Backend::utf8, "UTF-8");
    add({"macintosh", "mac", "x-mac-roman"}, Backend::icu, "macintosh");
    add({"koi8-r"}, Backend::icu, "KOI8-R");
    add({"shift_jis", "sjis", "x-sjis"}, Backend::icu, "Shift_JIS");
    add({"euc-jp"}, Backend::icu, "EUC-JP");
    add({"iso-2022-jp"}, Backend::icu, "ISO-2022-JP");
    return t;
  }();
  return table;
}

// The code points of bytes 0x80…0x9F in Windows-1252; the five undefined bytes map to
// the code point of the same value (see Charset.h).
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// UTF-16 code units to UTF-8; false on an unpaired surrogate (strict reading).
bool appendUTF16(std::string& out, const UChar* units, std::size_t count, UChar& pendingHigh) {
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (pendingHigh) {
      if (u < 0xDC00 || u > 0xDFFF) return false;
      appendUTF8(out, 0x10000 + ((static_cast<char32_t>(pendingHigh) - 0xD800) << 10) + (u - 0xDC00));
      pendingHigh = 0;
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      pendingHigh = u;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return false;
    } else {
      appendUTF8(out, u);
    }
  }
  return true;
}

// Strict ICU conversion: the first illegal, unassigned or truncated sequence fails the
// whole reading.
std::optional<std::string> decodeWithICU(ByteView bytes, const std::string& name, WorkMeter* meter) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open(name.c_str(), &status), &ucnv_close);
  if (U_FAILURE(status) || !conv) return std::nullopt;
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  std::array<UChar, 8192> buffer;
  const char* source = bytes.data();
  const char* sourceLimit = bytes.data() + bytes.size();
  UChar pendingHigh = 0;
  std::size_t consumed = 0;
  for (;;) {
    UChar* target = buffer.data();
    status = U_ZERO_ERROR;
    const char* before = source;
    ucnv_toUnicode(conv.get(), &target, buffer.data() + buffer.size(), &source, sourceLimit, nullptr, true,
                   &status);
    if (!appendUTF16(out, buffer.data(), static_cast<std::size_t>(target - buffer.data()), pendingHigh))
      return std::nullopt;
    if (meter && dueForALook(consumed, static_cast<std::size_t>(source - before))) meter->charge(0);
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(status)) return std::nullopt;
    break;
  }
  if (pendingHigh) return std::nullopt;
  return out;
}

// Strict glibc iconv conversion to UTF-8, for the code pages ICU lacks (cp1361, Johab).
std::optional<std::string> decodeWithIconv(ByteView bytes, const std::string& name, WorkMeter* meter) {
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::unique_ptr<void, int (*)(iconv_t)> guard(cd, &iconv_close);
  std::string out;
  std::array<char, 16384> buffer;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t consumed = 0;
  for (;;) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t leftBefore = inLeft;
    const std::size_t rc = iconv(cd, inLeft ? &in : nullptr, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    if (meter && dueForALook(consumed, leftBefore - inLeft)) meter->charge(0);
    if (rc == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      return std::nullopt;  // EILSEQ or EINVAL (truncated sequence): not this charset
    }
    if (inLeft == 0) {
      // Flush any shift state; nothing more to read.
      outPtr = buffer.data();
      outLeft = buffer.size();
      if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
      out.append(buffer.data(), buffer.size() - outLeft);
      break;
    }
  }
  // A converter that produces text that is not UTF-8 is not trusted.
  if (!isValidUTF8(out, meter)) return std::nullopt;
  return out;
}

// Names handed to ICU or iconv: printable ASCII label characters only. Above all no "/",
// which would let a label ask iconv for "//TRANSLIT" or "//IGNORE" and make it lenient.
bool isPlausibleCharsetName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ':' || c == '+' || c == '(' || c == ')';
    if (!ok) return false;
  }
  return true;
}

// ICU's converter name for Windows-1252 ("ibm-5348_P100-1997" in ICU 72).
const std::string& icuWindows1252Name() {
  static const std::string name = [] {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("windows-1252", &status);
    std::string result = (U_SUCCESS(status) && conv) ? ucnv_getName(conv, &status) : "";
    if (conv) ucnv_close(conv);
    return result;
  }();
  return name;
}

std::optional<Charset::Encoding> registryEncoding(const std::string& name) {
  if (!isPlausibleCharsetName(name)) return std::nullopt;
  // ICU's alias table (IANA, MIME, Windows and IBM names), resolved the way ICU resolves
  // them by default ("ks_c_5601-1987" is Windows-949, "gb2312" EUC-CN).
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name.c_str(), &status);
  if (U_SUCCESS(status) && conv) {
    std::string icuName = ucnv_getName(conv, &status);
    ucnv_close(conv);
    if (U_SUCCESS(status)) {
      // Other names of Windows-1252 follow our rule for its undefined bytes too.
      if (icuName == icuWindows1252Name()) return Charset::Encoding{Backend::windows1252, "windows-1252"};
      return Charset::Encoding{Backend::icu, icuName};
    }
  } else if (conv) {
    ucnv_close(conv);
  }
  // Code pages ICU lacks (cp1361, Johab) come from glibc iconv.
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    iconv_close(cd);
    return Charset::Encoding{Backend::iconv, name};
  }
  return std::nullopt;
}

}  // namespace

std::string Charset::normalizedLabel(std::string_view label) { return unicode::trimmed(unicode::lowercased(label)); }

std::optional<Charset::Encoding> Charset::encoding(std::string_view label) {
  const std::string normalized = normalizedLabel(label);
  const auto& table = aliases();
  if (auto it = table.find(normalized); it != table.end()) return it->second;
  return registryEncoding(normalized);
}

std::string Charset::decodeWindows1252(ByteView bytes, WorkMeter* meter) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t consumed = 0;
  for (unsigned char b : bytes) {
    if (meter && dueForALook(consumed, 1)) meter->charge(0);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else if (b < 0xA0) {
      appendUTF8(out, windows1252High[b - 0x80]);
    } else {
      appendUTF8(out, b);
    }
  }
  return out;
}

std::optional<std::string> Charset::decodeStrictly(ByteView bytes, const Encoding& encoding, WorkMeter* meter) {
  switch (encoding.backend) {
    case Backend::utf8:
      if (!isValidUTF8(bytes, meter)) return std::nullopt;
      return copied(bytes, meter);
    case Backend::windows1252:
      return decodeWindows1252(bytes, meter);
    case Backend::icu:
      return decodeWithICU(bytes, encoding.name, meter);
    case Backend::iconv:
      return decodeWithIconv(bytes, encoding.name, meter);
  }
  return std::nullopt;
}

namespace {

// The wider charsets tried after a label's own: GB 2312 text often holds GBK or GB 18030
// characters, Big5 text Hong Kong characters.
std::vector<std::string> widerCharsets(const std::string& normalized) {
  if (normalized == "gb2312" || normalized == "gb_2312-80" || normalized == "csgb2312" || normalized == "euc-cn")
    return {"gbk", "gb18030"};
  if (normalized == "big5") return {"big5-hkscs"};
  return {};
}

// C1 controls (U+0080…U+009F) or private-use characters (U+E000…U+F8FF) in valid UTF-8.
// Neither GB 2312 nor Big5 has C1 controls, yet their converters hand bytes outside the
// charset back as such stand-ins (0x81 0x40, GBK's 丂, as U+0081 and "@") instead of
// refusing them, which would keep the wider charset from ever being tried.
bool hasStandIns(std::string_view utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    if ((b == 0xC2 && next >= 0x80 && next <= 0x9F) || b == 0xEE || (b == 0xEF && next >= 0x80 && next <= 0xA3))
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> Charset::decodeWithLabel(ByteView bytes, std::string_view label, WorkMeter* meter) {
  const std::string normalized = normalizedLabel(label);
  const std::vector<std::string> wider = widerCharsets(normalized);
  // The label's own encoding, then the registry's reading of the label itself, then the
  // wider charsets. Where wider ones exist, a reading with stand-ins is kept only when
  // none of them reads the bytes without any.
  std::vector<Encoding> candidates;
  if (auto own = encoding(label)) candidates.push_back(std::move(*own));
  if (auto found = registryEncoding(normalized)) candidates.push_back(std::move(*found));
  for (const std::string& name : wider) {
    if (auto found = registryEncoding(name)) candidates.push_back(std::move(*found));
  }
  std::optional<std::string> withStandIns;
  for (const Encoding& candidate : candidates) {
    auto text = decodeStrictly(bytes, candidate, meter);
    // An empty text from non-empty bytes (a lone byte-order mark) counts as a failure.
    if (!text || (text->empty() && !bytes.empty())) continue;
    if (wider.empty() || !hasStandIns(*text)) return text;
    if (!withStandIns) withStandIns = std::move(text);
  }
  return withStandIns;
}

std::string Charset::decode(ByteView bytes, const std::optional<std::string_view>& charset) {
  return decodeLooking(bytes, charset, nullptr);
}

std::string Charset::decode(ByteView bytes, const std::optional<std::string_view>& charset, WorkMeter& meter) {
  return decodeLooking(bytes, charset, &meter);
}

std::optional<std::string> Charset::decodeReadably(ByteView bytes, const std::optional<std::string_view>& charset,
                                                   WorkMeter* meter) {
  if (charset) {
    if (auto text = decodeWithLabel(bytes, *charset, meter)) return text;
  }
  if (isValidUTF8(bytes, meter)) return copied(bytes, meter);
  return std::nullopt;
}

std::string Charset::decodeLooking(ByteView bytes, const std::optional<std::string_view>& charset,
                                   WorkMeter* meter) {
  if (auto text = decodeReadably(bytes, charset, meter)) return std::move(*text);
  // Windows-1252 never fails under our rule for its undefined bytes, so the last step
  // of the chain, one character per byte, is never reached from here.
  return decodeWindows1252(bytes, meter);
}

std::string Charset::decodeJoined(const std::vector<Piece>& pieces) {
  std::string text;
  auto sameLabel = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || normalizedLabel(*a) == normalizedLabel(*b));
  };
  for (std::size_t begin = 0; begin < pieces.size();) {
    std::size_t end = begin + 1;
    while (end < pieces.size() && sameLabel(pieces[end].label, pieces[begin].label)) ++end;
    const std::optional<std::string_view> label =
        pieces[begin].label ? std::optional<std::string_view>(*pieces[begin].label) : std::nullopt;
    std::optional<std::string> run;
    if (end - begin > 1) {
      Bytes joined;
      for (std::size_t i = begin; i < end; ++i) joined += pieces[i].bytes;
      run = decodeReadably(joined, label, nullptr);
    }
    if (run) {
      text += *run;
    } else {
      for (std::size_t i = begin; i < end; ++i) text += decode(pieces[i].bytes, label);
    }
    begin = end;
  }
  return text;
}

std::string Charset::decodeStart(ByteView start, bool whole, const std::optional<std::string_view>& charset) {
  if (whole) return decode(start, charset);
  // No charset has characters of more than four bytes.
  constexpr std::size_t longestCharacter = 4;
  if (charset) {
    for (std::size_t back = 0; back < longestCharacter && back < start.size(); ++back)
      if (auto text = decodeWithLabel(start.substr(0, start.size() - back), *charset, nullptr)) return std::move(*text);
  }
  for (std::size_t back = 0; back < longestCharacter && back < start.size(); ++back)
    if (unicode::isValidUTF8(start.substr(0, start.size() - back))) return std::string(start.substr(0, start.size() - back));
  return decodeWindows1252(start);
}

}  // namespace vb
