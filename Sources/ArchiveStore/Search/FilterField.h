#pragma once
// The vocabulary of a filter rule: the 27 fields a rule can test and the 17 operators it
// can test them with, their stored raw values (the case names), the English labels
// editors show, each field's kind and section, and the operators offered per kind. What
// they mean in SQL is the filter compiler's business.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace vb {

enum class FilterField {
  anyText, subject, from, fromName, fromDomain, recipient, cc, participant, folder, account,
  attachmentName, attachmentType, sentDate, ingestedDate, size, attachmentCount, hasAttachment,
  onLegalHold, isErased, retentionClass, expiryDate, messageID, threadKey, digest, tag, flag, header
};

enum class FilterOperator {
  contains, notContains, isEqual, isNot, beginsWith, endsWith, isEmpty, isNotEmpty, before, after,
  onDate, inLastDays, notInLastDays, greaterThan, lessThan, isTrue, isFalse
};

namespace filterfield {

// Selects the operators offered and how a value is read; never stored.
enum class Kind { text, date, number, size, boolean, retentionClass };

inline constexpr std::array allCases{
    FilterField::anyText,        FilterField::subject,        FilterField::from,
    FilterField::fromName,       FilterField::fromDomain,     FilterField::recipient,
    FilterField::cc,             FilterField::participant,    FilterField::folder,
    FilterField::account,        FilterField::attachmentName, FilterField::attachmentType,
    FilterField::sentDate,       FilterField::ingestedDate,   FilterField::size,
    FilterField::attachmentCount, FilterField::hasAttachment, FilterField::onLegalHold,
    FilterField::isErased,       FilterField::retentionClass, FilterField::expiryDate,
    FilterField::messageID,      FilterField::threadKey,      FilterField::digest,
    FilterField::tag,            FilterField::flag,           FilterField::header};

std::string_view label(FilterField field);
Kind kind(FilterField field);
// The section an editor lists the field under: "Content", "People", "Location",
// "Attachments", "Message" or "Compliance".
std::string_view group(FilterField field);

}  // namespace filterfield

namespace filteroperator {

inline constexpr std::array allCases{
    FilterOperator::contains,   FilterOperator::notContains, FilterOperator::isEqual,
    FilterOperator::isNot,      FilterOperator::beginsWith,  FilterOperator::endsWith,
    FilterOperator::isEmpty,    FilterOperator::isNotEmpty,  FilterOperator::before,
    FilterOperator::after,      FilterOperator::onDate,      FilterOperator::inLastDays,
    FilterOperator::notInLastDays, FilterOperator::greaterThan, FilterOperator::lessThan,
    FilterOperator::isTrue,     FilterOperator::isFalse};

std::string_view label(FilterOperator op);
// False exactly for isEmpty, isNotEmpty, isTrue and isFalse.
bool needsValue(FilterOperator op);
// The operators offered for a kind of field, in the order an editor lists them.
std::span<const FilterOperator> available(filterfield::Kind kind);

}  // namespace filteroperator

std::string_view rawValue(FilterField field);
std::string_view rawValue(FilterOperator op);
// Exact, case-sensitive match of a raw value.
std::optional<FilterField> filterFieldFromRaw(std::string_view text);
std::optional<FilterOperator> filterOperatorFromRaw(std::string_view text);

}  // namespace vb
