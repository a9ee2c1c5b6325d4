#include "ArchiveStore/Search/FilterField.h"

namespace vb {

namespace {

struct FieldInfo {
  std::string_view raw;
  std::string_view label;
  filterfield::Kind kind;
  std::string_view group;
};

using K = filterfield::Kind;

// In the order of FilterField.
constexpr FieldInfo fieldTable[] = {
    {"anyText", "Any text", K::text, "Content"},
    {"subject", "Subject", K::text, "Content"},
    {"from", "From address", K::text, "People"},
    {"fromName", "From name", K::text, "People"},
    {"fromDomain", "Sender domain", K::text, "People"},
    {"recipient", "To", K::text, "People"},
    {"cc", "Cc", K::text, "People"},
    {"participant", "Anyone in the message", K::text, "People"},
    {"folder", "Mailbox", K::text, "Location"},
    {"account", "Account", K::text, "Location"},
    {"attachmentName", "Attachment name", K::text, "Attachments"},
    {"attachmentType", "Attachment type", K::text, "Attachments"},
    {"sentDate", "Date sent", K::date, "Message"},
    {"ingestedDate", "Date archived", K::date, "Message"},
    {"size", "Size", K::size, "Message"},
    {"attachmentCount", "Number of attachments", K::number, "Attachments"},
    {"hasAttachment", "Has attachment", K::boolean, "Attachments"},
    {"onLegalHold", "Legal hold", K::boolean, "Compliance"},
    {"isErased", "Erased", K::boolean, "Compliance"},
    {"retentionClass", "Retention class", K::retentionClass, "Compliance"},
    {"expiryDate", "Retention expiry", K::date, "Compliance"},
    {"messageID", "Message-ID", K::text, "Content"},
    {"threadKey", "Conversation", K::text, "Content"},
    {"digest", "Digest (SHA-256)", K::text, "Content"},
    {"tag", "Tag", K::text, "Compliance"},
    {"flag", "Flag", K::text, "Message"},
    {"header", "Header", K::text, "Content"},
};
static_assert(std::size(fieldTable) == filterfield::allCases.size());

struct OperatorInfo {
  std::string_view raw;
  std::string_view label;
  bool needsValue;
};

// In the order of FilterOperator.
constexpr OperatorInfo operatorTable[] = {
    {"contains", "contains", true},
    {"notContains", "does not contain", true},
    {"isEqual", "is", true},
    {"isNot", "is not", true},
    {"beginsWith", "begins with", true},
    {"endsWith", "ends with", true},
    {"isEmpty", "is empty", false},
    {"isNotEmpty", "is not empty", false},
    {"before", "is before", true},
    {"after", "is after", true},
    {"onDate", "is on", true},
    {"inLastDays", "is in the last", true},
    {"notInLastDays", "is not in the last", true},
    {"greaterThan", "is greater than", true},
    {"lessThan", "is less than", true},
    {"isTrue", "is true", false},
    {"isFalse", "is false", false},
};
static_assert(std::size(operatorTable) == filteroperator::allCases.size());

const FieldInfo& info(FilterField field) { return fieldTable[static_cast<std::size_t>(field)]; }
const OperatorInfo& info(FilterOperator op) { return operatorTable[static_cast<std::size_t>(op)]; }

using O = FilterOperator;
constexpr O textOperators[] = {O::contains, O::notContains, O::isEqual,  O::isNot,
                               O::beginsWith, O::endsWith,  O::isEmpty, O::isNotEmpty};
constexpr O dateOperators[] = {O::after,         O::before,  O::onDate,    O::inLastDays,
                               O::notInLastDays, O::isEmpty, O::isNotEmpty};
constexpr O numberOperators[] = {O::greaterThan, O::lessThan, O::isEqual, O::isNot};
constexpr O booleanOperators[] = {O::isTrue, O::isFalse};
constexpr O retentionOperators[] = {O::isEqual, O::isNot};

}  // namespace

std::string_view filterfield::label(FilterField field) { return info(field).label; }
filterfield::Kind filterfield::kind(FilterField field) { return info(field).kind; }
std::string_view filterfield::group(FilterField field) { return info(field).group; }

std::string_view filteroperator::label(FilterOperator op) { return info(op).label; }
bool filteroperator::needsValue(FilterOperator op) { return info(op).needsValue; }

std::span<const FilterOperator> filteroperator::available(filterfield::Kind kind) {
  switch (kind) {
    case K::text: return textOperators;
    case K::date: return dateOperators;
    case K::number:
    case K::size: return numberOperators;
    case K::boolean: return booleanOperators;
    case K::retentionClass: return retentionOperators;
  }
  return {};
}

std::string_view rawValue(FilterField field) { return info(field).raw; }
std::string_view rawValue(FilterOperator op) { return info(op).raw; }

std::optional<FilterField> filterFieldFromRaw(std::string_view text) {
  for (FilterField field : filterfield::allCases)
    if (info(field).raw == text) return field;
  return std::nullopt;
}

std::optional<FilterOperator> filterOperatorFromRaw(std::string_view text) {
  for (FilterOperator op : filteroperator::allCases)
    if (info(op).raw == text) return op;
  return std::nullopt;
}

}  // namespace vb
