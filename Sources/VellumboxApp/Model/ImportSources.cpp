#include "VellumboxApp/Model/ImportSources.h"

#include <exception>
#include <filesystem>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"

namespace vb {

MailSourceKind recogniseImportSource(const QString& path) { return SourceDetector::detect(utf8(path)); }

void checkImportSource(ArchiveSetupModel& setup, QObject* receiver, const QString& path, MailSourceKind kind,
                       std::function<void(const ImportSourceCheck&)> done) {
  runInBackground(
      setup.window().threadPool(), receiver,
      [location = std::filesystem::path(utf8(path)), kind] {
        ImportSourceCheck check;
        check.problem = SourceDetector::accessProblem(location);
        if (!check.problem) {
          try {
            check.estimated = SourceDetector::importer(location, kind)->estimatedCount();
          } catch (const std::exception&) {
            check.estimated = -1;
          }
        }
        return check;
      },
      [done = std::move(done)](const BackgroundOutcome<ImportSourceCheck>& outcome) {
        if (outcome.value) done(*outcome.value);
      });
}

AppleMailReader::MailStoreStatus locateAppleMailStore() { return AppleMailReader::locateMailStore(); }

QString appleMailLibrary() { return qtext(AppleMailReader::mailLibraryURL().string()); }

}  // namespace vb
