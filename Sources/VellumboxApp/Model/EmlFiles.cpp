#include "VellumboxApp/Model/EmlFiles.h"

#include <QDateTime>
#include <QFile>

#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/QtDate.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

bool writeEmlFile(const QString& path, const Bytes& bytes, const std::optional<Date>& sentAt) {
  try {
    fileio::writeFileAtomically(localPath(path), bytes);
  } catch (const std::exception&) {
    return false;
  }
  if (sentAt) {
    // The date is a courtesy to file managers: a failure leaves the file as it is.
    QFile written(path);
    if (written.open(QIODevice::ReadWrite)) {
      if (const QDateTime when = qtDateTime(*sentAt); when.isValid())
        written.setFileTime(when, QFileDevice::FileModificationTime);
    }
  }
  return true;
}

}  // namespace vb
