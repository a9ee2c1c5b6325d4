/*
 * Reads the raw bytes of a header block into an ordered list of fields and an index from
 * lower-cased name to positions in that list, and answers lookups through the index. The parse
 * forms share one line loop: a field is gathered over its continuation lines and enters the set
 * only when the next field or the end of input completes it, and only if a callback accepts its
 * heap cost. After the first refusal fields are merely counted. An overlong value is kept cut,
 * with the byte range of the whole remembered. firstFieldValue walks the lines for a single field
 * and builds no set.
 */
#include "MailCore/Header.h"
#include "MailCore/HeaderBlock.h"

#include "Foundation/HeapCost.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Charset.h"
#include "MailCore/RFC2047.h"
#include "Foundation/Unicode.h"

namespace vb {

std::string HeaderField::lowercasedName() const { return unicode::lowercased(name); }

std::string HeaderField::decodedValue() const { return RFC2047::decode(rawValue); }

HeaderSet::HeaderSet(std::vector<HeaderField> fields) {
  fields_.reserve(fields.size());
  for (HeaderField& field : fields) append(std::move(field));
}

void HeaderSet::append(HeaderField field) {
  // The index entry is written first: size() is still the position the field is about to take, and
  // the field's name is gone once it has been moved into the list.
  index_[field.lowercasedName()].push_back(fields_.size());
  fields_.push_back(std::move(field));
}

// The estimate is for the set as it stands, so it has to be taken before append. A name seen for
// the first time pays for a new index entry, a repeated one only for the growth of its list of
// positions.
std::uint64_t HeaderSet::appendCost(const HeaderField& field, const std::string& lowercasedName) const {
  std::uint64_t cost = heapcost::of(field.name) + heapcost::of(field.rawValue) + heapcost::growth(fields_);
  const auto positions = index_.find(lowercasedName);
  if (positions == index_.end()) {
    // A node holding the name and its list of positions, the name's text, a first
    // position, and the buckets, which grow with the nodes.
    using Node = std::pair<const std::string, std::vector<std::size_t>>;
    cost += heapcost::block(sizeof(Node) + 2 * sizeof(void*)) + heapcost::of(lowercasedName) +
            heapcost::block(sizeof(std::size_t));
    // A full table is priced as a move to twice the buckets: with 8 names in 8 buckets, the next
    // name adds room for 16 pointers.
    if (index_.size() >= index_.bucket_count()) cost += heapcost::block(2 * index_.bucket_count() * sizeof(void*));
  } else {
    cost += heapcost::growth(positions->second);
  }
  return cost;
}

const std::vector<std::size_t>* HeaderSet::positions(std::string_view name) const {
  auto it = index_.find(unicode::lowercased(name));
  // An empty list counts as no field, so callers may use front() on the result without a further
  // check.
  return it == index_.end() || it->second.empty() ? nullptr : &it->second;
}

std::optional<std::string> HeaderSet::operator[](std::string_view name) const {
  if (const auto* p = positions(name)) return fields_[p->front()].rawValue;
  return std::nullopt;
}

std::optional<HeaderField> HeaderSet::first(std::string_view name) const {
  if (const auto* p = positions(name)) return fields_[p->front()];
  return std::nullopt;
}

std::vector<HeaderField> HeaderSet::all(std::string_view name) const {
  std::vector<HeaderField> result;
  if (const auto* p = positions(name))
    for (std::size_t i : *p) result.push_back(fields_[i]);
  return result;
}

std::optional<std::string> HeaderSet::decoded(std::string_view name) const {
  if (const auto* p = positions(name)) return RFC2047::decode(fields_[p->front()].rawValue);
  return std::nullopt;
}

// For the bytes a CR LF CR LF b CR the result is "a", an empty line and "b".
std::vector<ByteView> splitLines(ByteView bytes) {
  std::vector<ByteView> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == ByteView::npos) break;
    std::size_t end = lf;
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, end - start));
    start = lf + 1;
  }
  if (start < bytes.size()) {
    std::size_t end = bytes.size();
    if (bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

namespace {

// White space and line ends among the code points U+0000…U+00FF.
bool isLatin1Space(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || b == 0x20 || b == 0x85 || b == 0xA0; }

ByteView trimLatin1(ByteView bytes) {
  std::size_t start = 0;
  std::size_t end = bytes.size();
  while (start < end && isLatin1Space(static_cast<unsigned char>(bytes[start]))) ++start;
  while (end > start && isLatin1Space(static_cast<unsigned char>(bytes[end - 1]))) --end;
  return bytes.substr(start, end - start);
}

// Folds only the first argument, and only A to Z, so the second must already be lower case: given
// "To" it could not match.
bool equalsIgnoringCase(ByteView bytes, std::string_view lowercase) {
  if (bytes.size() != lowercase.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowercase[i]) return false;
  }
  return true;
}

}  // namespace

// The value is the search's only state: while it is absent, continuation lines belong to some
// other field and are passed over; once it is set they are appended with their leading blank. The
// bytes come back undecoded.
std::optional<Bytes> firstFieldValue(ByteView header, std::string_view lowercaseName) {
  std::optional<Bytes> value;
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    const std::size_t next = end == ByteView::npos ? header.size() : end + 1;
    if (end == ByteView::npos) end = header.size();
    if (end > start && header[end - 1] == '\r') --end;
    const ByteView line = header.substr(start, end - start);
    start = next;
    if (line.empty()) continue;
    if (line[0] == ASCII::tab || line[0] == ASCII::space) {
      if (value) value->append(line);
      continue;
    }
    // Tested before the colon, so that any line that is not a continuation closes the value, even
    // one that is no field.
    if (value) break;
    const std::size_t colon = line.find(ASCII::colon);
    if (colon == ByteView::npos) continue;
    ByteView name = line.substr(0, colon);
    while (!name.empty() && (name.front() == ASCII::space || name.front() == ASCII::tab)) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ASCII::space || name.back() == ASCII::tab)) name.remove_suffix(1);
    if (equalsIgnoringCase(name, lowercaseName)) value.emplace(line.substr(colon + 1));
  }
  return value;
}

HeaderSet HeaderSet::parse(ByteView bytes) {
  WorkMeter unmetered("a header", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
  return parse(bytes, unmetered);
}

HeaderSet HeaderSet::parse(ByteView bytes, WorkMeter& meter) {
  // Too high a cost shows as an exception from charge(), not as false, so this form never drops a
  // field for its cost: the caller gets either the set or the exception.
  return parse(bytes, SIZE_MAX, [&meter](std::uint64_t cost) {
    meter.charge(cost);
    return true;
  });
}

// Once keeping has turned false it stays false, which is what makes the kept fields an unbroken
// run from the start of the block.
HeaderSet HeaderSet::parse(ByteView bytes, std::size_t maxListed, const Keep& keep) {
  HeaderSet set;
  std::optional<std::string> pendingName;
  Bytes pendingValue;
  bool cut = false;  // the pending value is longer than a value kept
  ByteRange pendingRange;  // where the pending value lies in `bytes`
  bool keeping = true;
  // Up to a byte past the bound, so that the cut can tell where the last character ends.
  auto take = [&](ByteView bytes) {
    // The pending value holds at most maxValueBytes + 1 bytes, so the subtraction cannot wrap. A
    // value of exactly maxValueBytes leaves room for 1 and is not cut; one more byte fills the
    // room and marks it cut.
    const std::size_t room = maxValueBytes + 1 - pendingValue.size();
    if (bytes.size() >= room) cut = true;
    pendingValue.append(bytes.substr(0, room));
  };
  // Keeps or counts the pending field, then clears the state for the next. Without a pending name
  // it counts nothing and drops what continuation lines ahead of the first field have gathered.
  auto complete = [&] {
    if (pendingName) {
      if (keeping && set.size() < maxListed) {
        // A cut value ends before a character it would split, so that UTF-8 stays UTF-8.
        if (cut) pendingValue.resize(unicode::prefixAtSequenceBoundary(pendingValue, maxValueBytes).size());
        // Values: UTF-8, else Windows-1252, else one character per byte (Charset's chain).
        HeaderField field(std::move(*pendingName), Charset::decode(pendingValue));
        // Priced and decided before the set grows, so a refused field never takes room in it.
        keeping = keep(set.appendCost(field, field.lowercasedName()));
        if (keeping) set.append(std::move(field));
        if (keeping && cut) {
          // The count and the range are added together; fieldsNotKept() subtracts one from the
          // other and relies on that.
          ++set.unlisted_;
          set.cutRanges_.emplace_back(set.fields_.size() - 1, pendingRange);
        }
      } else {
        keeping = false;
      }
      if (!keeping) ++set.unlisted_;
    }
    pendingName.reset();
    pendingValue.clear();
    cut = false;
  };
  // Line by line, without a list of them: a header of millions of short lines would
  // take more for that list than for its bytes.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == ByteView::npos ? bytes.size() : end + 1;
    if (end == ByteView::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    const std::size_t lineStart = start;
    const ByteView line = bytes.substr(start, end - start);
    start = next;
    if (line.empty()) continue;  // the caller hands over the header block only
    if (line[0] == ASCII::tab || line[0] == ASCII::space) {
      // Continuation, leading white space included; a field only counted keeps none of it.
      if (keeping) take(line);
      // The range follows every continuation, even when the bytes themselves no longer fit, so it
      // ends where the whole value ends.
      pendingRange.upperBound = end;
      continue;
    }
    // The previous field has to be finished here, before this line overwrites the pending name,
    // value and range.
    complete();
    const std::size_t colon = line.find(ASCII::colon);
    const ByteView name = colon == ByteView::npos ? ByteView{} : trimLatin1(line.substr(0, colon));
    if (!keeping) {
      pendingName.emplace();  // counted when it completes
    } else if (!name.empty()) {
      pendingName = asciiScalarString(name);
      take(line.substr(colon + 1));
    } else {
      // There is no colon, or only white space before it: the entire line, any colon included,
      // becomes the value.
      pendingName = std::string(invalidHeaderName);
      take(line);
    }
    // For "To: x" at offset 10 the colon is at 2 in the line, so the range starts at 13. An
    // invalid line's range starts at the line itself.
    pendingRange = {name.empty() ? lineStart : lineStart + colon + 1, end};
  }
  complete();
  return set;
}

// Only the first field of the name is considered: when that one is whole and a later one was cut,
// the answer is still nullopt.
std::optional<ByteRange> HeaderSet::cutValueRange(std::string_view name) const {
  const auto* p = positions(name);
  if (!p) return std::nullopt;
  for (const auto& [position, range] : cutRanges_)
    if (position == p->front()) return range;
  return std::nullopt;
}

// A folded value comes out on one line, since its line ends were dropped in parsing. No blank is
// added after the colon, because the value still carries its own.
Bytes HeaderSet::serialized() const {
  Bytes out;
  for (const HeaderField& field : fields_) {
    out += field.name;
    out.push_back(ASCII::colon);
    out += field.rawValue;
    out += "\r\n";
  }
  return out;
}

}  // namespace vb
