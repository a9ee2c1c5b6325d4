// The JSON form of every type of this module, and the JSON documents it writes. The only
// file of the module that includes the full JSON library; the others reach their JSON
// through the members defined here and the functions of ArchiveStoreJSON.h.
#include "ArchiveStore/Core/ArchiveStoreJSON.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "ArchiveStore/Search/TagRule.h"
#include "ArchiveStore/Storage/ArchiveLock.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "Compliance/ComplianceReport.h"
#include "Foundation/ISO8601.h"
#include "Foundation/JSONEscaping.h"
#include "Foundation/JSONReading.h"

namespace vb {

// FilterNode: the stored form of a filter tree, alone and inside smart folders and tag rules.

namespace {
namespace filterjson {

using json = jsonread::json;

// Declared ahead because encodeGroup and encode call each other: a group encodes its children as
// nodes, and each child may be a group again.
json encode(const FilterNode& node);

// The compact text of a stored value that holds a tree. Throws DecodingError, naming
// `what`, when one of its texts is not valid UTF-8.
std::string compactText(const jsonread::json& value, std::string_view what) {
  try {
    // The strict handler makes dump throw on malformed UTF-8 instead of substituting characters,
    // so a filter text is either stored exactly or refused. The catch turns the library's
    // exception into the DecodingError that callers of this module's JSON functions already
    // handle.
    return value.dump(-1, ' ', false, jsonread::json::error_handler_t::strict);
  } catch (const jsonread::json::exception&) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "", "A text of the " + std::string(what) +
                                                                    " is not valid UTF-8");
  }
}

// Children are written in their order in the group, and a group without children still gets an
// empty "children" array, because decodeAt requires that key.
json encodeGroup(const FilterNode::Group& group) {
  json children = json::array();
  for (const FilterNode& child : group.children) children.push_back(encode(child));
  json object = json::object();
  object["id"] = group.id.uuidString();
  object["match"] = std::string(rawValue(group.match));
  object["children"] = std::move(children);
  return object;
}

json encodeRule(const FilterCondition& rule) {
  json object = json::object();
  object["id"] = rule.id.uuidString();
  object["field"] = std::string(rawValue(rule.field));
  object["op"] = std::string(rawValue(rule.op));
  object["value"] = rule.value;
  return object;
}

// Two failures are possible: requiredString reports an id it cannot read as a string, and a string
// that UUID::fromString refuses is reported here as corrupted data. No new id is made up in either
// case.
UUID readID(const json& object, const std::string& parent) {
  std::string text = jsonread::requiredString(object, "id", parent);
  std::optional<UUID> id = UUID::fromString(text);
  if (!id) jsonread::fail(DecodingError::Kind::dataCorrupted, jsonread::path(parent, "id"), "Not a UUID: " + text);
  return *id;
}

// Reads an enumeration by its stored word through the parser passed as fromRaw. A word the parser
// does not know fails the whole decode, so a tree is never loaded with one of its rules or groups
// dropped or altered.
template <typename T>
T readRaw(const json& object, std::string_view key, const std::string& parent,
          std::optional<T> (*fromRaw)(std::string_view)) {
  std::string text = jsonread::requiredString(object, key, parent);
  std::optional<T> value = fromRaw(text);
  if (!value)
    jsonread::fail(DecodingError::Kind::dataCorrupted, jsonread::path(parent, key),
                   "Cannot initialize from invalid value " + text);
  return *value;
}

// Turns one stored node into a FilterNode, recursing through group children. A rule is stored as
// {"rule":{"_0":{"id":…,"field":…,"op":…,"value":…}}}, and a group has the same two wrappers
// around its id, match and children. groupDepth counts the groups that enclose this node, so the
// root has 0. The path grows with each level so that an error names the place in the tree.
FilterNode decodeAt(const json& value, const std::string& path, int groupDepth) {
  const json& node = jsonread::object(value, path, "a filter node");
  const bool hasGroup = node.contains("group");
  const bool hasRule = node.contains("rule");
  // The two flags are equal both when neither key is present and when both are, so this single
  // test refuses an empty node as well as an ambiguous one.
  if (hasGroup == hasRule)
    jsonread::fail(DecodingError::Kind::typeMismatch, path, "Invalid number of keys found, expected one.");
  const char* key = hasGroup ? "group" : "rule";
  const std::string casePath = jsonread::path(path, key);
  const json& wrapper = jsonread::object(node.at(key), casePath, "a filter case");
  const std::string payloadPath = jsonread::path(casePath, "_0");
  const json& payload = jsonread::object(jsonread::required(wrapper, "_0", casePath), payloadPath, "a filter node");

  if (hasRule) {
    FilterCondition rule;
    rule.id = readID(payload, payloadPath);
    rule.field = readRaw<FilterField>(payload, "field", payloadPath, filterFieldFromRaw);
    rule.op = readRaw<FilterOperator>(payload, "op", payloadPath, filterOperatorFromRaw);
    rule.value = jsonread::requiredString(payload, "value", payloadPath);
    return rule;
  }
  // Checked after the rule branch has returned, so only groups count towards the limit. If the
  // maximum were 3, groups at depths 0, 1 and 2 would pass, a rule inside the third would pass at
  // depth 3, and a fourth nested group would be refused before its children are visited. This also
  // bounds the recursion.
  if (groupDepth >= FilterNode::maximumDepth)
    jsonread::fail(DecodingError::Kind::dataCorrupted, path,
                   "The filter nests groups more than " + std::to_string(FilterNode::maximumDepth) + " levels deep");
  FilterNode::Group group;
  group.id = readID(payload, payloadPath);
  group.match = readRaw<FilterNode::Match>(payload, "match", payloadPath, filterMatchFromRaw);
  const std::string childrenPath = jsonread::path(payloadPath, "children");
  const json& children = jsonread::required(payload, "children", payloadPath);
  if (!children.is_array())
    jsonread::fail(DecodingError::Kind::typeMismatch, childrenPath, "Expected an array of filter nodes");
  group.children.reserve(children.size());
  // Each child gets its index in the path and one more level of depth; the order of the array
  // becomes the order of the group's children.
  for (std::size_t i = 0; i < children.size(); ++i)
    group.children.push_back(decodeAt(children[i], jsonread::path(childrenPath, i), groupDepth + 1));
  return group;
}

// Writes the wrappers that decodeAt expects. A node whose group() is null is taken to be a rule,
// and rule() is then dereferenced without a check, so a third kind of node would need its own
// branch here and in decodeAt.
json encode(const FilterNode& node) {
  json object = json::object();
  json wrapper = json::object();
  if (const FilterNode::Group* g = node.group()) {
    wrapper["_0"] = encodeGroup(*g);
    object["group"] = std::move(wrapper);
  } else {
    wrapper["_0"] = encodeRule(*node.rule());
    object["rule"] = std::move(wrapper);
  }
  return object;
}

// Reads the node at codingPath (used in error descriptions). Throws DecodingError as
// FilterNode::fromJSON describes.
FilterNode decode(const json& value, const std::string& codingPath) { return decodeAt(value, codingPath, 0); }

}  // namespace filterjson
}  // namespace

std::string FilterNode::toJSON() const { return filterjson::compactText(filterjson::encode(*this), "filter"); }

// Two depth limits apply. The parser's counts raw JSON nesting and stops before any tree is built;
// decodeAt's counts groups. They differ because one group takes four JSON levels (node, case
// wrapper, payload, children array): a single rule inside a root group is already seven levels
// deep, four for the group and three for the rule.
FilterNode FilterNode::fromJSON(std::string_view text) {
  return filterjson::decode(jsonread::parse(text, {.maxDepth = maximumJSONDepth}), "");
}

// SmartFolder: the payload of the catalog's smart-folder rows and of their journal entries.

namespace {
using json = jsonread::json;
}  // namespace

std::string SmartFolder::toJSON(JSONDateForm dates) const {
  // This JSON type is nlohmann's ordered_json, so members come out in the order they are assigned
  // below; moving an assignment changes the stored text, though not what fromJSON reads from it.
  json object = json::object();
  object["id"] = id;
  object["name"] = name;
  object["icon"] = icon;
  // The tree is embedded as a JSON object, not as a string holding JSON, so fromJSON can hand the
  // member straight to the filter decoder without a second parse.
  object["filter"] = filterjson::encode(filter);
  object["sort"] = std::string(rawValue(sort));
  object["position"] = position;
  object["createdAt"] = jsonread::date(createdAt, dates);
  object["updatedAt"] = jsonread::date(updatedAt, dates);
  return filterjson::compactText(object, "smart folder");
}

// The text does not say which date form it was written with, so the caller must pass the form
// given to toJSON. Every member is required, and the first one that is missing or unusable ends
// the decode with no partly filled folder returned.
SmartFolder SmartFolder::fromJSON(std::string_view text, JSONDateForm dates) {
  const json value = jsonread::parse(text, {.maxDepth = FilterNode::maximumJSONDepth});
  const json& object = jsonread::object(value, "", "a smart folder");
  SmartFolder folder;
  folder.id = jsonread::requiredString(object, "id", "");
  folder.name = jsonread::requiredString(object, "name", "");
  folder.icon = jsonread::requiredString(object, "icon", "");
  // Passing "filter" as the starting path makes errors inside the tree name their place from the
  // top of the smart folder, not from the top of the filter.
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

// ArchiveTag and MessageNote: tags and notes as the journal and the merge carry them.

namespace {

using json = nlohmann::ordered_json;

// Gives a number for the two second-based forms and a string for ISO 8601. The string holds whole
// seconds, so a date with a fraction does not come back exactly in that form.
json encodeDate(Date date, JSONDateForm form) {
  switch (form) {
    case JSONDateForm::secondsSince1970:
      return date.secondsSince1970;
    case JSONDateForm::secondsSinceReferenceDate:
      return date.secondsSinceReferenceDate();
    case JSONDateForm::iso8601:
      return iso8601::formatWholeSeconds(date);
  }
  // Reached only with a value outside the enumerators; the switch has no default so that a newly
  // added form can be flagged by the compiler.
  return date.secondsSince1970;
}

// Because it never returns, the readers below can end in a call to it without a return statement
// after it.
[[noreturn]] void fail(DecodingError::Kind kind, const std::string& path, std::string description) {
  throw DecodingError(kind, path, std::move(description));
}

// Tells an absent key from a null one by the error kind: keyNotFound for the first, valueNotFound
// for the second. The result refers into the object, so the parsed document must stay alive while
// it is used.
const json& member(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) fail(DecodingError::Kind::keyNotFound, key, std::string("No value for key \"") + key + "\"");
  if (it->is_null()) fail(DecodingError::Kind::valueNotFound, key, std::string("Null value for key \"") + key + "\"");
  return *it;
}

std::string stringMember(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_string()) fail(DecodingError::Kind::typeMismatch, key, "Expected a string");
  return value.get<std::string>();
}

std::int64_t integerMember(const json& object, const char* key) {
  const json& value = member(object, key);
  if (value.is_number_integer()) {
    // The library keeps non-negative integers as unsigned, and reading a large one as signed would
    // wrap: 9223372036854775808 would become the lowest negative number. It is therefore compared
    // as unsigned before the conversion.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      fail(DecodingError::Kind::dataCorrupted, key, "Number does not fit a 64-bit integer");
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Whole numbers written as floats are accepted, so 3.0 gives 3 while 3.5 is refused. The lower
    // bound is included because -2^63 is exact as a double; the upper is excluded because 2^63 is
    // one past the largest integer and that largest integer has no exact double. Without the
    // bounds the cast would be undefined behaviour.
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
      return static_cast<std::int64_t>(d);
    fail(DecodingError::Kind::dataCorrupted, key, "Number is not a whole 64-bit integer");
  }
  fail(DecodingError::Kind::typeMismatch, key, "Expected a number");
}

// The form decides which JSON type is acceptable: ISO 8601 takes only a string, the other two only
// a number, whole or fractional. The two numeric forms look alike in the text, so reading with the
// wrong one gives a shifted date and no error.
Date dateMember(const json& object, const char* key, JSONDateForm form) {
  const json& value = member(object, key);
  if (form == JSONDateForm::iso8601) {
    if (!value.is_string()) fail(DecodingError::Kind::typeMismatch, key, "Expected a date string");
    auto date = iso8601::parseWholeSeconds(value.get<std::string>());
    if (!date) fail(DecodingError::Kind::dataCorrupted, key, "Expected date string to be ISO8601-formatted.");
    return *date;
  }
  if (!value.is_number()) fail(DecodingError::Kind::typeMismatch, key, "Expected a number");
  double seconds = value.get<double>();
  if (!std::isfinite(seconds)) fail(DecodingError::Kind::dataCorrupted, key, "Date is not finite");
  return form == JSONDateForm::secondsSince1970 ? Date{seconds} : Date::fromReferenceDate(seconds);
}

// Returns the document by value; the callers keep it in a local variable because the member
// readers hand out references into it.
json parseObject(std::string_view text) {
  json value = jsonread::parse(text);
  if (!value.is_object()) fail(DecodingError::Kind::typeMismatch, "", "Expected an object");
  return value;
}

}  // namespace

std::string ArchiveTag::toJSON(JSONDateForm dates) const {
  json object = json::object();
  object["id"] = id;
  object["name"] = name;
  object["colour"] = colour;
  object["createdAt"] = encodeDate(createdAt, dates);
  object["messageCount"] = messageCount;
  // Malformed UTF-8 is replaced here, unlike in filters, smart folders and tag rules, which refuse
  // it. A tag can therefore always be written whatever bytes its name holds, but such a name reads
  // back with U+FFFD in place of the bad bytes.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Every member must be present and not null, and members with other names are ignored. The message
// count is taken as recorded in the text, not counted again.
ArchiveTag ArchiveTag::fromJSON(std::string_view text, JSONDateForm dates) {
  json object = parseObject(text);
  ArchiveTag tag;
  tag.id = integerMember(object, "id");
  tag.name = stringMember(object, "name");
  tag.colour = stringMember(object, "colour");
  tag.createdAt = dateMember(object, "createdAt", dates);
  tag.messageCount = integerMember(object, "messageCount");
  return tag;
}

std::string MessageNote::toJSON(JSONDateForm dates) const {
  json object = json::object();
  object["id"] = id;
  object["messageID"] = messageID;
  object["body"] = body;
  object["author"] = author;
  object["createdAt"] = encodeDate(createdAt, dates);
  object["updatedAt"] = encodeDate(updatedAt, dates);
  // As for tags, bad bytes in the body or the author are replaced, so they cannot keep a note from
  // being written.
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Both dates are read in the one form passed in, which must be the form toJSON was called with.
MessageNote MessageNote::fromJSON(std::string_view text, JSONDateForm dates) {
  json object = parseObject(text);
  MessageNote note;
  note.id = integerMember(object, "id");
  note.messageID = integerMember(object, "messageID");
  note.body = stringMember(object, "body");
  note.author = stringMember(object, "author");
  note.createdAt = dateMember(object, "createdAt", dates);
  note.updatedAt = dateMember(object, "updatedAt", dates);
  return note;
}

// TagRule: the payload of the catalog's tag-rule rows and of their journal entries.

namespace {
// Tag rules take no date form from their callers; toJSON and fromJSON share this constant, so
// changing it would make the dates in rules already stored read wrongly.
constexpr JSONDateForm tagRuleDates = JSONDateForm::secondsSince1970;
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
  object["createdAt"] = jsonread::date(createdAt, tagRuleDates);
  object["updatedAt"] = jsonread::date(updatedAt, tagRuleDates);
  // Throws DecodingError when a text of the rule or of its filter is not valid UTF-8, so a rule
  // whose wording would change on the way is not written.
  return filterjson::compactText(object, "tag rule");
}

// Needs every member that toJSON writes, "enabled" included: a rule without that flag is refused
// and not assumed to be on or off. A filter that cannot be decoded fails the whole rule.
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
  rule.createdAt = jsonread::requiredDate(object, "createdAt", tagRuleDates, "");
  rule.updatedAt = jsonread::requiredDate(object, "updatedAt", tagRuleDates, "");
  return rule;
}

// SenderImagePolicy: the archive's stored setting for sender pictures and remote content.

std::string SenderImagePolicy::encode() const {
  nlohmann::json json{{"gravatarEnabled", gravatarEnabled},
                      {"bimiEnabled", bimiEnabled},
                      {"remoteContentEnabled", remoteContentEnabled},
                      {"openLinksEnabled", openLinksEnabled},
                      {"followsAppDefault", followsAppDefault}};
  // The three optional values are left out when unset, not written as null, and decode gives them
  // back as unset. The flags above are written in every case, including when false.
  if (authorisedBy) json["authorisedBy"] = *authorisedBy;
  if (reason) json["reason"] = *reason;
  if (authorisedAt) json["authorisedAt"] = authorisedAt->secondsSince1970;
  return json.dump();
}

std::optional<SenderImagePolicy> SenderImagePolicy::decode(std::string_view text) {
  try {
    // A policy is a flat object of at most eight members, so the limits on size, depth and keys
    // leave ample room while stopping an oversized or deeply nested setting early.
    jsonread::json json = jsonread::parse(text, {.maxBytes = 64 * 1024, .maxDepth = 4, .maxKeys = 64});
    const jsonread::json& object = jsonread::object(json, "", "sender image policy");
    // An absent flag reads as false, so a text without "remoteContentEnabled" leaves remote
    // content off. A flag that is present goes through the boolean reader and is not guessed from
    // another type.
    auto flag = [&](std::string_view key) {
      const jsonread::json* value = jsonread::optional(object, key);
      return value ? jsonread::boolean(*value, std::string(key)) : false;
    };
    SenderImagePolicy policy;
    policy.gravatarEnabled = flag("gravatarEnabled");
    policy.bimiEnabled = flag("bimiEnabled");
    policy.remoteContentEnabled = flag("remoteContentEnabled");
    policy.openLinksEnabled = flag("openLinksEnabled");
    policy.followsAppDefault = flag("followsAppDefault");
    policy.authorisedBy = jsonread::optionalString(object, "authorisedBy", "");
    policy.reason = jsonread::optionalString(object, "reason", "");
    policy.authorisedAt = jsonread::optionalDate(object, "authorisedAt", JSONDateForm::secondsSince1970, "");
    return policy;
  } catch (const DecodingError&) {
    // One unusable member discards the whole policy, including flags already read, and the caller
    // must handle the empty result. Only decoding errors are caught; others pass through.
    return std::nullopt;
  }
}

// SyncSchedule: an account's collection schedule, stored in the catalog's settings.

std::string SyncSchedule::encoded() const {
  nlohmann::json object = {{"enabled", enabled},
                           {"interval", std::string(rawValue(interval))},
                           {"hour", hour},
                           {"minute", minute},
                           {"weekday", weekday}};
  return object.dump();
}

std::optional<SyncSchedule> SyncSchedule::decode(std::string_view text) {
  // With exceptions turned off the parser returns a discarded value for malformed text. That value
  // is not an object, so the next test covers broken JSON, arrays and plain values alike.
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  // Accepts only JSON integers, so 8.0 is refused where the tag and note readers would take it.
  // The value is read as 64 bits and compared with the range of int before narrowing; 3000000000
  // gives an empty result where int has 32 bits.
  auto integer = [&](const char* key) -> std::optional<int> {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
  };
  auto enabled = object.find("enabled");
  auto interval = object.find("interval");
  if (enabled == object.end() || !enabled->is_boolean()) return std::nullopt;
  if (interval == object.end() || !interval->is_string()) return std::nullopt;
  // get_ref borrows the string without copying it and throws on any other type, which is why the
  // is_string test has to come first.
  auto parsedInterval = syncIntervalFromRaw(interval->get_ref<const std::string&>());
  auto hour = integer("hour"), minute = integer("minute"), weekday = integer("weekday");
  if (!parsedInterval || !hour || !minute || !weekday) return std::nullopt;
  // The members are initialised by position, so this order must stay the same as their declaration
  // order in SyncSchedule; swapping two of the integers there would still compile.
  return SyncSchedule{enabled->get<bool>(), *parsedInterval, *hour, *minute, *weekday};
}

// Base64Recipe: how a stored attachment blob is base64-encoded again, kept beside the blob.

std::string Base64Recipe::toJSON() const {
  nlohmann::json j = {{"lineLength", lineLength},
                      {"usesCRLF", usesCRLF},
                      {"trailingNewline", trailingNewline},
                      {"leadingWhitespace", leadingWhitespace}};
  return j.dump();
}

// Reports each problem it finds as std::invalid_argument, including a parse failure, which arrives
// as DecodingError and is rethrown with its description. All four members are required, with no
// defaults.
Base64Recipe Base64Recipe::fromJSON(std::string_view json) {
  nlohmann::json j;
  try {
    j = jsonread::parse<nlohmann::json>(json, {.maxBytes = 65536, .maxDepth = 4, .maxKeys = 64});
  } catch (const DecodingError& e) {
    throw std::invalid_argument(std::string("base64 recipe is not JSON: ") + e.debugDescription);
  }
  if (!j.is_object()) throw std::invalid_argument("base64 recipe is not a JSON object");
  // Only absence is reported here. A null member is found and then refused by the type checks that
  // follow, with a different message.
  auto need = [&](const char* key) -> const nlohmann::json& {
    auto it = j.find(key);
    if (it == j.end()) throw std::invalid_argument(std::string("base64 recipe lacks ") + key);
    return *it;
  };
  const auto& len = need("lineLength");
  const auto& crlf = need("usesCRLF");
  const auto& trailing = need("trailingNewline");
  const auto& leading = need("leadingWhitespace");
  if (!crlf.is_boolean() || !trailing.is_boolean() || !leading.is_string())
    throw std::invalid_argument("base64 recipe field of the wrong type");
  Base64Recipe r;
  if (len.is_number_integer()) {
    if (len.is_number_unsigned() && len.get<std::uint64_t>() > 0x7FFFFFFFFFFFFFFFull)
      throw std::invalid_argument("base64 recipe lineLength out of range");
    r.lineLength = len.get<std::int64_t>();
  } else if (len.is_number_float()) {
    const double d = len.get<double>();
    // The limit of 9.0e15 lies just below 2^53 (9007199254740992), up to which a double holds
    // every integer exactly, so an accepted length is not a rounded one. 76.0 is read as 76, and
    // 76.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
      throw std::invalid_argument("base64 recipe lineLength is not an integer");
    r.lineLength = static_cast<std::int64_t>(d);
  } else {
    throw std::invalid_argument("base64 recipe lineLength is not a number");
  }
  r.usesCRLF = crlf.get<bool>();
  r.trailingNewline = trailing.get<bool>();
  r.leadingWhitespace = leading.get<std::string>();
  return r;
}

// ArchiveLock::Holder: the record in the lock file that names who holds the archive open.

std::string ArchiveLock::Holder::jsonText() const {
  nlohmann::json j = nlohmann::json::object();
  j["processID"] = processID;
  j["hostName"] = hostName;
  j["userName"] = userName;
  // Stored to the whole second, so a holder read back may differ from the one in memory by a
  // fraction of a second.
  j["acquiredAt"] = iso8601::formatWholeSeconds(acquiredAt);
  j["application"] = application;
  // Host, user and application names may hold bytes that are not UTF-8; replacing them keeps the
  // record writable and readable.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives an empty result for a record that is not JSON, lacks a member or has one of the wrong
// type, so a caller gets either a complete holder or none.
std::optional<ArchiveLock::Holder> ArchiveLock::Holder::fromJSONText(std::string_view text) {
  nlohmann::json j;
  try {
    // Five short members; the depth cap leaves room for nothing but them.
    j = jsonread::parse<nlohmann::json>(text, {.maxBytes = 65536, .maxDepth = 4, .maxKeys = 64});
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  auto str = [&](const char* key) -> std::optional<std::string> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto pid = j.find("processID");
  if (pid == j.end() || !pid->is_number_integer()) return std::nullopt;
  // The number is compared in the type the library stored it in, before it is narrowed to 32 bits.
  // Without this, 4294967297 would be cut down to 1 and name a different process. An unsigned
  // value needs only the upper bound.
  if (pid->is_number_unsigned() ? pid->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                                : (pid->get<std::int64_t>() < INT32_MIN || pid->get<std::int64_t>() > INT32_MAX))
    return std::nullopt;
  auto host = str("hostName"), user = str("userName"), acquired = str("acquiredAt"), application = str("application");
  if (!host || !user || !acquired || !application) return std::nullopt;
  auto date = iso8601::parseWholeSeconds(*acquired);
  if (!date) return std::nullopt;
  Holder h;
  h.processID = static_cast<std::int32_t>(pid->get<std::int64_t>());
  h.hostName = *host;
  h.userName = *user;
  h.acquiredAt = *date;
  h.application = *application;
  return h;
}

// ArchiveManifest: "archive.json", which marks a folder as an archive and carries its settings.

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
  // The conversion to nlohmann::json is what brings the policy's own members into sorted order
  // with the rest.
  object["policy"] = nlohmann::json(policy.toJSON());
  return object.dump(2) + "\n";
}

ArchiveManifest ArchiveManifest::decode(std::string_view text) {
  using jsonread::json;
  // A dozen settings and the retention policy.
  const json root = jsonread::parse(text, {.maxBytes = std::size_t{4} << 20});
  const json& o = jsonread::object(root, "", "manifest");
  ArchiveManifest m;
  // The only member without a fallback: an archive's identity cannot be assumed, so a manifest
  // lacking it is refused.
  m.archiveID = jsonread::requiredString(o, "archiveID", "");
  // The fallback stands in for an absent setting only. A value that is present is passed to the
  // type reader, so a malformed setting is not silently replaced by the default.
  auto int64Of = [&](std::string_view key, std::int64_t fallback) {
    const json* v = jsonread::optional(o, key);
    return v ? jsonread::int64(*v, jsonread::path("", key)) : fallback;
  };
  auto stringOf = [&](std::string_view key, std::string fallback) {
    const json* v = jsonread::optional(o, key);
    return v ? jsonread::string(*v, jsonread::path("", key)) : fallback;
  };
  // A manifest without version numbers counts as version 1. The numbers are only read here;
  // comparing them with what this program supports is left to the caller.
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
    // Without a stored date the moment of decoding is used, so two decodes of the same text can
    // give different values.
    m.createdAt = Date::now();
  }
  m.createdBy = stringOf("createdBy", "unknown");
  if (const json* v = jsonread::optional(o, "policy"))
    m.policy = RetentionPolicy::fromJSON(*v, "policy");
  else
    m.policy = RetentionPolicy();
  m.compression = stringOf("compression", "deflate+dictionary");
  // When the key is absent, the effort keeps the value a new ArchiveManifest starts with; an
  // unknown word is an error.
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

// Reads the identity alone and never throws on bad JSON. It still works where decode would refuse
// the manifest, for example over an unreadable "createdAt", because no other member is looked at.
std::optional<std::string> manifestArchiveID(std::string_view manifestText) {
  nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, false);
  if (!manifest.is_object()) return std::nullopt;
  auto id = manifest.find("archiveID");
  if (id == manifest.end() || !id->is_string()) return std::nullopt;
  return id->get<std::string>();
}

// EvidenceExport: the records of an export's index.json and its compliance-report.json.

std::string EvidenceExport::jsonRecord(const std::array<std::string, 12>& fields) {
  nlohmann::json record = nlohmann::json::object();  // members kept sorted by key
  // Names and values are paired by position, so the caller must fill the array in the order of
  // indexColumns. Every value is written as a JSON string, numbers and dates included.
  for (std::size_t i = 0; i < fields.size(); ++i) record[std::string(indexColumns[i])] = fields[i];
  // Index records have always escaped "/" as "\/".
  return escapingSolidus(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string exportedComplianceReportText(const ComplianceReport& report) {
  // Converting to nlohmann::json sorts the keys, and the two-space indent and final newline make a
  // readable text file. This dump is strict, so a report text with malformed UTF-8 throws the
  // library's exception here and is not altered.
  return nlohmann::json(report.toJSON(JSONDateForm::secondsSinceReferenceDate)).dump(2) + "\n";
}

}  // namespace vb
