#include "ArchiveStore/Core/ArchiveManifest.h"

#include <uuid/uuid.h>

#include <nlohmann/json.hpp>

#include "Foundation/JSONReading.h"
#include "Foundation/ISO8601.h"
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

std::string ArchiveManifest::encode() const {
  // nlohmann::json keeps object keys in a std::map, so every level comes out sorted.
  nlohmann::json object;
  object["archiveID"] = archiveID;
  object["attachmentExtractionThreshold"] = attachmentExtractionThreshold;
  object["compression"] = compression;
  object["compressionEffort"] = std::string(rawValue(compressionEffort));
  object["createdAt"] = iso8601::formatWholeSeconds(createdAt);
  object["createdBy"] = createdBy;
  object["dictionaryTrainingSample"] = dictionaryTrainingSample;
  object["formatVersion"] = formatVersion;
  object["maxPackBytes"] = maxPackBytes;
  object["minimumReaderVersion"] = minimumReaderVersion;
  object["name"] = name;
  object["policy"] = nlohmann::json(policy.toJSON());
  return object.dump(2) + "\n";
}

ArchiveManifest ArchiveManifest::decode(std::string_view text) {
  using jsonread::json;
  // A dozen settings and the retention policy.
  const json root = jsonread::parse(text, {.maxBytes = std::size_t{4} << 20});
  const json& o = jsonread::object(root, "", "manifest");
  ArchiveManifest m;
  m.archiveID = jsonread::requiredString(o, "archiveID", "");
  auto int64Of = [&](std::string_view key, std::int64_t fallback) {
    const json* v = jsonread::optional(o, key);
    return v ? jsonread::int64(*v, jsonread::path("", key)) : fallback;
  };
  auto stringOf = [&](std::string_view key, std::string fallback) {
    const json* v = jsonread::optional(o, key);
    return v ? jsonread::string(*v, jsonread::path("", key)) : fallback;
  };
  m.formatVersion = int64Of("formatVersion", 1);
  m.minimumReaderVersion = int64Of("minimumReaderVersion", 1);
  m.name = stringOf("name", "Archive");
  if (const json* v = jsonread::optional(o, "createdAt")) {
    std::string dateText = jsonread::string(*v, "createdAt");
    auto date = iso8601::parseWholeSeconds(dateText);
    if (!date)
      throw DecodingError(DecodingError::Kind::dataCorrupted, "createdAt",
                          "Expected date string to be ISO8601-formatted.");
    m.createdAt = *date;
  } else {
    m.createdAt = Date::now();
  }
  m.createdBy = stringOf("createdBy", "unknown");
  if (const json* v = jsonread::optional(o, "policy"))
    m.policy = RetentionPolicy::fromJSON(*v, "policy");
  else
    m.policy = RetentionPolicy();
  m.compression = stringOf("compression", "deflate+dictionary");
  if (const json* v = jsonread::optional(o, "compressionEffort")) {
    std::string raw = jsonread::string(*v, "compressionEffort");
    auto effort = compressionEffortFromRaw(raw);
    if (!effort)
      throw DecodingError(DecodingError::Kind::dataCorrupted, "compressionEffort",
                          "Cannot initialize CompressionEffort from invalid String value " + raw);
    m.compressionEffort = *effort;
  }
  m.attachmentExtractionThreshold = int64Of("attachmentExtractionThreshold", defaultAttachmentExtractionThreshold);
  m.dictionaryTrainingSample = int64Of("dictionaryTrainingSample", defaultDictionaryTrainingSample);
  m.maxPackBytes = int64Of("maxPackBytes", defaultMaxPackBytes);
  return m;
}

}  // namespace vb
