#pragma once
// The plain text of one attachment for the full-text index, with an outcome that says
// why there is none when there is none. The reader is chosen from the MIME type and the
// file name's extension: HTML, other text, PDF, RTF, Office Open XML (docx, xlsx, pptx)
// and OpenDocument (odt, ods, odp). Input and text are both bounded, and the office
// readers unpack one member at a time.
//
// Every call is charged to the work meter the caller hands in (one per message, so that
// all its attachments share one budget): the attachment's bytes, each office member before it is unpacked, and the time the PDF reader takes
// (at workPerMillisecond). An attachment that would overrun the budget gives tooLarge;
// a PDF is given no more time than the budget has left.
//
// Stateless and never throws; calls may run on several threads at once (each with a
// meter of its own).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb::AttachmentText {

inline constexpr std::size_t maximumInputBytes = 41'943'040;
inline constexpr std::size_t maximumTextBytes = 1'048'576;
// Office documents: at most this many members of at most this size each.
inline constexpr std::int64_t maximumMembers = 32;
inline constexpr std::int64_t maximumMemberBytes = 33'554'432;
// What a millisecond of the PDF reader costs.
inline constexpr std::uint64_t workPerMillisecond = 1024;
// The budget of one message's attachments together: a multiple of the message, and room
// for a few seconds of reading small documents.
inline constexpr WorkMeter::Budget messageWorkBudget{.factor = 16, .allowance = std::uint64_t{8} << 20};

enum class Outcome { extracted, noText, unsupported, tooLarge, failed };

inline constexpr std::array allOutcomes{Outcome::extracted, Outcome::noText, Outcome::unsupported,
                                        Outcome::tooLarge, Outcome::failed};
std::string_view rawValue(Outcome outcome);
std::optional<Outcome> outcomeFromRaw(std::string_view text);

struct Result {
  std::string text;  // empty unless extracted; at most maximumTextBytes
  Outcome outcome = Outcome::unsupported;

  bool isSearchable() const { return outcome == Outcome::extracted && !text.empty(); }
  friend bool operator==(const Result&, const Result&) = default;
};

Result extract(ByteView bytes, const std::optional<std::string>& filename, std::string_view mimeType,
               WorkMeter& meter);

// The text content of an XML document: tags (and with them comments and CDATA) become
// one space each, references are decoded, white space runs collapse to one space, and
// the ends are trimmed.
std::string xmlText(std::string_view xml);

}  // namespace vb::AttachmentText
