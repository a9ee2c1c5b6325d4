#pragma once
// Raw message bytes to a tree of MIME parts holding byte ranges into those bytes.
// Never fails: broken input gives parts that are all header, multiparts without
// children, and a leaf wherever nesting reaches maxDepth.
#include <memory>
#include <vector>

#include "MailCore/ByteScanner.h"
#include "Foundation/Bytes.h"
#include "MailCore/MIMEPart.h"

namespace vb {

struct MIMEParser {
  static constexpr int maxDepth = 32;

  // The root part of `raw`, every part numbered. The ranges count from raw's first byte.
  static std::shared_ptr<MIMEPart> parse(ByteView raw);

  // Steps of the parser, public for tests.
  static std::shared_ptr<MIMEPart> parsePart(ByteView raw, ByteRange range, int depth,
                                             const std::shared_ptr<MIMEPart>& parent);
  // The byte ranges of the sub-parts of a multipart body (preamble and epilogue excluded).
  static std::vector<ByteRange> splitMultipart(ByteView raw, ByteRange bodyRange, std::string_view boundary);
  static void assignSections(MIMEPart& part);
};

}  // namespace vb
