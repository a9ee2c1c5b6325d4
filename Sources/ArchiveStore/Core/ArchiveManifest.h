#pragma once
// The manifest "archive.json" that marks a folder as an archive and carries its settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"

namespace vb {

struct ArchiveManifest {
  // The archive format this build writes and fully understands. Version 7 puts the text of
  // the full-text index in NFC and cuts its words by the Unicode word rule, keeping the marks
  // of scripts other than Latin, Greek and Cyrillic inside their words and cutting Thai and
  // the other scripts written without spaces into pairs (version 6 read Greek and Cyrillic
  // words without their accents and ligatures as their letters; version 5 kept every word
  // under each of its spellings; version 4 spelled umlauts and Nordic letters out in place);
  // an archive is raised to it once its index is in that layout, so that an earlier version,
  // which would write its own layout there, only reads.
  static constexpr std::int64_t currentFormatVersion = 7;
  static constexpr std::int64_t defaultAttachmentExtractionThreshold = 4096;
  static constexpr std::int64_t defaultDictionaryTrainingSample = 2000;
  static constexpr std::int64_t defaultMaxPackBytes = 1073741824;

  std::int64_t formatVersion = 1;
  std::int64_t minimumReaderVersion = 1;
  std::string archiveID;
  std::string name = "Archive";
  Date createdAt;
  std::string createdBy = "unknown";
  RetentionPolicy policy;
  std::string compression = "deflate+dictionary";
  CompressionEffort compressionEffort = CompressionEffort::balanced;
  std::int64_t attachmentExtractionThreshold = defaultAttachmentExtractionThreshold;
  std::int64_t dictionaryTrainingSample = defaultDictionaryTrainingSample;
  std::int64_t maxPackBytes = defaultMaxPackBytes;

  // A fresh manifest: the current format, reader version 1, a new upper-case UUID, now, this host.
  static ArchiveManifest makeNew(std::string name, RetentionPolicy policy, CompressionEffort effort);

  // The text of "archive.json": pretty-printed, keys sorted (also inside the policy),
  // every key written, the creation time as ISO 8601 in whole seconds.
  std::string encode() const;
  // Reads "archive.json". Only archiveID is required; a missing or null key takes its
  // default, unknown keys are ignored. Throws DecodingError for text that is not JSON,
  // a value of the wrong type, a date that is not ISO 8601 or a missing archiveID.
  static ArchiveManifest decode(std::string_view text);
};

}  // namespace vb
