#include "ArchiveStore/Catalog/SmartFolder.h"

#include "ArchiveStore/Search/FilterNodeJSON.h"
#include "Foundation/JSONReading.h"

namespace vb {

namespace {
using json = jsonread::json;
}  // namespace

SmartFolder SmartFolder::makeNew(std::int64_t position, Date now) {
  SmartFolder folder;
  folder.id = UUID::random().uuidString();
  folder.icon = std::string(icons.front());
  folder.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, ""}});
  folder.position = position;
  folder.createdAt = now;
  folder.updatedAt = now;
  return folder;
}

SearchQuery SmartFolder::query(std::int64_t limit, std::int64_t offset) const {
  SearchQuery q;
  q.filter = filter;
  q.sort = sort;
  q.limit = limit;
  q.offset = offset;
  return q;
}

std::string SmartFolder::toJSON(JSONDateForm dates) const {
  json object = json::object();
  object["id"] = id;
  object["name"] = name;
  object["icon"] = icon;
  object["filter"] = filterjson::encode(filter);
  object["sort"] = std::string(rawValue(sort));
  object["position"] = position;
  object["createdAt"] = jsonread::date(createdAt, dates);
  object["updatedAt"] = jsonread::date(updatedAt, dates);
  return filterjson::compactText(object, "smart folder");
}

SmartFolder SmartFolder::fromJSON(std::string_view text, JSONDateForm dates) {
  const json value = jsonread::parse(text, {.maxDepth = FilterNode::maximumJSONDepth});
  const json& object = jsonread::object(value, "", "a smart folder");
  SmartFolder folder;
  folder.id = jsonread::requiredString(object, "id", "");
  folder.name = jsonread::requiredString(object, "name", "");
  folder.icon = jsonread::requiredString(object, "icon", "");
  folder.filter = filterjson::decode(jsonread::required(object, "filter", ""), "filter");
  const std::string sort = jsonread::requiredString(object, "sort", "");
  std::optional<SearchQuery::Sort> parsedSort = searchSortFromRaw(sort);
  if (!parsedSort)
    jsonread::fail(DecodingError::Kind::dataCorrupted, "sort", "Cannot initialize Sort from invalid value " + sort);
  folder.sort = *parsedSort;
  folder.position = jsonread::requiredInt64(object, "position", "");
  folder.createdAt = jsonread::requiredDate(object, "createdAt", dates, "");
  folder.updatedAt = jsonread::requiredDate(object, "updatedAt", dates, "");
  return folder;
}

}  // namespace vb
