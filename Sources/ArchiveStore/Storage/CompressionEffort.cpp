#include "ArchiveStore/Storage/CompressionEffort.h"

namespace vb {

std::string_view rawValue(CompressionEffort effort) {
  switch (effort) {
    case CompressionEffort::fast: return "fast";
    case CompressionEffort::balanced: return "balanced";
    case CompressionEffort::smallest: return "smallest";
  }
  return "balanced";
}

std::optional<CompressionEffort> compressionEffortFromRaw(std::string_view raw) {
  for (CompressionEffort e : compression_effort::allCases)
    if (rawValue(e) == raw) return e;
  return std::nullopt;
}

LocalizedMessage message(CompressionEffort effort) {
  switch (effort) {
    case CompressionEffort::fast: return LocalizedMessage("Fast — quickest to collect");
    case CompressionEffort::balanced:
      return LocalizedMessage("Balanced — default, and quick to read");
    case CompressionEffort::smallest:
      return LocalizedMessage("Smallest — for archives kept rather than read");
  }
  return LocalizedMessage();
}

std::string label(CompressionEffort effort) { return message(effort).text(); }

LocalizedMessage explanation(CompressionEffort effort) {
  switch (effort) {
    case CompressionEffort::fast:
      return LocalizedMessage(
          "One codec, no comparison. Collecting is as quick as the connection allows and the "
          "archive is a few per cent larger than it need be.");
    case CompressionEffort::balanced:
      return LocalizedMessage(
          "Tries a second codec on records large enough for it to matter, and reads as fast as "
          "Fast does. Right for a mailbox somebody still works in.");
    case CompressionEffort::smallest:
      return LocalizedMessage(
          "Compresses messages together rather than one at a time, in blocks of four megabytes, "
          "with LZMA — the algorithm behind xz. Mail repeats itself between messages far more "
          "than within one, and a message compressed on its own cannot use any of that: measured "
          "over a mail-shaped corpus this reaches a fifth of the original where one record per "
          "message reaches a bit under a third. The cost is paid on reading: opening a message "
          "decompresses its whole block, about a tenth of a second, for as long as the archive "
          "exists. Right for a mailbox archived because it must be and opened once a decade; "
          "wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps "
          "one record per message whatever this says, because a key can only be destroyed for a "
          "message that was stored on its own.");
  }
  return LocalizedMessage();
}

}  // namespace vb
