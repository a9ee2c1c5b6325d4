#pragma once
// The five languages of reports, findings, check names and exported documents. Every
// five-entry text table lists English, German, French, Italian, Spanish in this order.
#include <array>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "Foundation/JSONCoding.h"
#include "Compliance/RawValue.h"

namespace vb {

enum class ReportLanguage { english, german, french, italian, spanish };

inline constexpr std::array<ReportLanguage, 5> allReportLanguages{
    ReportLanguage::english, ReportLanguage::german, ReportLanguage::french, ReportLanguage::italian,
    ReportLanguage::spanish};

// "english", "german", "french", "italian", "spanish" (names, not language codes).
std::string_view rawValue(ReportLanguage language);
template <>
std::optional<ReportLanguage> fromRaw<ReportLanguage>(std::string_view text);

namespace reportLanguage {

// A language or locale code ("de", "fr-CH", "es_419") to a report language: the first two
// characters decide; everything outside the five is English. Never fails.
ReportLanguage matching(std::string_view code);

// The language of the running program, from the user's ordered language preferences
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) restricted to the five, "en" when none is set.
ReportLanguage current();

// The same rule as current(), over explicitly given environment values (for tests and
// for callers that hold the values already).
ReportLanguage fromEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// The entry of `language` from texts given in the order English, German, French, Italian,
// Spanish; the first (English) entry when the table is shorter; empty when it is empty.
std::string pick(ReportLanguage language, std::initializer_list<std::string_view> texts);

// The stored form: the text value as a JSON string. Reading accepts exactly the five text
// values (letter case included) and throws DecodingError (dataCorrupted) for any other.
nlohmann::ordered_json toJSON(ReportLanguage language);
ReportLanguage fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

}  // namespace reportLanguage

}  // namespace vb
