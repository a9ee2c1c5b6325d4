// The JSON forms of the mail formats: the only source of this module that reads or
// writes JSON, so that the heavy JSON header is compiled once for the whole module.
#include <cmath>

#include <nlohmann/json.hpp>

#include "Foundation/JSONReading.h"
#include "MailFormats/Export/ExportNaming.h"
#include "MailFormats/MailFormatsJSON.h"

namespace vb {

// ExportNaming: the stored file-name pattern of an export.

void to_json(nlohmann::json& json, const ExportNaming& naming) { json = nlohmann::json{{"pattern", naming.pattern}}; }

void from_json(const nlohmann::json& json, ExportNaming& naming) { json.at("pattern").get_to(naming.pattern); }

// PortableExportReader::Manifest: "reimport-manifest.json" of a portable export, read back.

PortableExportReader::Manifest decodePortableExportManifest(std::string_view text) {
  jsonread::Limits limits;
  limits.maxBytes = PortableExportReader::maximumManifestBytes;
  limits.maxHeapBytes = PortableExportReader::maximumManifestHeapBytes;
  const jsonread::json document = jsonread::parse(text, limits);
  const jsonread::json& top = jsonread::object(document, "", "a portable export manifest");
  const jsonread::json& messages = jsonread::required(top, "messages", "");
  if (!messages.is_array()) jsonread::fail(DecodingError::Kind::typeMismatch, "messages", "expected an array");
  PortableExportReader::Manifest manifest;
  manifest.messages.reserve(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string path = jsonread::path("messages", i);
    const jsonread::json& entry = jsonread::object(messages[i], path, "a manifest entry");
    PortableExportReader::Manifest::Entry decoded;
    decoded.file = jsonread::requiredString(entry, "file", path);
    decoded.folder = jsonread::requiredString(entry, "folder", path);
    if (const jsonread::json* flags = jsonread::optional(entry, "flags"))
      decoded.flags = jsonread::stringArray(*flags, jsonread::path(path, "flags"));
    if (const jsonread::json* date = jsonread::optional(entry, "internalDate")) {
      if (!date->is_number())
        jsonread::fail(DecodingError::Kind::typeMismatch, jsonread::path(path, "internalDate"), "expected a number");
      const double seconds = date->get<double>();
      if (!std::isfinite(seconds))
        jsonread::fail(DecodingError::Kind::dataCorrupted, jsonread::path(path, "internalDate"), "not finite");
      decoded.internalDate = Date::fromSecondsSince1970(seconds);
    }
    manifest.messages.push_back(std::move(decoded));
  }
  return manifest;
}

}  // namespace vb
