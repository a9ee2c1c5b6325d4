#pragma once
// Memory for the compression encoders. The encoders with large tables (Brotli's hash of
// 32 MiB above a 64 KiB window, LZMA's match finder at about 11 times its dictionary)
// share one budget, so that the import's workers and its solid-block compressions
// together stay within it. Their large blocks, and the encoders' output buffers, come
// from mapped regions that are kept for reuse between calls instead of malloc: malloc's
// per-thread arenas keep what is freed (the process grows with every thread that once
// held a large table), and a fresh mapping is page-faulted anew on every call.
//
// Leases reserve shares of the budget, so that encoders wait for each other rather than
// exceed it together. Regions in use and kept ones stay within it too: before a region is
// mapped anew, kept regions are unmapped, oldest first, as far as needed; a lease alone
// unmaps nothing, since its encoder most likely reuses a kept region. A region that has not
// been reused for keepIdle is unmapped by a background thread, so an idle process holds none.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vb::EncoderMemory {

// Room for a solid block's LZMA (about 50 MiB) or a worker's large tables. Kept regions
// stay resident up to the whole budget, so it is most of what the "smallest" effort adds
// to an import's memory: twice this took an import past its bound of 256 MiB, and gained
// no speed that showed, since the block compressions are what such an import waits for.
inline constexpr std::uint64_t budget = 64ull << 20;
// Encoders that need less than this run without a lease.
inline constexpr std::uint64_t leaseAbove = 8ull << 20;
// Blocks from this size up come from mapped regions; smaller ones from malloc.
inline constexpr std::size_t regionFrom = std::size_t{1} << 20;
inline constexpr std::chrono::milliseconds keepIdle{2000};

// A share of the budget for one encoder call, held for its lifetime. Blocks until the
// share is free; a share larger than the whole budget runs once it has the budget to
// itself, and one below leaseAbove passes at once.
class Lease {
 public:
  explicit Lease(std::uint64_t bytes);
  ~Lease();
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

 private:
  std::uint64_t bytes_;
};

// Allocation for the encoders' C interfaces: nullptr when memory runs out, never throws.
// The contents are whatever the block last held (not zeroed). release accepts nullptr
// and only blocks from allocate.
void* allocate(std::size_t size) noexcept;
void release(void* block) noexcept;

// An output buffer from allocate, released on destruction; empty when memory ran out.
class Scratch {
 public:
  explicit Scratch(std::size_t size) noexcept;
  ~Scratch() { release(data_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  explicit operator bool() const { return data_ != nullptr; }
  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return data_ ? size_ : 0; }

 private:
  std::uint8_t* data_;
  std::size_t size_;
};

struct Usage {
  std::uint64_t leased = 0;
  std::uint64_t cached = 0;   // bytes of the regions kept for reuse
  std::size_t cachedRegions = 0;
  std::uint64_t mapped = 0;   // bytes of all regions, kept or in use
};
Usage usage();

// Unmaps every kept region now.
void releaseCached();

}  // namespace vb::EncoderMemory
