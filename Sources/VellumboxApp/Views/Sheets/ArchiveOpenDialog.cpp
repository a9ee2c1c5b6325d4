#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStandardPaths>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ArchiveOpenPanel.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

ArchiveOpenDialog::ArchiveOpenDialog(const PreferenceStore& preferences, QWidget* parent)
    : QFileDialog(parent, tr("Open Archive…")) {
  setObjectName(QStringLiteral("ArchiveOpenDialog"));
  setOption(QFileDialog::DontUseNativeDialog);
  setWindowModality(Qt::WindowModal);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setLabelText(QFileDialog::Accept, tr("Open Archive"));
  setDirectory(qtext(ArchiveOpenPanel::startFolder(readStrings(preferences, prefkey::recentArchives),
                                                   utf8(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                                                   utf8(QDir::homePath()))
                         .string()));
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    auto* message = new QLabel(tr("Choose a .vellumbox archive"), this);
    message->setObjectName(QStringLiteral("message"));
    grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
    if (ArchiveOpenPanel::choiceFor(utf8(folder), true) == ArchiveOpenPanel::Choice::panel) return;
    chosen_ = folder;
    done(QDialog::Accepted);
  });
}

void ArchiveOpenDialog::accept() {
  const QStringList selected = selectedFiles();
  const QString path = selected.isEmpty() ? QString() : selected.front();
  if (!path.isEmpty() && ArchiveOpenPanel::choiceFor(utf8(path), false) != ArchiveOpenPanel::Choice::panel) {
    chosen_ = path;
    done(QDialog::Accepted);
    return;
  }
  QFileDialog::accept();
}

}  // namespace vb
