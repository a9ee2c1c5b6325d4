#pragma once
// Raw message bytes to a tree of MIME parts holding byte ranges into those bytes.
// Broken input gives parts that are all header, multiparts without children, and a leaf
// wherever nesting reaches maxDepth. The work is charged to the caller's meter: the header
// bytes each part scans and each multipart body scanned for its delimiters; what the tree
// keeps (nodes and header fields, at what they take on the heap) goes to a meter of
// treeBudget under the caller's. Each part listed brings partAllowance of its own to both,
// up to maxListedParts parts: a part costs about the same on the heap whatever its size, so
// a budget made of the message's bytes alone would refuse ordinary messages of many small
// parts. A tree that would take more than that is not kept: the root stands alone with its
// header fields and the parts below it are only counted, so a message of any number of
// parts is still stored whole, its parts unlisted.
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
  // What the tree may keep beside its parts' allowances, within the caller's meter: a few
  // times the message. Scanning a body again for each level of nesting is work; keeping
  // header lines is memory, which stops sooner. A meter without a limit sets none here.
  static constexpr WorkMeter::Budget treeBudget{.factor = 4, .allowance = std::uint64_t{1} << 20};
  // The most parts one tree lists, and what each listed part may cost beyond its bytes
  // wherever the message is read under the same meter: its node, the few header fields
  // of a part, the split's entries and an attachment's reference with its two hashes.
  // Mail programs write a few thousand parts at most (a digest of a thousand posts has two
  // thousand); the product bounds what the fixed costs of a tree can add to the memory.
  static constexpr std::size_t maxListedParts = 10'000;
  static constexpr std::uint64_t partAllowance = 4096;

  struct Tree {
    std::shared_ptr<MIMEPart> root;
    // The parts below the root that were counted but not kept (0 when the tree is whole).
    std::size_t unlistedParts = 0;
  };

  // The tree of `raw`, every part numbered. The ranges count from raw's first byte.
  // Throws WorkMeter::Exhausted when scanning the message takes more than the meter
  // allows, or its top-level header alone does not fit.
  static Tree parseTree(ByteView raw, WorkMeter& meter);
  // parseTree(raw, meter).root.
  static std::shared_ptr<MIMEPart> parse(ByteView raw, WorkMeter& meter);

  // Steps of the parser, public for tests. One part and everything below it, listed
  // whatever their number, the work charged to `meter`.
  static std::shared_ptr<MIMEPart> parsePart(ByteView raw, ByteRange range, int depth,
                                             const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter);
  // The byte ranges of the sub-parts of a multipart body (preamble and epilogue excluded).
  static std::vector<ByteRange> splitMultipart(ByteView raw, ByteRange bodyRange, std::string_view boundary);
  static void assignSections(MIMEPart& part);
};

}  // namespace vb
