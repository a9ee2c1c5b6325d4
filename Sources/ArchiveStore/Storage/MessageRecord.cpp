#include "ArchiveStore/Storage/MessageRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ArchiveStore/Storage/PackError.h"
#include "Foundation/Base64.h"

namespace vb {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of hex digits; a pair that is not hex gives 0, a last single digit is ignored;
// then cut or zero-padded to 32 bytes.
void appendHashBytes(Bytes& out, std::string_view hash) {
  Bytes raw;
  for (std::size_t i = 0; i + 1 < hash.size() && raw.size() < 32; i += 2) {
    int hi = hexValue(hash[i]), lo = hexValue(hash[i + 1]);
    raw.push_back(static_cast<char>(hi < 0 || lo < 0 ? 0 : hi * 16 + lo));
  }
  raw.resize(32, '\0');
  out += raw;
}

// Whether recipe.encode(decoded) gives body, without building it: each line is encoded
// into a small buffer and compared in place. Needs a line length that is a multiple of 4
// (and at most 998), so that every line is the encoding of its own 3/4 as many bytes.
bool reproduces(const Base64Recipe& recipe, ByteView decoded, ByteView body) {
  const std::size_t n = base64::encodedLength(decoded.size());
  if (n == 0) return body == recipe.leadingWhitespace;
  if (!body.starts_with(recipe.leadingWhitespace)) return false;
  const auto L = static_cast<std::size_t>(recipe.lineLength);
  const std::size_t bytesPerLine = L / 4 * 3;
  const std::string_view eol = recipe.usesCRLF ? "\r\n" : "\n";
  const std::size_t lines = (n + L - 1) / L;
  std::array<char, 1000> line;
  std::size_t pos = recipe.leadingWhitespace.size();
  for (std::size_t i = 0; i < lines; ++i) {
    const ByteView chunk = decoded.substr(i * bytesPerLine, bytesPerLine);
    const std::size_t length = base64::encodedLength(chunk.size());
    base64::encodeInto(chunk, line.data());
    // pos never passes the end: it moves only over bytes that compared equal.
    if (body.substr(pos, length) != ByteView(line.data(), length)) return false;
    pos += length;
    if (i + 1 < lines || recipe.trailingNewline) {
      if (body.substr(pos, eol.size()) != eol) return false;
      pos += eol.size();
    }
  }
  return pos == body.size();
}

}  // namespace

namespace {

std::vector<MessageRecord::SegmentView> views(const std::vector<MessageRecord::Segment>& segments) {
  std::vector<MessageRecord::SegmentView> out;
  out.reserve(segments.size());
  for (const MessageRecord::Segment& s : segments)
    out.push_back(s.kind == MessageRecord::Segment::Kind::blob ? MessageRecord::SegmentView::blob(s.hash, s.length)
                                                               : MessageRecord::SegmentView::literal(s.bytes));
  return out;
}

}  // namespace

bool MessageRecord::fitsFormat() const { return fitsFormat(views(segments)); }

bool MessageRecord::fitsFormat(const std::vector<SegmentView>& segments) {
  std::size_t descriptors = 0;
  for (const SegmentView& s : segments) {
    if (s.kind == Segment::Kind::blob) {
      if (s.length < 0 || static_cast<std::uint64_t>(s.length) > maxSegmentLength) return false;
      ++descriptors;
    } else {
      descriptors += s.bytes.empty() ? 1 : (s.bytes.size() - 1) / maxSegmentLength + 1;
    }
    if (descriptors > maxDescriptors) return false;
  }
  return true;
}

Bytes MessageRecord::encode() const { return encode(views(segments)); }

Bytes MessageRecord::encode(const std::vector<SegmentView>& segments) {
  if (!fitsFormat(segments))
    throw std::length_error("message record exceeds 65,535 segments or a 4 GiB segment");
  Bytes table;
  std::size_t literalBytes = 0;
  std::uint16_t count = 0;
  for (const SegmentView& s : segments) {
    if (s.kind == Segment::Kind::blob) {
      table.push_back('\x01');
      appendLE32(table, static_cast<std::uint32_t>(s.length));
      appendHashBytes(table, s.hash);
      ++count;
      continue;
    }
    std::size_t pos = 0;
    do {
      const std::size_t piece = std::min<std::size_t>(s.bytes.size() - pos, maxSegmentLength);
      table.push_back('\x00');
      appendLE32(table, static_cast<std::uint32_t>(piece));
      ++count;
      pos += piece;
    } while (pos < s.bytes.size());
    literalBytes += s.bytes.size();
  }
  // The literals go straight into the record: a large message's text is not gathered
  // into a buffer of its own first.
  Bytes out;
  out.reserve(3 + table.size() + literalBytes);
  out.push_back(static_cast<char>(version));
  appendLE16(out, count);
  out += table;
  for (const SegmentView& s : segments)
    if (s.kind == Segment::Kind::literal) out += s.bytes;
  return out;
}

std::vector<MessageRecord::Located> MessageRecord::locate(ByteView bytes) {
  if (bytes.size() < 3 || static_cast<std::uint8_t>(bytes[0]) != version)
    throw PackError::corruptRecord("unsupported message record version");
  const std::size_t n = readLE16(bytes.data() + 1);
  std::vector<Located> located;
  located.reserve(n);
  std::size_t pos = 3;
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes.size() - pos < 5) throw PackError::corruptRecord("truncated segment table");
    const bool isBlob = bytes[pos] == 1;
    const std::uint32_t length = readLE32(bytes.data() + pos + 1);
    pos += 5;
    Located segment;
    segment.length = length;
    if (isBlob) {
      if (bytes.size() - pos < 32) throw PackError::corruptRecord("truncated blob hash");
      segment.kind = Segment::Kind::blob;
      segment.hash = hexEncode(bytes.substr(pos, 32));
      pos += 32;
    }
    located.push_back(std::move(segment));
  }
  for (Located& segment : located) {
    if (segment.kind == Segment::Kind::blob) continue;
    const auto length = static_cast<std::size_t>(segment.length);
    if (bytes.size() - pos < length) throw PackError::corruptRecord("truncated literal run");
    segment.bytes = bytes.substr(pos, length);
    segment.length = 0;
    pos += length;
  }
  return located;
}

MessageRecord MessageRecord::decode(ByteView bytes) {
  std::vector<Located> located = locate(bytes);
  MessageRecord record;
  record.segments.reserve(located.size());
  for (Located& segment : located)
    record.segments.push_back(segment.kind == Segment::Kind::blob ? Segment::blob(std::move(segment.hash), segment.length)
                                                                  : Segment::literal(Bytes(segment.bytes)));
  return record;
}

std::vector<std::string> MessageRecord::blobHashes() const {
  std::vector<std::string> out;
  for (const Segment& s : segments)
    if (s.kind == Segment::Kind::blob) out.push_back(s.hash);
  return out;
}

Bytes Base64Recipe::encode(ByteView decoded) const {
  const std::size_t n = base64::encodedLength(decoded.size());
  if (n == 0) return leadingWhitespace;
  const std::size_t L = lineLength < 1 ? 1 : static_cast<std::size_t>(lineLength);
  const std::string_view eol = usesCRLF ? "\r\n" : "\n";
  const std::size_t lines = (n + L - 1) / L;
  const std::size_t ends = trailingNewline ? lines : lines - 1;
  // The text is encoded into the end of the result and its lines are moved forward into
  // place, so that a large attachment is never held a second time as one long line. Each
  // line's place lies at or before where it was encoded, and its line break ends at or
  // before the next line's start, so no line is overwritten before it is moved.
  Bytes out(leadingWhitespace.size() + n + ends * eol.size(), '\0');
  const std::size_t encodedAt = out.size() - n;
  base64::encodeInto(decoded, out.data() + encodedAt);
  std::memcpy(out.data(), leadingWhitespace.data(), leadingWhitespace.size());
  std::size_t at = leadingWhitespace.size();
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t length = std::min(L, n - i * L);
    std::memmove(out.data() + at, out.data() + encodedAt + i * L, length);
    at += length;
    if (i + 1 < lines || trailingNewline) {
      std::memcpy(out.data() + at, eol.data(), eol.size());
      at += eol.size();
    }
  }
  return out;
}

std::optional<std::pair<Base64Recipe, Bytes>> Base64Recipe::analyze(ByteView body) {
  if (body.size() < 8) return std::nullopt;
  // The lines are looked at one after another where they lie: a list of them would take a
  // fifth of a large attachment's size again.
  std::size_t start = 0;
  const auto nextLine = [&]() -> std::optional<ByteView> {
    if (start >= body.size()) return std::nullopt;
    const std::size_t lf = body.find('\n', start);
    const std::size_t end = lf == ByteView::npos ? body.size() : lf;
    ByteView line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = lf == ByteView::npos ? body.size() : lf + 1;
    return line;
  };
  Base64Recipe recipe;
  recipe.leadingWhitespace.clear();
  std::optional<ByteView> line = nextLine();
  if (line->empty()) {
    recipe.leadingWhitespace = body[0] == '\r' ? "\r\n" : "\n";
    line = nextLine();
    if (!line) return std::nullopt;
  }
  const std::size_t L = line->size();
  if (L < 4 || L > 998 || L % 4 != 0) return std::nullopt;
  for (std::optional<ByteView> next = nextLine(); next; line = next, next = nextLine())
    if (line->size() != L) return std::nullopt;
  if (line->size() > L) return std::nullopt;
  recipe.lineLength = static_cast<std::int64_t>(L);
  recipe.usesCRLF = body.find("\r\n") != ByteView::npos;
  recipe.trailingNewline = body.back() == '\n';
  Bytes decoded = base64::decodeLenient(body, base64::Alphabet::standard);
  if (decoded.empty()) return std::nullopt;
  if (!reproduces(recipe, decoded, body)) return std::nullopt;
  return std::make_pair(std::move(recipe), std::move(decoded));
}

}  // namespace vb
