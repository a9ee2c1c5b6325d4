#include "ArchiveStore/Core/ArchiveManifest.h"

#include <uuid/uuid.h>

#include "MailCore/LocalHostName.h"

namespace vb {

namespace {

std::string newUUID() {
  uuid_t id;
  uuid_generate_random(id);
  char text[37];
  uuid_unparse_upper(id, text);
  return text;
}

}  // namespace

ArchiveManifest ArchiveManifest::makeNew(std::string name, RetentionPolicy policy, CompressionEffort effort) {
  ArchiveManifest m;
  m.formatVersion = currentFormatVersion;
  m.minimumReaderVersion = 1;
  m.archiveID = newUUID();
  m.name = std::move(name);
  m.createdAt = Date::now();
  m.createdBy = "Vellumbox on " + LocalHostName::current();
  m.policy = std::move(policy);
  m.compression = "per-record: deflate+dictionary, LZFSE, LZMA \u2014 smallest wins";
  m.compressionEffort = effort;
  m.attachmentExtractionThreshold = defaultAttachmentExtractionThreshold;
  m.dictionaryTrainingSample = defaultDictionaryTrainingSample;
  m.maxPackBytes = defaultMaxPackBytes;
  return m;
}

}  // namespace vb
