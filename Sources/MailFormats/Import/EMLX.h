#pragma once
// One Apple Mail message file (".emlx" or ".partial.emlx"):
//
//   | part          | content                                                          |
//   |---------------|------------------------------------------------------------------|
//   | count line    | the message length in decimal ASCII, up to the first LF; blanks   |
//   |               | and line breaks around the number are ignored                     |
//   | message       | that many bytes after the LF (fewer when the file is cut short)   |
//   | property list | the rest of the file: XML or binary, a dictionary at the top      |
//
// Of the property list, "flags" (bit 0 seen, 1 answered, 2 flagged, 3 deleted, 6 draft),
// "date-received" (seconds since 1970), "remote-id" and "message-id" are read.
#include <cstdint>
#include <optional>
#include <string>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Import/PropertyList.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

namespace EMLX {

struct Parsed {
  Bytes message;                           // a copy, independent of the input
  PropertyListValue::Dictionary plist;     // empty when missing, damaged or not a dictionary
  MessageFlagSet flags;                    // from "flags"; never recent
  std::optional<Date> dateReceived;        // from "date-received" when a number above 0
  std::optional<std::string> remoteID;     // "remote-id", else "message-id", when a string
};

// Containers nested deeper than this make the whole list unreadable (it bounds the
// reader's recursion; the work of reading is the meter's).
inline constexpr int maximumPropertyListDepth = 32;

// Nothing when the bytes are not in the layout above: no LF, or a count line that is not
// a non-negative decimal number within 64 bits. The message copy is charged to the meter
// and the property list to a meter of its own under it, sized from the list: a list that
// would take more is read as none, and the message is kept. Throws only
// WorkMeter::Exhausted, when the meter is spent before the message is copied.
std::optional<Parsed> parse(ByteView data, WorkMeter& meter);

// The top-level dictionary of a property list in XML or binary form; nothing when the
// bytes are none, damaged, nested too deeply or hold something else at the top. Throws
// only WorkMeter::Exhausted.
std::optional<PropertyListValue::Dictionary> readPropertyList(ByteView data, WorkMeter& meter);

}  // namespace EMLX

}  // namespace vb
