#include "VellumboxApp/Model/AddressCount.h"

#include <algorithm>

#include "MailCore/ByteScanner.h"
#include "MailCore/Header.h"
#include "MailCore/HeaderBlock.h"

namespace vb {

AddressParser::Head addressHead(const ParsedMessage& message, std::string_view field, std::size_t limit) {
  const std::optional<std::string> kept = message.headers()[field];
  AddressParser::Head head = AddressParser::parseHead(kept, limit);
  // A value kept whole is shorter than the cut, which ends within a character of it.
  if (!kept || kept->size() + 4 < HeaderSet::maxValueBytes) return head;
  const std::optional<HeaderAndBody> parts = splitHeaderAndBody(message.raw());
  const ByteView header = parts ? parts->header : ByteView(message.raw());
  const std::optional<Bytes> whole = firstFieldValue(header, field);
  if (whole) head.total = std::max(head.total, AddressParser::parseHead(*whole, 0).total);
  return head;
}

}  // namespace vb
