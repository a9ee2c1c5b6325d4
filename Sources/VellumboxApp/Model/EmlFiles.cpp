#include "VellumboxApp/Model/EmlFiles.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include "VellumboxApp/Model/QtDate.h"

namespace vb {

bool writeEmlFile(const QString& path, const Bytes& bytes, const std::optional<Date>& sentAt) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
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
