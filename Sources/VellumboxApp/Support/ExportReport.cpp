#include "VellumboxApp/Support/ExportReport.h"

#include <unicode/numfmt.h>

#include <memory>

#include "Foundation/LocalizedMessage.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb::exportreport {

namespace {

const std::string dot = " \u00B7 ";

std::string filled(const std::string& english, const std::vector<std::string>& arguments) {
  return LocalizedMessage::fill(translated(english), arguments);
}

std::string count(std::int64_t value) { return FormatterCache::shared().count(value); }

std::string notRecorded() {
  return translated(
      VB_TRANSLATE("Vellumbox", "not recorded in the archive's journal: it is kept where nothing can be written"));
}

// A share with one decimal in the interface locale's way ("48.3 %", "48,3 %").
std::string percent(double value) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(icu::Locale(FormatterCache::shared().localeID().c_str()), status));
  std::string out;
  if (U_SUCCESS(status) && format) {
    format->setMinimumFractionDigits(1);
    format->setMaximumFractionDigits(1);
    icu::UnicodeString text;
    format->format(value, text).toUTF8String(out);
  } else {
    out = std::to_string(static_cast<long long>(value));
  }
  return out + " %";
}

}  // namespace

std::string evidenceLine(const EvidenceExport::Summary& summary, const std::string& folderName) {
  std::string line =
      summary.cancelled
          ? countedFill("Export stopped after %@ message — what was written is in %@",
                        VB_TRANSLATE_N("Vellumbox", "Export stopped after %@ messages — what was written is in %@"),
                        summary.written, {count(summary.written), folderName})
          : countedFill("Exported %@ message to %@", VB_TRANSLATE_N("Vellumbox", "Exported %@ messages to %@"),
                        summary.written, {count(summary.written), folderName});
  if (summary.skipped > 0)
    line += filled(VB_TRANSLATE("Vellumbox", ", %@ could not be exported"), {count(summary.skipped)});
  if (summary.pagesSetPlainly > 0)
    line += dot + filled(VB_TRANSLATE("Vellumbox", "%@ could not be drawn and were set plainly"),
                         {count(summary.pagesSetPlainly)});
  if (!summary.recordedInJournal) line += dot + notRecorded();
  if (summary.attachmentsEmbedded > 0)
    line += dot + countedFill("%@ attachment embedded", VB_TRANSLATE_N("Vellumbox", "%@ attachments embedded"),
                              summary.attachmentsEmbedded, {count(summary.attachmentsEmbedded)});
  if (summary.pdfsWithoutAttachments > 0)
    line += dot + countedFill("%@ PDF written without its attachments: it could not be embedded",
                              VB_TRANSLATE_N("Vellumbox",
                                             "%@ PDFs written without their attachments: they could not be embedded"),
                              summary.pdfsWithoutAttachments, {count(summary.pdfsWithoutAttachments)});
  return line;
}

std::string portableLine(const PortableExport::Result& result, const std::optional<TransportArchive::Result>& zip) {
  std::string line = countedFill("Portable export: %@ message, %@ attachments",
                                 VB_TRANSLATE_N("Vellumbox", "Portable export: %@ messages, %@ attachments"),
                                 result.messages, {count(result.messages), count(result.attachments)});
  if (result.truncated)
    line += translated(
        VB_TRANSLATE("Vellumbox", " — some bodies are only in the .eml files, raise the inline budget to include them"));
  if (result.skipped > 0)
    line += filled(VB_TRANSLATE("Vellumbox", ", %@ could not be exported"), {count(result.skipped)});
  if (!result.recordedInJournal) line += dot + notRecorded();
  if (zip)
    line += dot + filled(VB_TRANSLATE("Vellumbox", "%@ is %@ (%@ of the folder)"),
                         {zip->url.filename().string(), FormatterCache::shared().bytes(zip->bytes),
                          percent(zip->ratio() * 100.0)});
  return line;
}

}  // namespace vb::exportreport
