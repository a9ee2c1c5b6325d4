#pragma once
// Header fields and header sets: the header block of a message or of a MIME part, in
// the order the fields stand, with case-insensitive lookup by name. Parsing never fails.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/ByteScanner.h"

namespace vb {

// The name a line that is not a field is kept under.
inline constexpr std::string_view invalidHeaderName = "X-Invalid-Header";

struct HeaderField {
  std::string name;      // as written, trimmed; never empty
  std::string rawValue;  // everything after the first colon, continuations joined on; not trimmed

  HeaderField() = default;
  HeaderField(std::string name, std::string rawValue) : name(std::move(name)), rawValue(std::move(rawValue)) {}

  std::string lowercasedName() const;
  // rawValue with its encoded words decoded, without surrounding white space.
  std::string decodedValue() const;

  friend bool operator==(const HeaderField&, const HeaderField&) = default;
};

class HeaderSet {
 public:
  HeaderSet() = default;
  explicit HeaderSet(std::vector<HeaderField> fields);

  const std::vector<HeaderField>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }
  std::size_t size() const { return fields_.size(); }

  void append(HeaderField field);
  // What appending the field would add to the heap, spare room of the lists included.
  std::uint64_t appendCost(const HeaderField& field, const std::string& lowercasedName) const;

  // The raw value of the first field with that name (any case); nullopt when none.
  std::optional<std::string> operator[](std::string_view name) const;
  std::optional<HeaderField> first(std::string_view name) const;
  // Every field with that name, in order.
  std::vector<HeaderField> all(std::string_view name) const;
  // The first field's raw value with its encoded words decoded; nullopt when none.
  std::optional<std::string> decoded(std::string_view name) const;

  // Any bytes to a header set; lines that are not fields become "X-Invalid-Header", and a
  // value longer than maxValueBytes is kept cut.
  static HeaderSet parse(ByteView bytes);
  // As parse(bytes), each field charged to the meter at what it and its place in the set
  // take on the heap, before the set grows by it. Throws WorkMeter::Exhausted.
  static HeaderSet parse(ByteView bytes, WorkMeter& meter);
  // The most bytes of one field's value a set keeps: far more than mail writes in a field
  // (a list of as many recipients as a message lists fits), and what keeps a field written
  // to fill a message from costing its size again in every text made of it. A longer value
  // is kept cut, at a character, and counted in unlistedFields().
  static constexpr std::size_t maxValueBytes = std::size_t{1} << 20;
  // Decides whether a field is kept, given what keeping it takes on the heap.
  using Keep = std::function<bool(std::uint64_t cost)>;
  // As parse(bytes), keeping the first fields only: at most `maxListed`, and only as long
  // as `keep` takes each one's cost. The fields after the first one refused are counted,
  // not kept (nor decoded), so that the fields kept are the block's first ones in order.
  static HeaderSet parse(ByteView bytes, std::size_t maxListed, const Keep& keep);
  // The fields of the parsed block not listed whole: counted but not kept, or kept cut.
  // 0 when the set is whole.
  std::size_t unlistedFields() const { return unlisted_; }
  // Of those, the fields only counted, not kept at all.
  std::size_t fieldsNotKept() const { return unlisted_ - cutRanges_.size(); }
  // Where the whole value of the first field of that name lies in the parsed bytes when
  // the set keeps it cut: from after its colon to the end of its last line, still folded.
  // nullopt when that value is kept whole, or there is no such field. A reader that needs
  // every byte of a long value (an address list, a boundary) reads it there.
  std::optional<ByteRange> cutValueRange(std::string_view name) const;
  // name ":" rawValue CR LF for each field; no blank line at the end.
  Bytes serialized() const;

 private:
  // Positions of fields_ by lower-cased name. Points to fields_[i] by index only.
  const std::vector<std::size_t>* positions(std::string_view name) const;

  std::vector<HeaderField> fields_;
  std::unordered_map<std::string, std::vector<std::size_t>> index_;
  std::size_t unlisted_ = 0;
  // (position in fields_, whole value's range) of each field kept cut; few, if any.
  std::vector<std::pair<std::size_t, ByteRange>> cutRanges_;
};

// Lines split at LF; one CR before each LF is dropped, and one at the very end of the
// last line. Input ending in LF gives no empty last line; empty input gives no lines.
// The views point into `bytes`.
std::vector<ByteView> splitLines(ByteView bytes);

}  // namespace vb
