/*
 * Turns export naming presets into patterns and back, and previews and judges a pattern by handing
 * it to ExportNaming, which does the naming itself; nothing here keeps state.
 */
#include "VellumboxApp/Model/ExportFileNames.h"

#include "MailFormats/Export/ExportNaming.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// The example when the list has no message: 10 September 2026, 00:26:40 UTC.
constexpr double exampleSeconds = 1789000000;

}  // namespace

std::optional<std::string_view> exportNamePattern(ExportNamePreset preset) {
  switch (preset) {
    case ExportNamePreset::date: return ExportNaming::dateAndSubject;
    case ExportNamePreset::dateTime: return ExportNaming::dateTimeAndSubject;
    case ExportNamePreset::sequence: return ExportNaming::sequenceAndHash;
    // Custom has no pattern of its own: it leaves the switch and gives nullopt.
    case ExportNamePreset::custom: break;
  }
  return std::nullopt;
}

ExportNamePreset exportNamePresetFor(const std::string& pattern) {
  // The comparison is exact, so a preset's pattern with one extra space counts as custom. Custom
  // itself, having no pattern, fails the `known` test and is only reached as the fallback.
  for (const ExportNamePreset preset : allExportNamePresets)
    if (const auto known = exportNamePattern(preset); known && *known == pattern) return preset;
  return ExportNamePreset::custom;
}

std::string exportExampleName(const std::string& pattern, const std::optional<MessageRow>& sample,
                              const std::string& extension, const std::string& timeZone) {
  // A sample without a sent date gets the example date too, so `date` always holds a value here.
  const std::optional<Date> date =
      sample ? sample->sentAt.value_or(Date::fromSecondsSince1970(exampleSeconds)) : Date::fromSecondsSince1970(exampleSeconds);
  const std::string subject = sample ? sample->subject : "Rechnung Q3";
  // Address gaps are filled one by one: a sample with a sender but no recipients keeps its sender
  // and shows the example recipient. Its subject is used even when empty.
  const std::string from = sample && sample->fromAddress ? *sample->fromAddress : "anna.muster@example.com";
  const std::string to = sample && sample->toAddresses ? *sample->toAddresses : "buchhaltung@example.org";
  // The extension comes without its dot, which is added here: "pdf" ends the name in ".pdf".
  return ExportNaming{pattern}.name(date, subject, from, to, "INBOX", "a1b2c3d4e5f60718", 1, timeZone) + "." +
         extension;
}

std::vector<std::pair<std::string, std::string>> exportNamePlaceholders() {
  std::vector<std::pair<std::string, std::string>> placeholders;
  for (const ExportNaming::Placeholder placeholder : ExportNaming::allPlaceholders)
    placeholders.emplace_back(ExportNaming::token(placeholder),
                              translated(std::string(ExportNaming::explanation(placeholder))));
  return placeholders;
}

// Judged from the pattern alone; no messages are compared.
bool exportNamesTellMessagesApart(const std::string& pattern) { return ExportNaming{pattern}.distinguishesMessages(); }

}  // namespace vb
