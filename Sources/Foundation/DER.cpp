#include "Foundation/DER.h"

#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"

namespace vb::DER {

Bytes length(std::uint64_t n) {
  Bytes out;
  if (n < 128) {
    out.push_back(static_cast<char>(n));
    return out;
  }
  Bytes bytes;
  while (n > 0) {
    bytes.insert(bytes.begin(), static_cast<char>(n & 0xFF));
    n >>= 8;
  }
  out.push_back(static_cast<char>(0x80 | bytes.size()));
  out += bytes;
  return out;
}

Bytes encode(std::uint8_t tag, ByteView contents) {
  Bytes out;
  out.push_back(static_cast<char>(tag));
  out += length(contents.size());
  out.append(contents);
  return out;
}

Bytes sequence(const std::vector<Bytes>& parts) {
  Bytes joined;
  for (const auto& p : parts) joined += p;
  return encode(0x30, joined);
}

Bytes integer(std::uint64_t value) {
  Bytes bytes;
  do {
    bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
    value >>= 8;
  } while (value > 0);
  if (static_cast<unsigned char>(bytes[0]) >= 0x80) bytes.insert(bytes.begin(), '\0');
  return encode(0x02, bytes);
}

Bytes integerFromBytes(ByteView magnitude) {
  Bytes bytes(magnitude);
  if (bytes.empty()) bytes.push_back('\0');
  std::size_t drop = 0;
  while (bytes.size() - drop > 1 && bytes[drop] == '\0' && static_cast<unsigned char>(bytes[drop + 1]) < 0x80) ++drop;
  bytes.erase(0, drop);
  if (static_cast<unsigned char>(bytes[0]) >= 0x80) bytes.insert(bytes.begin(), '\0');
  return encode(0x02, bytes);
}

Bytes octetString(ByteView bytes) { return encode(0x04, bytes); }

Bytes boolean(bool value) { return encode(0x01, value ? Bytes(1, '\xFF') : Bytes(1, '\0')); }

Bytes null() { return Bytes("\x05\x00", 2); }

Bytes objectIdentifier(std::string_view dotted) {
  std::vector<std::uint64_t> arcs;
  while (!dotted.empty()) {
    std::size_t dot = dotted.find('.');
    std::string_view piece = dotted.substr(0, dot);
    dotted = dot == std::string_view::npos ? std::string_view() : dotted.substr(dot + 1);
    if (piece.empty()) continue;
    if (auto n = parseInteger<std::uint64_t>(piece)) arcs.push_back(*n);
  }
  if (arcs.size() < 2) return {};
  if (arcs[0] > 6 || arcs[1] > 255 || arcs[0] * 40 + arcs[1] > 255) return {};
  Bytes contents;
  contents.push_back(static_cast<char>(arcs[0] * 40 + arcs[1]));
  for (std::size_t i = 2; i < arcs.size(); ++i) {
    std::uint64_t v = arcs[i];
    Bytes groups;
    groups.push_back(static_cast<char>(v & 0x7F));
    v >>= 7;
    while (v > 0) {
      groups.insert(groups.begin(), static_cast<char>(0x80 | (v & 0x7F)));
      v >>= 7;
    }
    contents += groups;
  }
  return encode(0x06, contents);
}

std::optional<Element> element(ByteView data, std::int64_t at) {
  const auto size = static_cast<std::int64_t>(data.size());
  if (at < 0 || at >= size) return std::nullopt;
  auto byte = [&](std::int64_t i) { return static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)]); };
  std::uint8_t tag = byte(at);
  if (at + 1 >= size) return std::nullopt;
  std::uint8_t first = byte(at + 1);
  std::uint64_t contentLength;
  std::int64_t contentStart;
  if (first < 0x80) {
    contentLength = first;
    contentStart = at + 2;
  } else {
    int n = first & 0x7F;
    if (n == 0 || n > 4) return std::nullopt;
    if (size - (at + 2) < n) return std::nullopt;
    contentLength = 0;
    for (int i = 0; i < n; ++i) contentLength = (contentLength << 8) | byte(at + 2 + i);
    contentStart = at + 2 + n;
  }
  if (contentLength > static_cast<std::uint64_t>(size - contentStart)) return std::nullopt;
  Element e;
  e.tag = tag;
  e.start = at;
  e.contents = {contentStart, contentStart + static_cast<std::int64_t>(contentLength)};
  e.end = e.contents.upperBound;
  return e;
}

std::vector<Element> children(const Element& parent, ByteView data) {
  std::vector<Element> result;
  std::int64_t position = parent.contents.lowerBound;
  while (position < parent.contents.upperBound) {
    auto child = element(data, position);
    if (!child) break;
    result.push_back(*child);
    position = child->end;
  }
  return result;
}

std::optional<Element> firstElement(ByteView data, std::uint8_t tag, std::int64_t from, std::optional<std::int64_t> to,
                                    int depth, const std::function<bool(ByteView)>& where) {
  if (depth > maximumDepth) return std::nullopt;
  const auto size = static_cast<std::int64_t>(data.size());
  std::int64_t windowEnd = to ? std::min(*to, size) : size;
  if (from < 0 || from >= windowEnd) return std::nullopt;
  std::int64_t position = from;
  while (position < windowEnd) {
    auto e = element(data, position);
    if (!e || e->end > windowEnd) return std::nullopt;
    if (e->tag == tag && (!where || where(body(*e, data)))) return e;
    if (e->isConstructed()) {
      if (auto inner = firstElement(data, tag, e->contents.lowerBound, e->contents.upperBound, depth + 1, where))
        return inner;
    }
    if (e->end <= position) return std::nullopt;
    position = e->end;
  }
  return std::nullopt;
}

Bytes body(const Element& e, ByteView data) {
  if (e.contents.lowerBound < 0 || e.contents.upperBound > static_cast<std::int64_t>(data.size()) ||
      e.contents.lowerBound > e.contents.upperBound)
    return {};
  return Bytes(data.substr(static_cast<std::size_t>(e.contents.lowerBound), static_cast<std::size_t>(e.contents.count())));
}

std::optional<std::int64_t> integerValue(const Element& e, ByteView data) {
  Bytes content = body(e, data);
  if (content.empty() || content.size() > 8) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : content) value = (value << 8) | static_cast<std::uint8_t>(c);
  return static_cast<std::int64_t>(value);
}

std::optional<Date> generalizedTime(const Element& e, ByteView data) {
  Bytes t = body(e, data);
  // yyyyMMddHHmmss, then optionally "." and 1 to 3 digits, then "Z" and nothing more.
  if (t.size() < 15 || t.back() != 'Z') return std::nullopt;
  for (std::size_t i = 0; i < 14; ++i)
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  double fraction = 0;
  std::size_t rest = t.size() - 15;  // characters between the seconds and "Z"
  if (rest > 0) {
    if (t[14] != '.' || rest < 2 || rest > 4) return std::nullopt;
    int digits = 0;
    double divisor = 1;
    for (std::size_t i = 15; i < t.size() - 1; ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      digits = digits * 10 + (t[i] - '0');
      divisor *= 10;
    }
    fraction = digits / divisor;
  }
  auto num = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  int second = num(12, 2);
  if (second > 59) return std::nullopt;
  auto seconds = iso8601::secondsFromCivil(num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), second);
  if (!seconds) return std::nullopt;
  return Date{static_cast<double>(*seconds) + fraction};
}

}  // namespace vb::DER
