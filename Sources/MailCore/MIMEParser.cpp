#include "MailCore/MIMEParser.h"

#include "Foundation/HeapCost.h"
#include "MailCore/Charset.h"
#include "MailCore/HeaderBlock.h"

namespace vb {

namespace {

bool isMessageType(const std::string& value) { return value == "message/rfc822" || value == "message/global"; }

bool isMultipartType(std::string_view value) { return value.substr(0, value.find('/')) == "multipart"; }

// The state of one tree's parse: where the work goes, and whether parts are still kept.
struct Listing {
  WorkMeter& meter;  // what is held while only counting
  WorkMeter& tree;   // what the tree keeps
  WorkMeter& scan;   // the bytes searched for blank lines and delimiters down to maxDepth
  WorkMeter& deepScan;  // the same below maxDepth, where parts are only counted
  bool bounded;      // false for a meter without a limit: no budget limits the tree
  std::size_t parts = 0;  // parts below the root met so far, kept or counted
  std::size_t kept = 0;   // of those, kept in the tree
  std::size_t attachedFields = 0;  // fields of attached messages given an allowance so far
  bool listing = true;    // false once the tree stopped keeping parts

  // Charges what keeping something costs the tree; false, and nothing more kept from now
  // on, when it does not fit. A meter that ran out is a refusal, not a tree too large to
  // list; what the tree kept before stays.
  bool keep(std::uint64_t units) {
    if (!listing) return false;
    try {
      tree.charge(units);
      return true;
    } catch (const WorkMeter::Exhausted&) {
      if (meter.isSpent()) throw;
      listing = false;
      return false;
    }
  }
  // Charges searching `bytes` of a part at `depth`; false when the search budget is spent,
  // and the part is then not looked into: what lies below it goes uncounted. Down to
  // maxDepth the budget covers every shape (each level searches at most the message twice);
  // below it, where only counting is left, it bounds the work of deep nesting. The search
  // budgets have no parent: a charge of nothing to the caller's meter looks at its
  // cancellation before each search.
  bool search(std::uint64_t bytes, int depth) {
    meter.charge(0);
    WorkMeter& budget = depth <= MIMEParser::maxDepth ? scan : deepScan;
    if (!budget.fits(bytes)) return false;
    budget.charge(bytes);
    return true;
  }
};

// A part's header block and where its body starts.
struct HeaderAndBody {
  ByteView header;
  std::size_t bodyStart;
};

HeaderAndBody headerOf(ByteView bytes, const std::string& parentType) {
  HeaderAndBody result{bytes, bytes.size()};
  if (auto split = splitHeaderAndBody(bytes)) result = {split->header, split->bodyStart};
  // A body part of a multipart that begins with a line end has no header fields
  // (RFC 2046): that line end is the blank line, and everything after it is body.
  // Searching for the first blank line alone would read the body's first paragraph as
  // header fields, which breaks every digest part (they start with a blank line before
  // the attached message) and hides the text of header-less parts. A whole message, or
  // an attached one, that starts with a stray line end keeps the plain search, which
  // finds the fields that follow it.
  const std::size_t leadingLineEnd = bytes.starts_with("\r\n") ? 2 : bytes.starts_with("\n") ? 1 : 0;
  if (isMultipartType(parentType) && leadingLineEnd > 0 && !result.header.empty())
    result = {bytes.substr(0, 0), leadingLineEnd};
  return result;
}

// The content type of a part the tree does not keep, read from its header block.
ParameterizedHeader typeOf(ByteView headerBlock, const std::string& parentType) {
  const std::optional<Bytes> field = firstFieldValue(headerBlock, "content-type");
  const std::string decoded = field ? Charset::decode(*field) : std::string();
  if (auto parsed = ParameterizedHeader::parse(field ? std::optional<std::string_view>(decoded) : std::nullopt))
    return std::move(*parsed);
  return ParameterizedHeader(parentType == "multipart/digest" ? "message/rfc822" : "text/plain", {});
}

// The ranges of the parts directly below a part of type `type` whose body is `bodyRange`
// (at `depth`), its search charged: none for a leaf, and none where the budgets cannot
// hold the search or the lists it makes (those parts go uncounted; they never refuse the
// message).
std::vector<ByteRange> partsBelow(ByteView raw, ByteRange bodyRange, const ParameterizedHeader& type, int depth,
                                  Listing& listing) {
  const auto boundary = type.boundary();
  if (type.mediaType() == "multipart" && boundary && !boundary->empty()) {
    if (!listing.search(bodyRange.size(), depth + 1)) return {};
    std::vector<ByteRange> parts = MIMEParser::splitMultipart(raw, bodyRange, *boundary);
    // The lists of delimiter lines and parts the split made, held while the parts below are
    // read (the children's list the tree keeps is charged with each child).
    const std::uint64_t held = 2 * heapcost::of(parts);
    if (!listing.meter.fits(held)) return {};
    listing.meter.charge(held);
    return parts;
  }
  if (isMessageType(type.value) && !bodyRange.empty()) return {bodyRange};
  return {};
}

// Counts the parts nested at maxCountedDepth and below, from the one at `range` down,
// without recursion: a chain of thousands of levels is counted whole, within the budget
// for searching deep nesting.
void countNested(ByteView raw, ByteRange range, int depth, const std::string& parentType, Listing& listing) {
  struct Pending {
    ByteRange range;
    int depth;
    std::string parentType;
  };
  std::vector<Pending> pending{{range, depth, parentType}};
  while (!pending.empty()) {
    Pending part = std::move(pending.back());
    pending.pop_back();
    part.range.upperBound = std::min(part.range.upperBound, raw.size());
    part.range.lowerBound = std::min(part.range.lowerBound, part.range.upperBound);
    const ByteView bytes = raw.substr(part.range.lowerBound, part.range.size());
    ++listing.parts;
    // Charged what the search for the blank line read: a chain's levels each read their
    // own header, not again all that lies below it.
    const HeaderAndBody split = headerOf(bytes, part.parentType);
    if (!listing.search(split.bodyStart, part.depth)) continue;
    const ParameterizedHeader type = typeOf(split.header, part.parentType);
    const std::vector<ByteRange> below = partsBelow(
        raw, ByteRange{part.range.lowerBound + split.bodyStart, part.range.upperBound}, type, part.depth, listing);
    // In reverse, so that the parts are met in message order.
    for (auto it = below.rbegin(); it != below.rend(); ++it) pending.push_back({*it, part.depth + 1, type.value});
  }
}

// One part and what lies below it: its node while the tree lists parts and the part lies
// within maxDepth, else null (the part and those below it only counted, down to
// maxCountedDepth). `parentType` is the enclosing part's content type value, empty for the
// root.
std::shared_ptr<MIMEPart> parseNode(ByteView raw, ByteRange range, int depth, const std::shared_ptr<MIMEPart>& parent,
                                    const std::string& parentType, Listing& listing) {
  range.upperBound = std::min(range.upperBound, raw.size());
  range.lowerBound = std::min(range.lowerBound, range.upperBound);
  const ByteView bytes = raw.substr(range.lowerBound, range.size());
  if (depth > 0) ++listing.parts;

  // The search for the blank line reads up to the body, at most the whole part.
  if (depth > 0 && !listing.search(bytes.size(), depth)) return nullptr;
  const HeaderAndBody split = headerOf(bytes, parentType);
  const ByteView headerBlock = split.header;
  const std::size_t bodyStart = split.bodyStart;
  const ByteRange bodyRange{range.lowerBound + bodyStart, range.upperBound};

  std::shared_ptr<MIMEPart> part;
  // The same parts are listed whatever the meter, so that a message read back lists as it
  // did when it was stored.
  if (listing.listing && depth > 0 && listing.kept >= MIMEParser::maxListedParts) listing.listing = false;
  if (depth == 0) {
    // The top-level fields are what a stored message is found by: the first ones are kept
    // whatever their number, each with an allowance of its own, and the rest counted.
    if (listing.bounded) listing.tree.allow(MIMEParser::partAllowance);
    if (!listing.keep(MIMEParser::partCost)) throw WorkMeter::Exhausted(listing.tree.input(), listing.tree.limit());
    const auto keepField = [&listing](std::uint64_t cost) {
      if (listing.bounded) listing.tree.allow(MIMEParser::fieldAllowance);
      return listing.keep(cost);
    };
    HeaderSet headers = [&] {
      try {
        return HeaderSet::parse(headerBlock, MIMEParser::maxListedFields, keepField);
      } catch (const WorkMeter::Exhausted&) {
        // Only a message whose whole budget ran out is refused for its header; the words say so.
        throw WorkMeter::Exhausted(listing.meter.input() + ": its header", listing.meter.limit());
      }
    }();
    part = std::make_shared<MIMEPart>(std::move(headers), range,
                                      ByteRange{range.lowerBound, range.lowerBound + headerBlock.size()}, bodyRange);
    if (parent) part->setParent(parent);
  } else if (listing.listing && depth <= MIMEParser::maxDepth) {
    if (listing.bounded) listing.tree.allow(MIMEParser::partAllowance);
    if (listing.keep(MIMEParser::partCost)) {
      std::optional<HeaderSet> headers;
      const bool attachedMessage = listing.bounded && isMessageType(parentType);
      const auto keepField = [&listing, attachedMessage](std::uint64_t cost) {
        if (attachedMessage && listing.attachedFields < MIMEParser::maxAllowedAttachedFields) {
          ++listing.attachedFields;
          listing.tree.allow(MIMEParser::fieldAllowance);
        }
        listing.tree.charge(cost);
        return true;
      };
      try {
        headers.emplace(HeaderSet::parse(headerBlock, SIZE_MAX, keepField));
      } catch (const WorkMeter::Exhausted&) {
        if (listing.meter.isSpent()) throw;
        listing.listing = false;
      }
      if (headers) {
        part = std::make_shared<MIMEPart>(std::move(*headers), range,
                                          ByteRange{range.lowerBound, range.lowerBound + headerBlock.size()}, bodyRange);
        // Before anything reads the content type: a digest's untyped parts are messages.
        if (parent) part->setParent(parent);
        ++listing.kept;
      }
    }
  }
  ParameterizedHeader type;
  // A Content-Type the header keeps cut is read whole, so that a boundary past the cut
  // still splits the parts; its reading is held beside the bytes while it lasts.
  const auto cutType = part ? part->headers().cutValueRange("content-type") : std::nullopt;
  if (part && !(cutType && listing.meter.fits(3 * cutType->size()))) {
    type = part->contentType();
  } else {
    if (cutType) listing.meter.charge(3 * cutType->size());
    type = typeOf(headerBlock, parentType);
    if (part) {
      // The part keeps its type without the parameters too long for a header to keep.
      ParameterizedHeader kept(type.value, {});
      for (const auto& [name, value] : type.parameters)
        if (value.size() <= HeaderSet::maxValueBytes || name == "boundary") kept.parameters.emplace(name, value);
      part->setContentType(std::move(kept));
    }
  }
  // A part at maxDepth is a leaf of the tree: what lies below it is only counted.
  const std::shared_ptr<MIMEPart> parentOfChildren = depth < MIMEParser::maxDepth ? part : nullptr;
  for (const ByteRange& sub : partsBelow(raw, bodyRange, type, depth, listing)) {
    if (depth + 1 >= MIMEParser::maxCountedDepth) {
      countNested(raw, sub, depth + 1, type.value, listing);
      continue;
    }
    auto child = parseNode(raw, sub, depth + 1, parentOfChildren, type.value, listing);
    if (parentOfChildren && child) parentOfChildren->appendChild(std::move(child));
  }
  return part;
}

}  // namespace

MIMEParser::Tree MIMEParser::parseTree(ByteView raw, WorkMeter& meter) {
  // A meter without a limit (a stored message read back) sets none for the tree or the
  // search either: what was stored is read whole.
  const bool bounded = meter.limit() != UINT64_MAX;
  WorkMeter tree(meter.input(), raw.size(), treeBudget, meter);
  const WorkMeter::Budget unlimited{0, UINT64_MAX};
  WorkMeter search(meter.input(), raw.size(), bounded ? searchBudget : unlimited);
  WorkMeter deepSearch(meter.input(), raw.size(), bounded ? deepSearchBudget : unlimited);
  Listing listing{meter, bounded ? tree : meter, search, deepSearch, bounded};
  Tree result{parseNode(raw, ByteRange{0, raw.size()}, 0, nullptr, std::string(), listing), 0, 0};
  result.unlistedParts = listing.parts - listing.kept;
  result.unlistedHeaderFields = result.root->headers().unlistedFields();
  result.root->setSection(result.root->contentType().mediaType() == "multipart" ? "" : "1");
  assignSections(*result.root);
  return result;
}

std::shared_ptr<MIMEPart> MIMEParser::parse(ByteView raw, WorkMeter& meter) { return parseTree(raw, meter).root; }

std::shared_ptr<MIMEPart> MIMEParser::parsePart(ByteView raw, ByteRange range, int depth,
                                                const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter) {
  Listing listing{meter, meter, meter, meter, false};
  return parseNode(raw, range, depth, parent, parent ? parent->contentType().value : std::string(), listing);
}

std::vector<ByteRange> MIMEParser::splitMultipart(ByteView raw, ByteRange bodyRange, std::string_view boundary) {
  struct DelimiterLine {
    std::size_t start;
    std::size_t end;
    bool closing;
  };
  bodyRange.upperBound = std::min(bodyRange.upperBound, raw.size());
  bodyRange.lowerBound = std::min(bodyRange.lowerBound, bodyRange.upperBound);
  const ByteView body = raw.substr(bodyRange.lowerBound, bodyRange.size());
  const Bytes delimiter = "--" + latin1Bytes(boundary);
  const std::size_t n = body.size();

  std::vector<DelimiterLine> lines;
  std::size_t searchFrom = 0;
  while (auto hit = firstRange(body, delimiter, searchFrom)) {
    const std::size_t start = hit->lowerBound;
    if (start != 0 && body[start - 1] != ASCII::lf) {
      searchFrom = hit->upperBound;  // not at a line start: not a delimiter
      continue;
    }
    std::size_t pos = hit->upperBound;
    bool closing = false;
    if (n - pos >= 2 && body[pos] == '-' && body[pos + 1] == '-') {
      closing = true;
      pos += 2;
    }
    while (pos < n && (body[pos] == ASCII::space || body[pos] == ASCII::tab)) ++pos;
    if (pos < n) {
      if (body[pos] == ASCII::cr) ++pos;
      if (pos < n && body[pos] == ASCII::lf) ++pos;
      // Any other byte ends the line before itself: it starts the next part.
    }
    lines.push_back({start, pos, closing});
    if (closing) break;
    searchFrom = pos;
  }

  std::vector<ByteRange> parts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].closing) continue;
    const std::size_t begin = lines[i].end;
    std::size_t end = i + 1 < lines.size() ? lines[i + 1].start : n;
    if (end < begin) end = begin;
    if (end > begin && body[end - 1] == ASCII::lf) --end;
    if (end > begin && body[end - 1] == ASCII::cr) --end;
    parts.push_back(ByteRange{bodyRange.lowerBound + begin, bodyRange.lowerBound + end});
  }
  return parts;
}

void MIMEParser::assignSections(MIMEPart& part) {
  const std::string prefix = part.section().empty() ? std::string() : part.section() + ".";
  if (part.contentType().mediaType() == "multipart") {
    std::size_t i = 1;
    for (const auto& child : part.children()) {
      child->setSection(prefix + std::to_string(i++));
      assignSections(*child);
    }
  } else if (isMessageType(part.contentType().value) && !part.children().empty()) {
    const auto& child = part.children().front();
    child->setSection(prefix + "1");
    assignSections(*child);
  }
}

}  // namespace vb
