#include "ArchiveStore/Search/TagRule.h"

#include "ArchiveStore/Search/FilterNodeJSON.h"
#include "Foundation/JSONReading.h"

namespace vb {

namespace {
using json = jsonread::json;
constexpr JSONDateForm dates = JSONDateForm::secondsSince1970;
}  // namespace

std::string TagRule::toJSON() const {
  json object = json::object();
  object["id"] = id;
  object["name"] = name;
  object["filter"] = filterjson::encode(filter);
  object["tag"] = tag;
  object["colour"] = colour;
  object["enabled"] = enabled;
  object["position"] = position;
  object["createdAt"] = jsonread::date(createdAt, dates);
  object["updatedAt"] = jsonread::date(updatedAt, dates);
  return filterjson::compactText(object, "tag rule");
}

TagRule TagRule::fromJSON(std::string_view text) {
  const json value = jsonread::parse(text, {.maxDepth = FilterNode::maximumJSONDepth});
  const json& object = jsonread::object(value, "", "a tag rule");
  TagRule rule;
  rule.id = jsonread::requiredString(object, "id", "");
  rule.name = jsonread::requiredString(object, "name", "");
  rule.filter = filterjson::decode(jsonread::required(object, "filter", ""), "filter");
  rule.tag = jsonread::requiredString(object, "tag", "");
  rule.colour = jsonread::requiredString(object, "colour", "");
  rule.enabled = jsonread::requiredBool(object, "enabled", "");
  rule.position = jsonread::requiredInt64(object, "position", "");
  rule.createdAt = jsonread::requiredDate(object, "createdAt", dates, "");
  rule.updatedAt = jsonread::requiredDate(object, "updatedAt", dates, "");
  return rule;
}

}  // namespace vb
