#pragma once
// Raw message bytes to a tree of MIME parts holding byte ranges into those bytes.
// Broken input gives parts that are all header, multiparts without children, and a leaf
// wherever nesting reaches maxDepth. The work is charged to the caller's meter: every
// part's node and header fields at what they take on the heap (to a meter of treeBudget
// under the caller's), the header bytes each part scans and each multipart body scanned
// for its delimiters, so thousands of empty parts or deep nesting of one large body stop
// with WorkMeter::Exhausted instead of filling the memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "MailCore/ByteScanner.h"
#include "Foundation/Bytes.h"
#include "Foundation/HeapCost.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/MIMEPart.h"

namespace vb {

struct MIMEParser {
  // Bounds the recursion (the stack), not the work: that is the meter's.
  static constexpr int maxDepth = 32;
  // What one part's node costs the meter, besides the bytes it scans and the header
  // fields it keeps: the node with its shared count, and its content type once read (a
  // value, and a map that most parts fill with a parameter).
  static constexpr std::uint64_t partCost =
      heapcost::block(sizeof(MIMEPart) + 16) + heapcost::block(32) + heapcost::block(96);
  // What the tree may keep, within the caller's meter: a few times the message. Scanning
  // a body again for each level of nesting is work; keeping thousands of tiny parts or
  // header lines is memory, which stops sooner. A meter without a limit sets none here.
  static constexpr WorkMeter::Budget treeBudget{.factor = 4, .allowance = std::uint64_t{1} << 20};

  // The root part of `raw`, every part numbered. The ranges count from raw's first byte.
  // Throws WorkMeter::Exhausted when the tree takes more than the meter allows.
  static std::shared_ptr<MIMEPart> parse(ByteView raw, WorkMeter& meter);

  // Steps of the parser, public for tests.
  static std::shared_ptr<MIMEPart> parsePart(ByteView raw, ByteRange range, int depth,
                                             const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter);
  // As above, the bytes scanned charged to `meter` and what the tree keeps to `tree`.
  static std::shared_ptr<MIMEPart> parsePart(ByteView raw, ByteRange range, int depth,
                                             const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter,
                                             WorkMeter& tree);
  // The byte ranges of the sub-parts of a multipart body (preamble and epilogue excluded).
  static std::vector<ByteRange> splitMultipart(ByteView raw, ByteRange bodyRange, std::string_view boundary);
  static void assignSections(MIMEPart& part);
};

}  // namespace vb
