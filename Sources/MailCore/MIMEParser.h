#pragma once
// Raw message bytes to a tree of MIME parts holding byte ranges into those bytes.
// Broken input gives parts that are all header, multiparts without children, and a leaf
// wherever nesting reaches maxDepth. No shape refuses a message: what the tree does not
// list is counted. The tree lists the first maxListedParts parts and the top-level
// header's first maxListedFields fields; a part nested deeper than maxDepth, and whatever
// no longer fits the tree's budget, is counted instead, however deep it lies.
//
// Budgets. What the tree keeps (nodes and header fields, at what they take on the heap)
// goes to a meter of treeBudget under the caller's; each part listed brings partAllowance
// of its own to both, and each top-level field fieldAllowance, as do the first fields of
// attached messages (maxAllowedAttachedFields across the tree): a part or a field costs
// about the same on the heap whatever its size, so a budget made of the message's bytes
// alone would refuse ordinary messages of many small ones. The bytes searched for blank
// lines and delimiters go to budgets of their own, not to the caller's meter: down to
// maxDepth searchBudget covers every shape (each level searches the message at most twice),
// below it deepSearchBudget bounds what counting deep nesting may take. The caller's meter
// gets what a part only counted holds while the parts below it are read.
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
  // The deepest level the tree lists (the root is level 0): a part there is a leaf.
  static constexpr int maxDepth = 32;
  // The deepest level the parser reaches by recursion; the parts below it are counted
  // by a loop, so that no nesting overflows the stack.
  static constexpr int maxCountedDepth = 256;
  // What one part's node costs the meter, besides the bytes it scans and the header
  // fields it keeps: the node with its shared count, its content type once read (a value,
  // and a map that most parts fill with a parameter), and its place in its parent's list
  // (which grows to twice what it holds).
  static constexpr std::uint64_t partCost = heapcost::block(sizeof(MIMEPart) + 16) + heapcost::block(32) +
                                            heapcost::block(96) + 2 * sizeof(std::shared_ptr<MIMEPart>);
  // What the tree may keep beside its allowances, within the caller's meter: a few times
  // the message. A meter without a limit sets none here.
  static constexpr WorkMeter::Budget treeBudget{.factor = 4, .allowance = std::uint64_t{1} << 20};
  // The bytes searched down to maxDepth, and below it.
  static constexpr WorkMeter::Budget searchBudget{.factor = 2 * (maxDepth + 1), .allowance = std::uint64_t{1} << 20};
  static constexpr WorkMeter::Budget deepSearchBudget{.factor = 16, .allowance = std::uint64_t{64} << 20};
  // The most parts one tree lists, and what each listed part may cost beyond its bytes
  // wherever the message is read under the same meter: its node, the few header fields
  // of a part, the split's entries and an attachment's reference with its two hashes.
  // Mail programs write a few thousand parts at most (a digest of a thousand posts has two
  // thousand); the product bounds what the fixed costs of a tree can add to the memory.
  static constexpr std::size_t maxListedParts = 10'000;
  static constexpr std::uint64_t partAllowance = 4096;
  // The most top-level header fields a tree lists, and what each may cost beyond its bytes
  // wherever the message is read (the field, its place in the index, the rows made of it).
  // A list mail of ten thousand To: lines is listed whole.
  static constexpr std::size_t maxListedFields = 20'000;
  static constexpr std::uint64_t fieldAllowance = 512;
  // The header fields of attached messages (a digest's posts, mail forwarded as
  // attachments) that bring fieldAllowance of their own, across the whole tree: such a
  // header is as long as a message's, with far more fields than partAllowance counts on
  // for a part, and a field costs about the same on the heap however short it is. A digest
  // of a thousand posts of fifty fields each is listed whole.
  static constexpr std::size_t maxAllowedAttachedFields = 50'000;

  struct Tree {
    std::shared_ptr<MIMEPart> root;
    // The parts below the root that were counted but not kept (0 when the tree is whole).
    std::size_t unlistedParts = 0;
    // The root's header fields counted but not kept.
    std::size_t unlistedHeaderFields = 0;
  };

  // The tree of `raw`, every part numbered. The ranges count from raw's first byte.
  // Throws WorkMeter::Exhausted (naming "<input>: its header") only when the caller's
  // meter cannot take even the root's first header fields.
  static Tree parseTree(ByteView raw, WorkMeter& meter);
  // parseTree(raw, meter).root.
  static std::shared_ptr<MIMEPart> parse(ByteView raw, WorkMeter& meter);

  // Steps of the parser, public for tests. One part at `depth` and what lies below it,
  // listed as a tree lists them, the work charged to `meter`.
  static std::shared_ptr<MIMEPart> parsePart(ByteView raw, ByteRange range, int depth,
                                             const std::shared_ptr<MIMEPart>& parent, WorkMeter& meter);
  // The byte ranges of the sub-parts of a multipart body (preamble and epilogue excluded).
  static std::vector<ByteRange> splitMultipart(ByteView raw, ByteRange bodyRange, std::string_view boundary);
  static void assignSections(MIMEPart& part);
};

}  // namespace vb
