#include "MailFormats/Attachments/PdfText.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Foundation/HelperProcess.h"
#include "Foundation/Unicode.h"

namespace vb::PdfText {
namespace {

constexpr int exitOpened = 0;
constexpr int exitNotAPdf = 3;

const helperprocess::Program& reader() {
  static const helperprocess::Program program{"vellumbox-pdftext", "VELLUMBOX_PDFTEXT", VB_PDFTEXT_BUILD_PATH, "import",
                                              "PDF attachments are stored without their text"};
  return program;
}

// Every PDF a reader can open holds the keyword of its objects, also one whose header or
// cross-reference table is lost and has to be rebuilt by scanning for them. Bytes without
// it (an attachment only named .pdf) are not worth starting a process for.
bool mayBePdf(ByteView bytes) { return bytes.find("obj") != ByteView::npos; }

}  // namespace

std::optional<std::string> extract(ByteView pdf, const Limits& limits) {
  if (pdf.size() > static_cast<std::size_t>(INT32_MAX) || !mayBePdf(pdf)) return std::nullopt;
  const auto seconds = std::max<std::int64_t>(limits.timeLimit.count(), 0) / 1000 + 1;
  // The text is cut to its cap later; reading a little beyond it is enough.
  const std::size_t enough = limits.maximumTextBytes + 65536;
  auto finished = helperprocess::run(
      reader(), {std::to_string(limits.maximumTextBytes), std::to_string(seconds), std::to_string(limits.memoryLimitBytes)},
      pdf, limits.timeLimit, enough);
  if (!finished) return std::nullopt;
  if (finished->output.size() >= enough) return std::move(finished->output);
  if (finished->outputEnded && finished->exitStatus == exitOpened) return std::move(finished->output);
  // A reader that crashed, gave up or ran out of time on a later page keeps the text of the
  // pages it wrote; its last page may be cut mid-character.
  if (finished->output.empty() || finished->exitStatus == exitNotAPdf) return std::nullopt;
  return unicode::repairUTF8(finished->output);
}

}  // namespace vb::PdfText
