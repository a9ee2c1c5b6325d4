// What a message's context menu asks of the window: its targets, the tags they share, and
// handing them to the export and restore sheets or writing them out as .eml files.
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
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

std::vector<MessageRow> AppModel::contextTargets(const MessageRow& row) const {
  if (selectedMessageIDs_.size() >= 2 && selectedMessageIDs_.count(row.id))
    return selectedRows(search_->messages(), selectedMessageIDs_);
  return {row};
}

std::set<std::int64_t> AppModel::tagsCarriedByAll(const std::vector<MessageRow>& rows) const {
  if (!reader_ || rows.empty()) return {};
  std::set<std::int64_t> common;
  bool first = true;
  for (const MessageRow& row : rows) {
    std::set<std::int64_t> carried;
    try {
      for (const ArchiveTag& tag : reader_->catalog().tags(row.id)) carried.insert(tag.id);
    } catch (const std::exception&) {
      return {};
    }
    if (first) {
      common = std::move(carried);
      first = false;
    } else {
      std::erase_if(common, [&](std::int64_t id) { return carried.count(id) == 0; });
    }
    if (common.empty()) break;
  }
  return common;
}

bool AppModel::archiveShredsContent() const { return archive_ && archive_->manifest().policy.cryptoShreddingEnabled; }

void AppModel::exportMessages(const std::vector<MessageRow>& rows) {
  std::set<std::int64_t> ids;
  for (const MessageRow& row : rows) ids.insert(row.id);
  setSelectedMessageIDs(std::move(ids));
  setSheet(AppSheet::exportMessages);
}

void AppModel::saveMessagesAsEML(const std::vector<MessageRow>& rows, const QString& destination) {
  if (!archive_ || rows.empty() || destination.isEmpty()) return;
  std::vector<QString> paths;
  if (rows.size() == 1) {
    setSelectedMessageID(rows.front().id);
    paths.push_back(destination);
  } else {
    std::set<std::string> used;
    for (const MessageRow& row : rows) {
      std::string name = emlName(row.subject) + ".eml";
      for (int number = 2; used.count(caseFolded(name)); ++number) name = emlName(row.subject) + " " + std::to_string(number) + ".eml";
      used.insert(caseFolded(name));
      paths.push_back(QDir(destination).filePath(qtext(name)));
    }
  }
  const QString where = rows.size() == 1 ? QFileInfo(destination).absolutePath() : destination;
  runOnArchive(
      *this,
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
        setStatusLine(qtext(line));
      });
}

}  // namespace vb
