/*
 * Examines a path someone wants to import from and names the kinds of mail source for display. The
 * check runs on the window's thread pool, because detecting the kind and estimating the messages
 * read from disk, and its result comes back to the caller through a callback. Detection comes
 * first, since the estimate needs an importer chosen by the detected kind. The label lookup and
 * the two Apple Mail helpers are plain synchronous calls.
 */
#include "VellumboxApp/Model/ImportSources.h"

#include <exception>
#include <filesystem>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

void checkImportSource(ArchiveSetupModel& setup, QObject* receiver, const QString& path,
                       std::function<void(const ImportSourceCheck&)> done) {
  runInBackground(
      setup.window().threadPool(), receiver,
      [location = std::filesystem::path(utf8(path))] {
        // Filled step by step; the worker touches only its own copy of the path, converted before
        // the job starts, and nothing of the setup model.
        ImportSourceCheck check;
        check.kind = SourceDetector::detect(location);
        check.problem = SourceDetector::accessProblem(location);
        // Only a recognised source that can be read is counted; otherwise the estimate keeps the
        // value ImportSourceCheck starts with.
        if (!check.problem && check.kind != MailSourceKind::unknown) {
          try {
            check.estimated = SourceDetector::importer(location, check.kind)->estimatedCount();
          } catch (const std::exception&) {
            // A failed estimate does not fail the check: the kind found above is still delivered,
            // with -1 in place of a count.
            check.estimated = -1;
          }
        }
        return check;
      },
      [done = std::move(done)](const BackgroundOutcome<ImportSourceCheck>& outcome) {
        // An exception from the detection itself leaves no value, and then the callback is not
        // called.
        if (outcome.value) done(*outcome.value);
      });
}

QString importSourceLabel(MailSourceKind kind) {
  // Each case must set this or return, as it is passed on after the switch. A new kind needs its
  // own case, or the null pointer would reach the translation.
  const char* english = nullptr;
  switch (kind) {
    case MailSourceKind::mbox: english = VB_TRANSLATE("Vellumbox", "mbox file"); break;
    // Returned directly, so this label reads the same in every interface language.
    case MailSourceKind::maildir: return QStringLiteral("Maildir");
    case MailSourceKind::appleMail: english = VB_TRANSLATE("Vellumbox", "Apple Mail store"); break;
    case MailSourceKind::appleMailPackage: english = VB_TRANSLATE("Vellumbox", "Apple Mail .mbox package"); break;
    case MailSourceKind::emlDirectory: english = VB_TRANSLATE("Vellumbox", "Folder of messages"); break;
    case MailSourceKind::emlFile: english = VB_TRANSLATE("Vellumbox", "Single message"); break;
    case MailSourceKind::mhFolder: english = VB_TRANSLATE("Vellumbox", "MH folder"); break;
    case MailSourceKind::thunderbirdProfile: english = VB_TRANSLATE("Vellumbox", "Thunderbird profile"); break;
    case MailSourceKind::mboxFolder: english = VB_TRANSLATE("Vellumbox", "Folder of mbox files"); break;
    case MailSourceKind::portableExport: english = VB_TRANSLATE("Vellumbox", "Vellumbox portable export"); break;
    case MailSourceKind::olm: english = VB_TRANSLATE("Vellumbox", "Outlook for Mac archive"); break;
    case MailSourceKind::pst: english = VB_TRANSLATE("Vellumbox", "Outlook data file (PST or OST)"); break;
    case MailSourceKind::outlookMessage: english = VB_TRANSLATE("Vellumbox", "Outlook message"); break;
    case MailSourceKind::outlookMessageFolder: english = VB_TRANSLATE("Vellumbox", "Folder of Outlook messages"); break;
    case MailSourceKind::unknown: english = VB_TRANSLATE("Vellumbox", "Unrecognised"); break;
  }
  return qtext(translated(english));
}

AppleMailReader::MailStoreStatus locateAppleMailStore() { return AppleMailReader::locateMailStore(); }

QString appleMailLibrary() { return qtext(AppleMailReader::mailLibraryURL().string()); }

}  // namespace vb
