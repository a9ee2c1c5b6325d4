/*
 * Turns the result of an evidence or portable export into one translated status line. Both
 * builders start with a sentence giving the main counts, then walk through the remaining figures
 * in a fixed order and append a clause for each one that applies, so a clean run stays short.
 * Numbers go through the shared formatter before they are put into a sentence, and sentences are
 * translated before they are filled, because the lookup needs the text with its placeholders still
 * in it. Nothing is stored between calls.
 */
#include "VellumboxApp/Support/ExportReport.h"

#include "Foundation/LocalizedMessage.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb::exportreport {

namespace {

// A middle dot with a blank on either side, put before each clause that stands on its own. It is
// built during program start, so the functions here must not be called from the static initialiser
// of another source file.
const std::string dot = " \u00B7 ";

// Translates first and fills second: the lookup key is the English text with its %@ marks, and a
// sentence already filled would match no entry. The arguments have to come in the order in which
// the English text uses them.
std::string filled(const std::string& english, const std::vector<std::string>& arguments) {
  return LocalizedMessage::fill(translated(english), arguments);
}

// Gives the number as display text, ready to be an argument of a fill; the plural choice needs the
// raw number, so callers pass both.
std::string count(std::int64_t value) { return FormatterCache::shared().count(value); }

// Shared by both kinds of export, so that the wording and its single translation entry stay the
// same. The caller puts the separator in front.
std::string notRecorded() {
  return translated(
      VB_TRANSLATE("Vellumbox", "not recorded in the archive's journal: the archive is open read-only"));
}

}  // namespace

// Builds the opening sentence from the number written, then adds the other figures. A cancelled
// export passes through the same checks as a finished one, so its skipped messages and missing
// journal entry are reported too. With 3 written, 1 skipped and the rest zero and journalled, the
// English line is "Exported 3 messages to <folder>, 1 could not be exported".
std::string evidenceLine(const EvidenceExport::Summary& summary, const std::string& folderName) {
  // Each countedFill gets the count twice: as a number, to choose between the singular and the
  // plural sentence, and as formatted text for the first %@. The folder name is the second
  // argument in both branches, so a translation that changes its place needs numbered
  // placeholders.
  std::string line =
      summary.cancelled
          ? countedFill("Export stopped after %@ message — what was written is in %@",
                        VB_TRANSLATE_N("Vellumbox", "Export stopped after %@ messages — what was written is in %@"),
                        summary.written, {count(summary.written), folderName})
          : countedFill("Exported %@ message to %@", VB_TRANSLATE_N("Vellumbox", "Exported %@ messages to %@"),
                        summary.written, {count(summary.written), folderName});
  // This clause carries its own comma and no dot, because it continues the opening sentence; it
  // has to stay the first one appended, or it would attach itself to another clause.
  if (summary.skipped > 0)
    line += filled(VB_TRANSLATE("Vellumbox", ", %@ could not be exported"), {count(summary.skipped)});
  // These messages were exported, only in a simpler layout, so they are counted apart from the
  // skipped ones.
  if (summary.pagesSetPlainly > 0)
    line += dot + countedFill("%@ message could not be drawn and was set plainly",
                              VB_TRANSLATE_N("Vellumbox", "%@ messages could not be drawn and were set plainly"),
                              summary.pagesSetPlainly, {count(summary.pagesSetPlainly)});
  // The test is negated: a journalled export says nothing, and only the missing entry is
  // mentioned.
  if (!summary.recordedInJournal) line += dot + notRecorded();
  if (summary.attachmentsEmbedded > 0)
    line += dot + countedFill("%@ attachment embedded", VB_TRANSLATE_N("Vellumbox", "%@ attachments embedded"),
                              summary.attachmentsEmbedded, {count(summary.attachmentsEmbedded)});
  // Independent of the embedded count above: one export can show both clauses, since some PDFs may
  // have taken their attachments while others did not.
  if (summary.pdfsWithoutAttachments > 0)
    line += dot + countedFill("%@ PDF written without its attachments: it could not be embedded",
                              VB_TRANSLATE_N("Vellumbox",
                                             "%@ PDFs written without their attachments: they could not be embedded"),
                              summary.pdfsWithoutAttachments, {count(summary.pdfsWithoutAttachments)});
  return line;
}

// Works like evidenceLine, but opens with two counts and may end with the packed file. An empty
// `zip` means there is no packed file to report, and the line then ends after the journal clause.
std::string portableLine(const PortableExport::Result& result, const std::optional<TransportArchive::Result>& zip) {
  // The two counts are inflected separately and then placed into the outer sentence, so 1 message
  // with 2 attachments reads "1 message, 2 attachments". A single sentence with both numbers could
  // follow only one of them in its plural.
  std::string line = filled(
      VB_TRANSLATE("Vellumbox", "Portable export: %@, %@"),
      {countedFill("%@ message", VB_TRANSLATE_N("Vellumbox", "%@ messages"), result.messages, {count(result.messages)}),
       countedFill("%@ attachment", VB_TRANSLATE_N("Vellumbox", "%@ attachments"), result.attachments,
                   {count(result.attachments)})});
  // Comes directly after the counts because its text opens with its own dash and comments on them;
  // no separator is added.
  if (result.truncated)
    line += translated(
        VB_TRANSLATE("Vellumbox", " — some bodies are only in the .eml files, raise the inline budget to include them"));
  if (result.skipped > 0)
    line += filled(VB_TRANSLATE("Vellumbox", ", %@ could not be exported"), {count(result.skipped)});
  // The number stands after a colon, so the sentence reads properly for 1 as well as for 20 and
  // needs no plural forms.
  if (result.unreadableAttachments > 0)
    line += filled(VB_TRANSLATE("Vellumbox", ", attachment files that could not be read: %@"),
                   {count(result.unreadableAttachments)});
  if (!result.recordedInJournal) line += dot + notRecorded();
  if (zip)
    line += dot + filled(VB_TRANSLATE("Vellumbox", "%@ is %@ (%@ of the folder)"),
                         {zip->url.filename().string(), FormatterCache::shared().bytes(zip->bytes),
                          Format::percent(zip->ratio() * 100.0)});
  return line;
}

std::string portableCancelledLine(std::int64_t handled, const std::string& folderName) {
  // `handled` chooses the singular or plural sentence and also appears in it as formatted text.
  // Both sentences name the count first and the folder second, matching the argument list.
  return countedFill("The export was cancelled after %@ message: %@ holds what was written and is marked incomplete",
                     VB_TRANSLATE_N("Vellumbox", "The export was cancelled after %@ messages: %@ holds what was written "
                                                 "and is marked incomplete"),
                     handled, {count(handled), folderName});
}

}  // namespace vb::exportreport
