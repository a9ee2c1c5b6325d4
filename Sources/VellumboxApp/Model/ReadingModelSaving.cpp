// Saving stored messages as .eml files, byte for byte as the archive keeps them, where the
// window's file dialogs chose. Nothing here is journalled.
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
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

// Lower-cases ASCII letters only: enough to keep two names apart on a case-blind disk.
std::string caseFolded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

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
  std::vector<QString> paths;
  if (rows.size() == 1) {
    window_.setSelectedMessageID(rows.front().id);
    paths.push_back(destination);
  } else {
    std::set<std::string> used;
    for (const MessageRow& row : rows) {
      const std::string first = emlName(row.subject) + ".eml";
      std::string name = first;
      for (int number = 2; used.count(caseFolded(name)); ++number) name = numberedFileName(first, number);
      used.insert(caseFolded(name));
      paths.push_back(QDir(destination).filePath(qtext(name)));
    }
  }
  const QString where = rows.size() == 1 ? QFileInfo(destination).absolutePath() : destination;
  runOnArchive(
      window_,
      [rows, paths](MailArchive& archive, const ArchiveReader&) {
        SaveOutcome outcome;
        for (std::size_t index = 0; index < rows.size(); ++index) {
          try {
            if (writeEmlFile(paths[index], archive.rawMessage(rows[index]), rows[index].sentAt)) {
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
      [this, where](const BackgroundOutcome<SaveOutcome>& outcome) {
        if (!outcome.succeeded()) return;
        const SaveOutcome& result = *outcome.value;
        FormatterCache& format = FormatterCache::shared();
        const std::string folder = utf8(QDir::toNativeSeparators(where));
        std::string line;
        if (result.failed == 0 && result.saved == 1)
          line = LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Saved the message as .eml to %@")), {folder});
        else if (result.failed == 0)
          line = LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Saved %@ messages as .eml to %@")),
                                        {format.count(result.saved), folder});
        else
          line = LocalizedMessage::fill(
              translated(VB_TRANSLATE("Vellumbox", "Saved %@ messages as .eml to %@; %@ could not be saved")),
              {format.count(result.saved), folder, format.count(result.failed)});
        window_.setStatusLine(qtext(line));
      });
}

}  // namespace vb
