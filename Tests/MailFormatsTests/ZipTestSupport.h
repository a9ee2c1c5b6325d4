#pragma once
// Writes ZIP archives in the test, member by member, so that each fault can be put in on
// purpose: wrong CRCs, sizes that claim more than the data, ZIP64 fields, odd names.
// Also runs the command-line tools that serve as oracles.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::testing {

// Deflated at the best compression; `windowBits` as zlib takes it (-15 raw, 31 gzip).
inline Bytes deflated(const Bytes& input, int windowBits) {
  z_stream s{};
  if (deflateInit2(&s, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  Bytes out(deflateBound(&s, input.size()), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  s.avail_in = static_cast<uInt>(input.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline Bytes rawDeflate(const Bytes& input) { return deflated(input, -15); }
inline Bytes gzipped(const Bytes& input) { return deflated(input, 15 + 16); }

inline std::uint32_t crcOf(const Bytes& data) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

struct ZipMember {
  std::string name;
  Bytes data{};
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  std::optional<std::uint32_t> crc{};                // the true CRC-32 unless set
  std::optional<std::uint64_t> claimedSize{};        // the true size unless set
  std::optional<std::uint64_t> claimedCompressed{};  // the true compressed size unless set
  bool zip64 = false;  // sizes and offset in a ZIP64 extra block, 0xFFFFFFFF in the header
  // Only a directory record, pointing at the data of this earlier member (its own data,
  // method and sizes are not used): entries that share one member, as no zip tool writes.
  std::optional<std::size_t> sharingDataOf{};
  // `data` is the member's raw deflate stream as it stands (with `crc` and `claimedSize`
  // set): a large member made beforehand without holding what it unpacks to.
  bool alreadyDeflated = false;
};

// `size` zero bytes as one raw deflate stream, made a megabyte at a time, and their CRC-32.
inline std::pair<Bytes, std::uint32_t> deflatedZeros(std::uint64_t size) {
  z_stream s{};
  if (deflateInit2(&s, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  const Bytes megabyte(1 << 20, '\0');
  Bytes out;
  char buffer[1 << 16];
  std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  for (std::uint64_t done = 0; done < size || s.avail_in > 0;) {
    if (s.avail_in == 0) {
      const auto piece = static_cast<uInt>(std::min<std::uint64_t>(megabyte.size(), size - done));
      s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(megabyte.data()));
      s.avail_in = piece;
      crc = static_cast<std::uint32_t>(crc32(crc, s.next_in, piece));
      done += piece;
    }
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    if (deflate(&s, Z_NO_FLUSH) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
    out.append(buffer, sizeof buffer - s.avail_out);
  }
  for (int result = Z_OK; result != Z_STREAM_END;) {
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    result = deflate(&s, Z_FINISH);
    if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate");
    out.append(buffer, sizeof buffer - s.avail_out);
  }
  deflateEnd(&s);
  return {std::move(out), crc};
}

struct ZipOptions {
  std::string comment{};
  bool zip64End = false;  // ZIP64 end record and locator, 0xFFFFFFFF as the 32-bit offset
};

inline Bytes buildZip(const std::vector<ZipMember>& members, const ZipOptions& options = {}) {
  Bytes out;
  Bytes directory;
  std::vector<std::uint64_t> offsets;
  for (const ZipMember& entry : members) {
    const ZipMember& m = entry.sharingDataOf ? members.at(*entry.sharingDataOf) : entry;
    const Bytes stored = m.method == 8 && !m.alreadyDeflated ? rawDeflate(m.data) : m.data;
    const std::uint32_t crc = m.crc.value_or(crcOf(m.data));
    const std::uint64_t size = m.claimedSize.value_or(m.data.size());
    const std::uint64_t compressed = m.claimedCompressed.value_or(stored.size());
    const std::uint64_t offset = entry.sharingDataOf ? offsets.at(*entry.sharingDataOf) : out.size();
    offsets.push_back(offset);
    auto field32 = [&](std::uint64_t v) { return m.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v); };
    Bytes extra;
    if (m.zip64) {
      appendLE16(extra, 0x0001);
      appendLE16(extra, 24);
      appendLE64(extra, size);
      appendLE64(extra, compressed);
      appendLE64(extra, offset);
    }
    if (!entry.sharingDataOf) {
      appendLE32(out, 0x04034B50);
      appendLE16(out, 20);
      appendLE16(out, m.flags);
      appendLE16(out, m.method);
      appendLE16(out, m.dosTime);
      appendLE16(out, m.dosDate);
      appendLE32(out, crc);
      appendLE32(out, field32(compressed));
      appendLE32(out, field32(size));
      appendLE16(out, static_cast<std::uint16_t>(m.name.size()));
      appendLE16(out, 0);
      out += m.name;
      out += stored;
    }

    appendLE32(directory, 0x02014B50);
    appendLE16(directory, 20);
    appendLE16(directory, 20);
    appendLE16(directory, m.flags);
    appendLE16(directory, m.method);
    appendLE16(directory, m.dosTime);
    appendLE16(directory, m.dosDate);
    appendLE32(directory, crc);
    appendLE32(directory, field32(compressed));
    appendLE32(directory, field32(size));
    appendLE16(directory, static_cast<std::uint16_t>(entry.name.size()));
    appendLE16(directory, static_cast<std::uint16_t>(extra.size()));
    appendLE16(directory, 0);
    appendLE16(directory, 0);
    appendLE16(directory, 0);
    appendLE32(directory, 0);
    appendLE32(directory, field32(offset));
    directory += entry.name;
    directory += extra;
  }
  const std::uint64_t directoryOffset = out.size();
  out += directory;
  if (options.zip64End) {
    const std::uint64_t record = out.size();
    appendLE32(out, 0x06064B50);
    appendLE64(out, 44);
    appendLE16(out, 45);
    appendLE16(out, 45);
    appendLE32(out, 0);
    appendLE32(out, 0);
    appendLE64(out, members.size());
    appendLE64(out, members.size());
    appendLE64(out, directory.size());
    appendLE64(out, directoryOffset);
    appendLE32(out, 0x07064B50);
    appendLE32(out, 0);
    appendLE64(out, record);
    appendLE32(out, 1);
  }
  appendLE32(out, 0x06054B50);
  appendLE16(out, 0);
  appendLE16(out, 0);
  appendLE16(out, static_cast<std::uint16_t>(members.size()));
  appendLE16(out, static_cast<std::uint16_t>(members.size()));
  appendLE32(out, static_cast<std::uint32_t>(directory.size()));
  appendLE32(out, options.zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directoryOffset));
  appendLE16(out, static_cast<std::uint16_t>(options.comment.size()));
  out += options.comment;
  return out;
}

// The standard output of a shell command; throws when it fails.
inline std::string runTool(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen: " + command);
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (::pclose(pipe) != 0) throw std::runtime_error("command failed: " + command);
  return output;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return result;
}

}  // namespace vb::testing
