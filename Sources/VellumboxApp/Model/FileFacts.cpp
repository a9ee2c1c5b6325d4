#include "VellumboxApp/Model/FileFacts.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>

#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

bool isOrInherits(const QMimeType& type, QLatin1String prefix) {
  if (type.name().startsWith(prefix)) return true;
  const QStringList ancestors = type.allAncestors();
  return std::any_of(ancestors.begin(), ancestors.end(), [&](const QString& name) { return name.startsWith(prefix); });
}

// The type the MIME database holds for the catalog's MIME type, else for the extension.
std::optional<QMimeType> registeredType(const QString& file, const std::string& mimeType) {
  const QMimeDatabase database;
  if (const QMimeType byName = database.mimeTypeForName(qtext(mimeType)); byName.isValid()) return byName;
  if (QFileInfo(file).suffix().isEmpty()) return std::nullopt;
  const QMimeType byExtension = database.mimeTypeForFile(QFileInfo(file).fileName(), QMimeDatabase::MatchExtension);
  if (!byExtension.isValid() || byExtension.isDefault()) return std::nullopt;
  return byExtension;
}


std::optional<std::int64_t> pages(const QString& file) {
  try {
    // Read as the preview reads it: a damaged cross-reference table is rebuilt.
    if (const std::optional<Bytes> bytes = fileio::readFileIfExists(localPath(file)))
      return WebPagePDF::pageCount(*bytes, WebPagePDF::Reading::repairing);
  } catch (const std::exception&) {
    // A file that cannot be read or counted shows no page count; nothing depends on it.
  }
  return std::nullopt;
}

// The lines of the file's first textCountLimit bytes, and whether the file holds more.
std::optional<std::pair<std::int64_t, bool>> lineCount(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray head = in.read(FileFacts::textCountLimit);
  if (!unicode::isValidUTF8(std::string_view(head.constData(), static_cast<std::size_t>(head.size()))))
    return std::nullopt;
  // A line ending in CR LF ends at its LF like any other.
  return std::make_pair(static_cast<std::int64_t>(head.count('\n')) + 1, in.size() > FileFacts::textCountLimit);
}

}  // namespace

FileFacts FileFacts::read(const QString& file, const std::string& mimeType) {
  FileFacts facts;
  const std::optional<QMimeType> type = registeredType(file, mimeType);
  if (type) {
    facts.uniformType = utf8(type->name());
    if (!type->comment().isEmpty()) facts.typeDescription = utf8(type->comment());
  }
  const QString extension = QFileInfo(file).suffix().toLower();
  const QLatin1String image("image/"), text("text/");
  facts.isImage = mimeType.starts_with("image/") || (type && isOrInherits(*type, image));
  if (mimeType == "application/pdf" || extension == QLatin1String("pdf")) {
    facts.pageCount = pages(file);
  } else if (facts.isImage) {
    facts.pixelSize = ImageMetadata::read(localPath(file)).pixelSize;
  } else if (mimeType.starts_with("text/") || (type && isOrInherits(*type, text))) {
    if (const auto counted = lineCount(file)) {
      facts.textLineCount = counted->first;
      facts.textLineCountIsOfTheStart = counted->second;
    }
  }
  return facts;
}

}  // namespace vb
