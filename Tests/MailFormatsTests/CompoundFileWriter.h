#pragma once
// Writes small OLE2 compound files for the tests: a tree of storages and streams laid
// out as FAT sectors, directory sectors, mini FAT sectors, the mini stream and then the
// regular streams, each contiguous. The layout is returned beside the bytes so that
// tests can damage chosen FAT words or directory fields.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::testing {

struct CFNode {
  std::string name;  // ASCII
  bool storage = false;
  Bytes data;
  std::vector<CFNode> children;

  static CFNode stream(std::string name, Bytes data) { return {std::move(name), false, std::move(data), {}}; }
  static CFNode folder(std::string name, std::vector<CFNode> children) {
    return {std::move(name), true, {}, std::move(children)};
  }
};

struct CompoundFileLayout {
  Bytes bytes;
  std::size_t sectorSize = 512;
  std::uint32_t directoryStart = 0;
  std::map<std::string, std::uint32_t> entryNumber;  // by path "a/b/c"
  std::map<std::string, std::uint32_t> startSector;  // regular and mini streams by path

  std::size_t sectorOffset(std::uint32_t sector) const { return (sector + 1) * sectorSize; }
  // The FAT sits in sectors 0, 1, ...
  void setFAT(std::uint32_t sector, std::uint32_t next) {
    const std::size_t words = sectorSize / 4;
    std::size_t at = sectorOffset(static_cast<std::uint32_t>(sector / words)) + (sector % words) * 4;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((next >> (8 * i)) & 0xFF);
  }
  std::size_t entryOffset(std::uint32_t entry) const { return sectorOffset(directoryStart) + entry * 128; }
  void setEntry32(std::uint32_t entry, std::size_t field, std::uint32_t value) {
    std::size_t at = entryOffset(entry) + field;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void setHeader32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
};

struct CompoundFileOptions {
  int sectorShift = 9;
  std::uint32_t miniCutoff = 4096;
};

inline CompoundFileLayout writeCompoundFile(const std::vector<CFNode>& top, CompoundFileOptions options = {}) {
  constexpr std::uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noLink = 0xFFFFFFFF;
  const std::size_t ss = std::size_t{1} << options.sectorShift;
  const std::size_t wordsPerSector = ss / 4;

  struct Flat {
    std::string name, path;
    std::uint8_t type;
    const Bytes* data;
    std::vector<std::uint32_t> kids;
    std::uint32_t left = noLink, right = noLink, child = noLink, start = endOfChain;
    std::uint64_t size = 0;
  };
  std::vector<Flat> flat;
  static const Bytes none;
  flat.push_back({"Root Entry", "", 5, &none, {}});
  auto add = [&](auto& self, const std::vector<CFNode>& nodes, std::uint32_t parent, const std::string& prefix) -> void {
    for (const CFNode& n : nodes) {
      const std::uint32_t index = static_cast<std::uint32_t>(flat.size());
      const std::string path = prefix.empty() ? n.name : prefix + "/" + n.name;
      flat.push_back({n.name, path, static_cast<std::uint8_t>(n.storage ? 1 : 2), &n.data, {}});
      flat[parent].kids.push_back(index);
      if (n.storage) self(self, n.children, index, path);
    }
  };
  add(add, top, 0, "");

  // Siblings as a balanced tree in the order compound files sort names: shorter names
  // first, then by upper-cased text.
  auto key = [&](std::uint32_t i) {
    std::string upper = flat[i].name;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return std::make_pair(upper.size(), upper);
  };
  auto build = [&](auto& self, std::vector<std::uint32_t>& ids, std::size_t lo, std::size_t hi) -> std::uint32_t {
    if (lo >= hi) return noLink;
    std::size_t mid = (lo + hi) / 2;
    flat[ids[mid]].left = self(self, ids, lo, mid);
    flat[ids[mid]].right = self(self, ids, mid + 1, hi);
    return ids[mid];
  };
  for (auto& f : flat) {
    std::vector<std::uint32_t> ids = f.kids;
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    f.child = build(build, ids, 0, ids.size());
  }

  // The mini stream and the regular streams.
  Bytes mini;
  std::vector<std::uint32_t> miniFAT;
  Bytes regular;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> regularRuns;  // entry, sector count
  for (std::uint32_t i = 1; i < flat.size(); ++i) {
    Flat& f = flat[i];
    if (f.type != 2) continue;
    f.size = f.data->size();
    if (f.size == 0) continue;
    if (f.size < options.miniCutoff) {
      const std::uint32_t first = static_cast<std::uint32_t>(mini.size() / 64);
      f.start = first;
      const std::uint32_t count = static_cast<std::uint32_t>((f.size + 63) / 64);
      mini += *f.data;
      mini.resize((first + count) * 64, '\0');
      for (std::uint32_t k = 0; k < count; ++k) miniFAT.push_back(k + 1 == count ? endOfChain : first + k + 1);
    } else {
      const std::uint32_t count = static_cast<std::uint32_t>((f.size + ss - 1) / ss);
      regularRuns.push_back({i, count});
    }
  }
  const std::uint32_t dirSectors = static_cast<std::uint32_t>((flat.size() * 128 + ss - 1) / ss);
  const std::uint32_t miniFATSectors = static_cast<std::uint32_t>((miniFAT.size() * 4 + ss - 1) / ss);
  const std::uint32_t miniSectors = static_cast<std::uint32_t>((mini.size() + ss - 1) / ss);
  std::uint32_t regularSectors = 0;
  for (auto& run : regularRuns) regularSectors += run.second;
  const std::uint32_t rest = dirSectors + miniFATSectors + miniSectors + regularSectors;
  std::uint32_t fatSectors = 1;
  while (fatSectors * wordsPerSector < fatSectors + rest) ++fatSectors;

  std::vector<std::uint32_t> fat(fatSectors * wordsPerSector, freeSector);
  std::uint32_t next = 0;
  for (std::uint32_t k = 0; k < fatSectors; ++k) fat[next++] = 0xFFFFFFFD;
  auto run = [&](std::uint32_t count) {
    const std::uint32_t first = next;
    for (std::uint32_t k = 0; k < count; ++k, ++next) fat[next] = k + 1 == count ? endOfChain : next + 1;
    return count ? first : endOfChain;
  };
  const std::uint32_t dirStart = run(dirSectors);
  const std::uint32_t miniFATStart = run(miniFATSectors);
  const std::uint32_t miniStart = run(miniSectors);
  flat[0].start = miniStart;
  flat[0].size = mini.size();
  CompoundFileLayout layout;
  for (auto& [entry, count] : regularRuns) {
    flat[entry].start = run(count);
    Bytes piece = *flat[entry].data;
    piece.resize(count * ss, '\0');
    regular += piece;
  }

  Bytes out(512, '\0');
  const char sig[] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
  out.replace(0, 8, sig, 8);
  auto put16 = [&](Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
  };
  auto put32 = [&](Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put16(out, 24, 0x003E);
  put16(out, 26, options.sectorShift == 12 ? 4 : 3);
  put16(out, 28, 0xFFFE);
  put16(out, 30, static_cast<std::uint16_t>(options.sectorShift));
  put16(out, 32, 6);
  if (options.sectorShift == 12) put32(out, 40, dirSectors);
  put32(out, 44, fatSectors);
  put32(out, 48, dirStart);
  put32(out, 56, options.miniCutoff);
  put32(out, 60, miniFATStart);
  put32(out, 64, miniFATSectors);
  put32(out, 68, endOfChain);
  put32(out, 72, 0);
  for (std::size_t i = 0; i < 109; ++i) put32(out, 76 + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : freeSector);
  out.resize(ss, '\0');

  for (std::uint32_t w : fat) appendLE32(out, w);
  Bytes dir;
  for (auto& f : flat) {
    Bytes slot(128, '\0');
    for (std::size_t c = 0; c < f.name.size() && c < 31; ++c) slot[2 * c] = f.name[c];
    put16(slot, 64, static_cast<std::uint16_t>((std::min<std::size_t>(f.name.size(), 31) + 1) * 2));
    slot[66] = static_cast<char>(f.type);
    slot[67] = 1;  // black
    put32(slot, 68, f.left);
    put32(slot, 72, f.right);
    put32(slot, 76, f.child);
    put32(slot, 116, f.type == 1 ? 0 : f.start);
    put32(slot, 120, static_cast<std::uint32_t>(f.size));
    if (options.sectorShift == 12) put32(slot, 124, static_cast<std::uint32_t>(f.size >> 32));
    dir += slot;
  }
  dir.resize(dirSectors * ss, '\0');
  out += dir;
  Bytes miniFATBytes;
  for (std::uint32_t w : miniFAT) appendLE32(miniFATBytes, w);
  miniFATBytes.resize(miniFATSectors * ss, '\xFF');
  out += miniFATBytes;
  Bytes miniBytes = mini;
  miniBytes.resize(miniSectors * ss, '\0');
  out += miniBytes;
  out += regular;

  layout.bytes = std::move(out);
  layout.sectorSize = ss;
  layout.directoryStart = dirStart;
  for (std::uint32_t i = 0; i < flat.size(); ++i) {
    layout.entryNumber[flat[i].path] = i;
    if (flat[i].type == 2) layout.startSector[flat[i].path] = flat[i].start;
  }
  return layout;
}

}  // namespace vb::testing
