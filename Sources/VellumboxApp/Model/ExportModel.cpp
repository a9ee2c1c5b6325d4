// Exporting messages of the window's archive into a new folder, as the window's activity:
// the portable export with its offline viewer, or mbox, Maildir, .eml and PDF files with
// the evidence an examiner checks.
#include "VellumboxApp/Model/ExportModel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <mutex>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "ArchiveStore/Export/TransportArchive.h"
#include "ArchiveStore/Export/HtmlPdfRenderer.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Foundation/ProgressThrottle.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/ExportReport.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"

namespace vb {

namespace {

// Lets through at most one report every 0.1 s, from whichever thread reports.
struct SharedThrottle {
  std::mutex lock;
  ProgressThrottle throttle;

  bool due() {
    const std::lock_guard<std::mutex> guard(lock);
    return throttle.due();
  }
};

// Hands the export's progress to the window's activity, from the exporting thread. A
// throttled one sends at most one update every 0.1 s, and the last: an export reports
// every message, and one queued update per message would keep the window's thread busy.
template <class Progress>
std::function<void(const Progress&)> activityProgress(WindowContext* receiver, const std::string& activityID,
                                                      bool throttled) {
  const QPointer<WindowContext> model(receiver);
  const auto throttle = throttled ? std::make_shared<SharedThrottle>() : nullptr;
  return [model, activityID, throttle](const Progress& progress) {
    if (throttle && !throttle->due() && progress.written < progress.total) return;
    const double fraction =
        progress.total < 1 ? 0 : static_cast<double>(progress.written) / static_cast<double>(progress.total);
    const QString detail = qtext(exportDetail(progress.written, progress.total, progress.bytes,
                                              progress.messagesPerSecond, progress.bytesPerSecond));
    QMetaObject::invokeMethod(
        model, [model, activityID, fraction, detail] {
          if (model) model->updateActivity(activityID, fraction, detail);
        },
        Qt::QueuedConnection);
  };
}

// What a portable export hands back: the export, the .zip when one was asked for, and
// what the query's words could not find through the search index.
struct PortableOutcome {
  PortableExport::Result result;
  std::optional<TransportArchive::Result> zip;
  SearchIndexGap indexGap = SearchIndexGap::none;
};

// The export's line, and after it what the query's words could not find: the export then
// lacks matches the index does not know.
QString withIndexGap(const std::string& line, SearchIndexGap gap) {
  if (gap == SearchIndexGap::none) return qtext(line);
  return qtext(line + " \u00B7 " + searchindextext::aside(gap));
}

}  // namespace

ExportModel::ExportModel(WindowContext& window, SearchModel& search) : window_(window), search_(search) {}

SearchQuery ExportModel::exportQuery(ExportScope scope) {
  SearchQuery query;
  switch (scope) {
    case ExportScope::selection:
      query.messageIDs = std::vector<std::int64_t>(window_.selectedMessageIDs().begin(), window_.selectedMessageIDs().end());
      break;
    case ExportScope::currentView: query = search_.currentQuery(0); break;
    case ExportScope::everything: break;
  }
  // The export journals itself; the query is no search of the user's.
  query.recordInJournal = false;
  return query;
}

QString ExportModel::newExportFolder(const QString& folder, const QString& kind) const {
  // The UTC date, like the name proposed for a control report.
  // An archive without a name still gives its exports one.
  QString name = qtext(ExportNaming::sanitised(utf8(window_.archiveName())));
  if (name.trimmed().isEmpty()) name = QStringLiteral("Archive");
  const QString base = name + QLatin1Char(' ') +
                       QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate) + QLatin1Char(' ') + kind;
  const QDir inside(folder);
  QString candidate = base;
  for (int number = 2; QFileInfo::exists(inside.filePath(candidate)); ++number)
    candidate = base + QLatin1Char(' ') + QString::number(number);
  return inside.filePath(candidate);
}

void ExportModel::exportPortable(const QString& folder, ExportScope scope, const QString& title, bool includeAttachments,
                              std::int64_t maxInlineMB, bool alsoZip) {
  if (!window_.archive()) return;
  const QString target = newExportFolder(folder, QStringLiteral("portable"));
  const SearchQuery query = exportQuery(scope);
  PortableExport::Options options;
  options.maxInlineBytes = maxInlineMB * 1048576;
  options.includeAttachmentFiles = includeAttachments;
  options.title = utf8(title);
  options.language = WindowContext::interfaceReportLanguage();
  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Building a portable export"))), false,
                        filledText(VB_TRANSLATE("Vellumbox", "The portable export could not be built")));
  const std::string activityID = window_.activity()->id;
  const std::shared_ptr<MailArchive> archive = window_.archive();
  const CancellationToken cancel = window_.cancelFlag();
  const auto shown = activityProgress<PortableExport::Progress>(&window_, activityID, false);
  // Kept for the line a cancelled export ends with: the export itself then returns nothing.
  const auto handled = std::make_shared<std::atomic<std::int64_t>>(0);
  const auto progress = [shown, handled](const PortableExport::Progress& now) {
    handled->store(now.written);
    shown(now);
  };
  const QPointer<WindowContext> model(&window_);
  const QString zipping = qtext(translated(VB_TRANSLATE("Vellumbox", "Writing the .zip")));
  runArchiveJob(
      window_,
      [=] {
        PortableOutcome outcome{PortableExport(*archive).exportPortable(query, utf8(target), options, cancel, progress),
                                std::nullopt, ArchiveSearch(*archive).indexGap(query)};
        if (alsoZip) {
          QMetaObject::invokeMethod(
              model, [model, activityID, zipping] {
                if (model) model->updateActivity(activityID, 1, zipping);
              },
              Qt::QueuedConnection);
          outcome.zip = TransportArchive::zip(utf8(target));
        }
        return outcome;
      },
      [this, target, handled](const BackgroundOutcome<PortableOutcome>& outcome) {
        try {
          const PortableOutcome& done = outcome.get();
          window_.endActivity(withIndexGap(exportreport::portableLine(done.result, done.zip), done.indexGap),
                              std::nullopt);
          // The file manager shows what was made: the .zip, or the viewer page.
          const std::optional<std::filesystem::path> shown =
              done.zip ? std::optional(done.zip->url) : done.result.viewerURL;
          if (shown && window_.revealWrittenFile) window_.revealWrittenFile(qtext(shown->string()));
        } catch (const OperationCancelled& cancelled) {
          if (cancelled.kind != OperationCancelled::Kind::cancelled) {
            window_.endActivity(std::nullopt, qtext(localised(cancelled)));
            return;
          }
          window_.endActivity(qtext(exportreport::portableCancelledLine(handled->load(), utf8(QFileInfo(target).fileName()))),
                           std::nullopt);
        } catch (const std::exception& error) {
          window_.endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

void ExportModel::exportMessages(const std::vector<std::int64_t>& ids) {
  std::set<std::int64_t> chosen(ids.begin(), ids.end());
  // The selection itself stays as it is, a Select All's messages beyond the loaded rows with it.
  if (chosen != window_.selectedMessageIDs()) window_.setSelectedMessageIDs(std::move(chosen));
  window_.setSheet(AppSheet::exportMessages);
}

void ExportModel::exportMessages(const QString& folder, ExportFormat format, ExportScope scope, bool includeEvidence,
                              const ExportNaming& naming, MessageReport::ImageHandling images, bool attachFiles) {
  if (!window_.archive()) return;
  const QString target = newExportFolder(folder, qtext(rawValue(format)));
  const SearchQuery query = exportQuery(scope);
  EvidenceExport::Options options;
  options.format = format;
  options.includeEvidence = includeEvidence;
  if (format == ExportFormat::eml || format == ExportFormat::pdf) options.naming = naming;
  options.images = images;
  options.attachFiles = format == ExportFormat::pdf && attachFiles;
  options.language = messageExportLanguage(window_.preferences());
  // The renderer lives as long as the export that draws with it.
  std::shared_ptr<HtmlPdfRenderer> renderer;
  if (format == ExportFormat::pdf && pdfRenderer) renderer = pdfRenderer(pageFooter());
  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Exporting"))), false,
                        filledText(VB_TRANSLATE("Vellumbox", "The export failed")));
  const std::string activityID = window_.activity()->id;
  const std::shared_ptr<MailArchive> archive = window_.archive();
  const CancellationToken cancel = window_.cancelFlag();
  const auto progress = activityProgress<EvidenceExport::Progress>(&window_, activityID, true);
  runArchiveJob(
      window_,
      [=]() mutable {
        options.renderHTML = renderer.get();
        EvidenceExport::Summary summary =
            EvidenceExport(*archive).exportMessages(query, utf8(target), options, cancel, progress);
        return std::pair(std::move(summary), ArchiveSearch(*archive).indexGap(query));
      },
      [this, target](const BackgroundOutcome<std::pair<EvidenceExport::Summary, SearchIndexGap>>& outcome) {
        try {
          const auto& [summary, indexGap] = outcome.get();
          window_.endActivity(
              withIndexGap(exportreport::evidenceLine(summary, utf8(QFileInfo(target).fileName())), indexGap),
              std::nullopt);
          if (window_.revealWrittenFile) window_.revealWrittenFile(target);
        } catch (const std::exception& error) {
          window_.endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

std::string ExportModel::pageFooter() const {
  const std::optional<ArchiveManifest> manifest = window_.manifest();
  if (!manifest) return "Vellumbox";
  return "Vellumbox \u00B7 " + manifest->name + " \u00B7 " + manifest->archiveID;
}

DraggedFiles* ExportModel::dragData(DragExport& exporter, const std::vector<MessageRow>& messages,
                                    const std::vector<std::int64_t>& unloaded) const {
  return exporter.messages(DragExport::sourceOf(window_), messages, unloaded);
}

}  // namespace vb
