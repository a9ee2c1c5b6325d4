#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"

#include <QFileInfo>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ArchiveOpenPanel.h"

namespace vb {

ArchiveOpenDialog::ArchiveOpenDialog(QWidget* parent) : QFileDialog(parent, tr("Open Archive…")) {
  setObjectName(QStringLiteral("ArchiveOpenDialog"));
  setOption(QFileDialog::DontUseNativeDialog);
  setWindowModality(Qt::WindowModal);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setLabelText(QFileDialog::Accept, tr("Open"));
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
    if (!isArchiveFolder(folder)) return;
    chosen_ = folder;
    done(QDialog::Accepted);
  });
}

bool ArchiveOpenDialog::isArchiveFolder(const QString& path) {
  const QFileInfo item(path);
  return item.isDir() && item.suffix().compare(QStringLiteral("vellumbox"), Qt::CaseInsensitive) == 0;
}

void ArchiveOpenDialog::accept() {
  const QStringList selected = selectedFiles();
  const QString path = selected.isEmpty() ? QString() : selected.front();
  if (isArchiveFolder(path) || (QFileInfo(path).isFile() && ArchiveOpenPanel::shouldEnable(utf8(path).c_str()))) {
    chosen_ = path;
    done(QDialog::Accepted);
    return;
  }
  QFileDialog::accept();
}

}  // namespace vb
