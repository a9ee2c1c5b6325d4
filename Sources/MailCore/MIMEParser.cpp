#include "MailCore/MIMEParser.h"

#include "Foundation/HeapCost.h"

namespace vb {

namespace {
bool isMessageType(const std::string& value) { return value == "message/rfc822" || value == "message/global"; }
}  // namespace

std::shared_ptr<MIMEPart> MIMEParser::parse(ByteView raw, WorkMeter& meter) {
  // A meter without a limit (a stored message read back) sets none for the tree either:
  // what was stored is read whole.
  WorkMeter tree(meter.input(), raw.size(), treeBudget, meter);
  const bool bounded = meter.limit() != UINT64_MAX;
  auto root = parsePart(raw, ByteRange{0, raw.size()}, 0, nullptr, meter, bounded ? tree : meter);
  root->setSection(root->contentType().mediaType() == "multipart" ? "" : "1");
  assignSections(*root);
  return root;
}

std::shared_ptr<MIMEPart> MIMEParser::parsePart(ByteView raw, ByteRange range, int depth,
                                                const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter) {
  return parsePart(raw, range, depth, parent, meter, meter);
}

std::shared_ptr<MIMEPart> MIMEParser::parsePart(ByteView raw, ByteRange range, int depth,
                                                const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter,
                                                WorkMeter& tree) {
  range.upperBound = std::min(range.upperBound, raw.size());
  range.lowerBound = std::min(range.lowerBound, range.upperBound);
  const ByteView bytes = raw.substr(range.lowerBound, range.size());

  ByteView headerBlock = bytes;
  std::size_t bodyStart = bytes.size();
  if (auto split = splitHeaderAndBody(bytes)) {
    headerBlock = split->header;
    bodyStart = split->bodyStart;
  }
  // The search for the blank line read up to the body; the fields are charged as they
  // are kept.
  meter.charge(bodyStart);
  tree.charge(partCost);
  // A body part of a multipart that begins with a line end has no header fields
  // (RFC 2046): that line end is the blank line, and everything after it is body.
  // Searching for the first blank line alone would read the body's first paragraph as
  // header fields, which breaks every digest part (they start with a blank line before
  // the attached message) and hides the text of header-less parts. A whole message, or
  // an attached one, that starts with a stray line end keeps the plain search, which
  // finds the fields that follow it.
  const bool inMultipart = parent && parent->contentType().mediaType() == "multipart";
  const std::size_t leadingLineEnd = bytes.starts_with("\r\n") ? 2 : bytes.starts_with("\n") ? 1 : 0;
  if (inMultipart && leadingLineEnd > 0 && !headerBlock.empty()) {
    headerBlock = bytes.substr(0, 0);
    bodyStart = leadingLineEnd;
  }
  auto part = std::make_shared<MIMEPart>(
      HeaderSet::parse(headerBlock, tree), range,
      ByteRange{range.lowerBound, range.lowerBound + headerBlock.size()},
      ByteRange{range.lowerBound + bodyStart, range.upperBound});
  // Before anything reads the content type: a digest's untyped parts are messages.
  if (parent) part->setParent(parent);

  if (depth < maxDepth) {
    const ParameterizedHeader& type = part->contentType();
    const auto boundary = type.boundary();
    if (type.mediaType() == "multipart" && boundary && !boundary->empty()) {
      meter.charge(part->bodyRange().size());
      const std::vector<ByteRange> parts = splitMultipart(raw, part->bodyRange(), *boundary);
      // The lists of delimiter lines and parts the split made, and the children's list.
      tree.charge(heapcost::of(parts) * 4);
      for (const ByteRange& sub : parts) part->appendChild(parsePart(raw, sub, depth + 1, part, meter, tree));
    } else if (isMessageType(type.value) && !part->bodyRange().empty()) {
      part->appendChild(parsePart(raw, part->bodyRange(), depth + 1, part, meter, tree));
    }
  }
  return part;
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
