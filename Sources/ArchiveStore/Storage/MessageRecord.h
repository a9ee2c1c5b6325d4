#pragma once
// The stored form of one message: literal runs of the raw bytes and references to
// deduplicated attachment blobs; and the base64 layout that re-creates a blob's text.

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

struct MessageRecord {
  struct Segment {
    enum class Kind { literal, blob };
    Kind kind = Kind::literal;
    Bytes bytes;          // literal only
    std::string hash;     // blob only: 64 lower-case hex digits
    std::int64_t length = 0;  // blob only: encoded bytes the segment stands for

    static Segment literal(Bytes b) { return Segment{Kind::literal, std::move(b), {}, 0}; }
    static Segment blob(std::string h, std::int64_t len) {
      return Segment{Kind::blob, {}, std::move(h), len};
    }
    friend bool operator==(const Segment&, const Segment&) = default;
  };

  // A segment whose literal bytes lie elsewhere (in the message the record is cut from).
  struct SegmentView {
    Segment::Kind kind = Segment::Kind::literal;
    ByteView bytes;         // literal only
    std::string_view hash;  // blob only
    std::int64_t length = 0;

    static SegmentView literal(ByteView b) { return SegmentView{Segment::Kind::literal, b, {}, 0}; }
    static SegmentView blob(std::string_view h, std::int64_t len) { return SegmentView{Segment::Kind::blob, {}, h, len}; }
  };

  static constexpr std::uint8_t version = 1;
  // What the binary form can hold.
  static constexpr std::size_t maxDescriptors = 65535;
  static constexpr std::uint64_t maxSegmentLength = 0xFFFFFFFFull;

  std::vector<Segment> segments;

  MessageRecord() = default;
  explicit MessageRecord(std::vector<Segment> s) : segments(std::move(s)) {}

  // The binary form. A literal longer than 4 GiB − 1 is written as several literal
  // descriptors (the same bytes); a record that still needs more than 65,535
  // descriptors, or a blob length outside 0 … 4 GiB − 1, is refused with
  // std::length_error — never wrapped.
  Bytes encode() const;
  // The same binary form of segments held elsewhere, written once into its buffer.
  static Bytes encode(const std::vector<SegmentView>& segments);
  // Whether encode() can write this record.
  bool fitsFormat() const;
  static bool fitsFormat(const std::vector<SegmentView>& segments);
  // Throws PackError::corruptRecord with "unsupported message record version",
  // "truncated segment table", "truncated blob hash" or "truncated literal run".
  static MessageRecord decode(ByteView bytes);
  // A segment of a binary form read where it lies: a literal run as a view into that form.
  struct Located {
    Segment::Kind kind = Segment::Kind::literal;
    ByteView bytes;           // literal only
    std::string hash;         // blob only
    std::int64_t length = 0;  // blob only
  };
  // The segments of a binary form without a copy of its literal runs, for a reader that
  // copies them once, where it puts the message together. Throws as decode() does.
  static std::vector<Located> locate(ByteView bytes);
  // The hash of every blob segment in order, repeats included.
  std::vector<std::string> blobHashes() const;

  friend bool operator==(const MessageRecord&, const MessageRecord&) = default;
};

struct Base64Recipe {
  std::int64_t lineLength = 76;
  bool usesCRLF = true;
  bool trailingNewline = true;
  std::string leadingWhitespace;

  // Base64 of decoded laid out as the recipe says. Never fails.
  Bytes encode(ByteView decoded) const;
  // The recipe and decoded bytes that re-create encodedText byte for byte, or nothing.
  static std::optional<std::pair<Base64Recipe, Bytes>> analyze(ByteView encodedText);

  // Compact JSON object with the four field names as keys.
  std::string toJSON() const;
  // Throws std::invalid_argument when a key is missing or of the wrong type.
  static Base64Recipe fromJSON(std::string_view json);

  friend bool operator==(const Base64Recipe&, const Base64Recipe&) = default;
};

}  // namespace vb
