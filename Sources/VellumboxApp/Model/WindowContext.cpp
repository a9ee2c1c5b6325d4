/*
 * Answers the window's common questions from its current session, asking session() anew on each
 * call and giving an empty result while no archive is open.
 */
#include "VellumboxApp/Model/WindowContext.h"

#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

ReportLanguage WindowContext::interfaceReportLanguage() {
  return reportLanguage::matching(FormatterCache::shared().localeID());
}

const std::shared_ptr<MailArchive>& WindowContext::archive() const {
  // The function returns a reference, so the empty pointer has to be static to outlive the call.
  static const std::shared_ptr<MailArchive> none;
  return session() ? session()->archive() : none;
}

std::shared_ptr<const ArchiveReader> WindowContext::figuresReader() const {
  return session() ? session()->figuresReader() : nullptr;
}

std::optional<ArchiveManifest> WindowContext::manifest() const {
  if (!session()) return std::nullopt;
  return session()->settings().manifest;
}

bool WindowContext::allowsWriting() {
  if (!openedReadOnly()) return true;
  // The title is set first because setting the message is what shows the alert.
  setErrorTitle(filledText(VB_TRANSLATE("Vellumbox", "Archive is open read-only")));
  setErrorMessage(readOnlyExplanation());
  return false;
}

bool WindowContext::archiveShredsContent() const {
  return session() && session()->settings().manifest.policy.cryptoShreddingEnabled;
}

}  // namespace vb
