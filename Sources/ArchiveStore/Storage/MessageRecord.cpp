#include "ArchiveStore/Storage/MessageRecord.h"

#include <cmath>
#include <stdexcept>

#include "ArchiveStore/Storage/PackError.h"
#include "ArchiveStore/Storage/StorageText.h"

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
void appendHashBytes(Bytes& out, const std::string& hash) {
  Bytes raw;
  for (std::size_t i = 0; i + 1 < hash.size() && raw.size() < 32; i += 2) {
    int hi = hexValue(hash[i]), lo = hexValue(hash[i + 1]);
    raw.push_back(static_cast<char>(hi < 0 || lo < 0 ? 0 : hi * 16 + lo));
  }
  raw.resize(32, '\0');
  out += raw;
}

}  // namespace

bool MessageRecord::fitsFormat() const {
  std::size_t descriptors = 0;
  for (const Segment& s : segments) {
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

Bytes MessageRecord::encode() const {
  if (!fitsFormat())
    throw std::length_error("message record exceeds 65,535 segments or a 4 GiB segment");
  Bytes table;
  Bytes literals;
  std::uint16_t count = 0;
  for (const Segment& s : segments) {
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
    literals += s.bytes;
  }
  Bytes out;
  out.reserve(3 + table.size() + literals.size());
  out.push_back(static_cast<char>(version));
  appendLE16(out, count);
  out += table;
  out += literals;
  return out;
}

MessageRecord MessageRecord::decode(ByteView bytes) {
  if (bytes.size() < 3 || static_cast<std::uint8_t>(bytes[0]) != version)
    throw PackError::corruptRecord("unsupported message record version");
  const std::size_t n = readLE16(bytes.data() + 1);
  struct Descriptor {
    bool isBlob;
    std::uint32_t length;
    std::string hash;
  };
  std::vector<Descriptor> descriptors;
  descriptors.reserve(n);
  std::size_t pos = 3;
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes.size() - pos < 5) throw PackError::corruptRecord("truncated segment table");
    const bool isBlob = bytes[pos] == 1;
    const std::uint32_t length = readLE32(bytes.data() + pos + 1);
    pos += 5;
    std::string hash;
    if (isBlob) {
      if (bytes.size() - pos < 32) throw PackError::corruptRecord("truncated blob hash");
      hash = hexEncode(bytes.substr(pos, 32));
      pos += 32;
    }
    descriptors.push_back({isBlob, length, std::move(hash)});
  }
  MessageRecord record;
  record.segments.reserve(n);
  for (Descriptor& d : descriptors) {
    if (d.isBlob) {
      record.segments.push_back(Segment::blob(std::move(d.hash), d.length));
      continue;
    }
    if (bytes.size() - pos < d.length) throw PackError::corruptRecord("truncated literal run");
    record.segments.push_back(Segment::literal(Bytes(bytes.substr(pos, d.length))));
    pos += d.length;
  }
  return record;
}

std::vector<std::string> MessageRecord::blobHashes() const {
  std::vector<std::string> out;
  for (const Segment& s : segments)
    if (s.kind == Segment::Kind::blob) out.push_back(s.hash);
  return out;
}

Bytes Base64Recipe::encode(ByteView decoded) const {
  const std::string b64 = storage_text::base64Encode(decoded);
  const std::size_t n = b64.size();
  const std::size_t L = lineLength < 1 ? 1 : static_cast<std::size_t>(lineLength);
  const std::string_view eol = usesCRLF ? "\r\n" : "\n";
  if (n == 0) return leadingWhitespace;
  const std::size_t lines = (n + L - 1) / L;
  const std::size_t ends = trailingNewline ? lines : lines - 1;
  Bytes out;
  out.reserve(leadingWhitespace.size() + n + ends * eol.size());
  out += leadingWhitespace;
  for (std::size_t i = 0; i < lines; ++i) {
    out.append(b64, i * L, L);
    if (i + 1 < lines || trailingNewline) out += eol;
  }
  return out;
}

std::optional<std::pair<Base64Recipe, Bytes>> Base64Recipe::analyze(ByteView body) {
  if (body.size() < 8) return std::nullopt;
  std::vector<ByteView> lines = storage_text::splitLines(body);
  if (lines.empty()) return std::nullopt;
  Base64Recipe recipe;
  recipe.leadingWhitespace.clear();
  std::size_t first = 0;
  if (lines[0].empty()) {
    recipe.leadingWhitespace = body[0] == '\r' ? "\r\n" : "\n";
    first = 1;
    if (lines.size() == 1) return std::nullopt;
  }
  const std::size_t L = lines[first].size();
  if (L < 4 || L > 998 || L % 4 != 0) return std::nullopt;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (last ? lines[i].size() > L : lines[i].size() != L) return std::nullopt;
  }
  recipe.lineLength = static_cast<std::int64_t>(L);
  recipe.usesCRLF = body.find("\r\n") != ByteView::npos;
  recipe.trailingNewline = body.back() == '\n';
  Bytes decoded = storage_text::decodeBase64Lenient(body);
  if (decoded.empty()) return std::nullopt;
  if (recipe.encode(decoded) != body) return std::nullopt;
  return std::make_pair(std::move(recipe), std::move(decoded));
}

}  // namespace vb
