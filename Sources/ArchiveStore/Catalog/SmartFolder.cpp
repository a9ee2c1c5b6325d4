#include "ArchiveStore/Catalog/SmartFolder.h"

#include "Foundation/JSONReading.h"

namespace vb {

namespace {

using json = nlohmann::ordered_json;

json embedded(const std::string& text, const char* key) {
  try {
    return jsonread::parse(text);
  } catch (const DecodingError& e) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, key,
                        std::string("The ") + key + " is not JSON: " + e.debugDescription);
  }
}

}  // namespace

std::string SmartFolder::toJSON(JSONDateForm dates) const {
  json object = json::object();
  object["id"] = id;
  object["name"] = name;
  object["icon"] = icon;
  object["filter"] = embedded(filterJSON, "filter");
  object["sort"] = embedded(sortJSON, "sort");
  object["position"] = position;
  object["createdAt"] = jsonread::date(createdAt, dates);
  object["updatedAt"] = jsonread::date(updatedAt, dates);
  try {
    return object.dump(-1, ' ', false, json::error_handler_t::strict);
  } catch (const json::exception&) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "", "A text of the smart folder is not valid UTF-8");
  }
}

SmartFolder SmartFolder::fromJSON(std::string_view text, JSONDateForm dates) {
  const json value = jsonread::parse(text);
  const json& object = jsonread::object(value, "", "a smart folder");
  SmartFolder folder;
  folder.id = jsonread::requiredString(object, "id", "");
  folder.name = jsonread::requiredString(object, "name", "");
  folder.icon = jsonread::requiredString(object, "icon", "");
  folder.filterJSON = jsonread::required(object, "filter", "").dump();
  folder.sortJSON = jsonread::required(object, "sort", "").dump();
  folder.position = jsonread::requiredInt64(object, "position", "");
  folder.createdAt = jsonread::requiredDate(object, "createdAt", dates, "");
  folder.updatedAt = jsonread::requiredDate(object, "updatedAt", dates, "");
  return folder;
}

}  // namespace vb
