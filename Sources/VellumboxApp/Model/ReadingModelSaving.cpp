// Saving stored messages as .eml files, byte for byte as the archive keeps them, where the
// window's file dialogs chose. Nothing here is journalled.
#include <QDir>
#include <QFileInfo>
#include <set>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

struct SaveOutcome {
  std::int64_t saved = 0;
  std::int64_t failed = 0;
};

}  // namespace

void ReadingModel::saveSelectedMessageAsEML(const QString& path) {
  if (!window_.selectedMessageID()) return;
  // A message that cannot be read says so (it is missing, erased or damaged): saving it
  // must never end in silence.
  runOnArchive(
      window_,
      [id = *window_.selectedMessageID(), to = localPath(path)](MailArchive& archive, const ArchiveReader&) {
        fileio::writeFileAtomically(to, archive.rawMessage(id));
      },
      [this, name = utf8(QFileInfo(path).fileName())](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(window_, outcome, filledText(VB_TRANSLATE("Vellumbox", "The message could not be saved"))))
          return;
        window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {name}));
      });
}

void ReadingModel::saveMessagesAsEML(const std::vector<MessageRow>& rows, const QString& destination) {
  if (!window_.archive() || rows.empty() || destination.isEmpty()) return;
  if (rows.size() == 1) {
    window_.setSelectedMessageID(rows.front().id);
    saveSelectedMessageAsEML(destination);
    return;
  }
  // Names are compared case-folded: on a case-blind disk "Ärger.eml" and "ärger.eml" are one
  // file, and the second message would replace the first.
  std::vector<QString> paths;
  std::set<std::string> used;
  for (const MessageRow& row : rows) {
    const std::string first = emlName(row.subject) + ".eml";
    std::string name = first;
    for (int number = 2; used.count(unicode::caseFolded(name)); ++number) name = numberedFileName(first, number);
    used.insert(unicode::caseFolded(name));
    paths.push_back(QDir(destination).filePath(qtext(name)));
  }
  runOnArchive(
      window_,
      [rows, paths](MailArchive& archive, const ArchiveReader&) {
        SaveOutcome outcome;
        for (std::size_t index = 0; index < rows.size(); ++index) {
          try {
            if (writeEmlFile(paths[index], archive.rawMessage(rows[index]), std::nullopt)) {
              ++outcome.saved;
              continue;
            }
          } catch (const std::exception&) {
            // Counted as failed just below.
          }
          ++outcome.failed;
        }
        return outcome;
      },
      [this, folder = utf8(QFileInfo(QDir::cleanPath(destination)).fileName())](
          const BackgroundOutcome<SaveOutcome>& outcome) {
        if (!outcome.succeeded()) return;
        const SaveOutcome& result = *outcome.value;
        FormatterCache& format = FormatterCache::shared();
        const QString line =
            result.failed == 0
                ? filledText(VB_TRANSLATE("Vellumbox", "Saved %@ messages to %@"), {format.count(result.saved), folder})
                : countedFilledText("Saved %@ message, %@ failed", VB_TRANSLATE_N("Vellumbox", "Saved %@ messages, %@ failed"),
                                    result.saved, {format.count(result.saved), format.count(result.failed)});
        window_.setStatusLine(line);
      });
}

}  // namespace vb
