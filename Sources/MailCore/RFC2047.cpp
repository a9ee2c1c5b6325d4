#include "MailCore/RFC2047.h"

#include <optional>
#include <vector>

#include "MailCore/Charset.h"
#include "MailCore/TransferEncoding.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

struct EncodedWord {
  Charset::Piece piece;   // the word's bytes and its charset label
  std::string_view rest;  // the input after the word's closing "?="
};

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// User-perceived characters; only asked for charset parts of more than 80 bytes.
std::size_t characterCount(std::string_view text) { return unicode::graphemeCount(text); }

// `input` is what follows an "=?". `noCloseAhead` remembers that no "?=" follows any
// more: the decoder only moves forward, so once the search has failed it would fail
// again, and repeating it for every later "=?" would make crafted values quadratic.
std::optional<EncodedWord> parseEncodedWord(std::string_view input, bool& noCloseAhead) {
  const std::size_t q1 = input.find('?');
  if (q1 == std::string_view::npos || q1 == 0) return std::nullopt;
  const std::string_view charsetPart = input.substr(0, q1);
  if (charsetPart.size() > 80 && characterCount(charsetPart) > 80) return std::nullopt;

  // Drop an RFC 2231 language suffix ("UTF-8*de"): the first non-empty piece before "*".
  std::string_view label = charsetPart;
  {
    std::size_t start = 0;
    for (;;) {
      const std::size_t star = charsetPart.find('*', start);
      const std::string_view piece = charsetPart.substr(start, star == std::string_view::npos ? star : star - start);
      if (!piece.empty()) {
        label = piece;
        break;
      }
      if (star == std::string_view::npos) break;  // only "*": the whole part is the label
      start = star + 1;
    }
  }

  // The encoding part runs to the next "?" and must be one letter, B or Q.
  const std::size_t q2 = q1 + 2;
  if (q2 >= input.size() || input[q2] != '?') return std::nullopt;
  const char letter = input[q1 + 1];
  if (letter != 'B' && letter != 'b' && letter != 'Q' && letter != 'q') return std::nullopt;

  if (noCloseAhead) return std::nullopt;
  const std::size_t close = input.find("?=", q2 + 1);
  if (close == std::string_view::npos) {
    noCloseAhead = true;
    return std::nullopt;
  }
  const std::string_view encoded = input.substr(q2 + 1, close - q2 - 1);

  Bytes bytes;
  if (letter == 'Q' || letter == 'q') {
    bytes = RFC2047::decodeQEncoding(encoded);
  } else if (!RFC2047::decodeBEncoding(encoded, bytes)) {
    return std::nullopt;
  }
  return EncodedWord{Charset::Piece{std::move(bytes), std::string(label)}, input.substr(close + 2)};
}

bool isFoldingSpace(std::string_view gap) {
  for (char c : gap)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

Bytes RFC2047::decodeQEncoding(std::string_view encoded) {
  Bytes out;
  out.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size();) {
    const char c = encoded[i];
    if (c == '_') {
      out.push_back(' ');
      ++i;
    } else if (c == '=' && i + 2 < encoded.size() && hexValue(static_cast<unsigned char>(encoded[i + 1])) >= 0 &&
               hexValue(static_cast<unsigned char>(encoded[i + 2])) >= 0) {
      out.push_back(static_cast<char>(16 * hexValue(static_cast<unsigned char>(encoded[i + 1])) +
                                      hexValue(static_cast<unsigned char>(encoded[i + 2]))));
      i += 3;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

bool RFC2047::decodeBEncoding(std::string_view encoded, Bytes& out) {
  // White space (any Unicode White_Space, line ends included) goes first.
  std::u32string chars;
  for (char32_t c : unicode::decodeUTF8(encoded))
    if (!unicode::isWhiteSpace(c)) chars.push_back(c);
  switch (chars.size() % 4) {
    case 1: chars.pop_back(); break;
    case 2: chars += U"=="; break;
    case 3: chars += U"="; break;
    default: break;
  }
  // Characters outside the standard alphabet are skipped; what remains must be whole
  // groups of four with at most two "=" and only at the very end.
  std::string kept;
  kept.reserve(chars.size());
  for (char32_t c : chars) {
    const bool digit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                       c == '/';
    if (digit || c == '=') kept.push_back(static_cast<char>(c));
  }
  const std::size_t firstPad = kept.find('=');
  if (kept.size() % 4 != 0) return false;
  if (firstPad != std::string::npos) {
    if (kept.size() - firstPad > 2) return false;
    if (kept.find_first_not_of('=', firstPad) != std::string::npos) return false;
  }
  out = ContentTransferDecoder::decodeBase64(kept);
  return true;
}

std::string RFC2047::decode(std::string_view value) {
  if (value.find("=?") == std::string_view::npos) return unicode::trimmed(value);
  std::string result;
  // Adjacent words are read together: a sender may split one character across two words
  // of the same charset (whatever their encodings), and only their joined bytes read it.
  std::vector<Charset::Piece> words;
  auto append = [&](std::string_view text) {
    if (!words.empty()) {
      result += Charset::decodeJoined(words);
      words.clear();
    }
    result.append(text);
  };
  std::string_view rest = value;
  bool previousWasWord = false;
  std::string_view heldGap;
  bool noCloseAhead = false;
  for (;;) {
    const std::size_t start = rest.find("=?");
    if (start == std::string_view::npos) {
      append(rest);
      break;
    }
    const std::string_view gap = rest.substr(0, start);
    heldGap = {};
    if (!gap.empty()) {
      // White space between two encoded words vanishes; any other gap stays.
      if (previousWasWord && isFoldingSpace(gap)) {
        heldGap = gap;
      } else {
        append(gap);
      }
    }
    rest = rest.substr(start + 2);
    auto word = parseEncodedWord(rest, noCloseAhead);
    previousWasWord = word.has_value();
    if (word) {
      words.push_back(std::move(word->piece));
      rest = word->rest;
    } else {
      // A malformed word stays as written: copy the gap and "=?", read on after it.
      append(heldGap);
      result += "=?";
    }
  }
  return unicode::trimmed(result);
}

std::string RFC2047::encodeIfNeeded(std::string_view value) {
  bool plain = true;
  for (unsigned char c : value)
    if (c < 0x20 || c > 0x7F) plain = false;
  if (plain) return std::string(value);
  return "=?UTF-8?B?" + ContentTransferDecoder::encodeBase64(value) + "?=";
}

}  // namespace vb
