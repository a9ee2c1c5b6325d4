/*
 * Lets the user pick one item to open, which may be a file or a folder. A proxy model over Qt's
 * file system model disables what ArchiveOpenPanel::shouldEnable refuses, and
 * ArchiveOpenPanel::choiceFor decides whether a path ends the dialog or is left to Qt. A choice is
 * made either by entering a folder, through directoryEntered, or by confirming a selection,
 * through accept(). Both routes store the path in chosen_ before they call done().
 */
#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ArchiveOpenPanel.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {
namespace {

// Greys out every item the open rule rejects, so that it cannot be chosen; folders stay
// enabled, to be entered or picked. A file without a known extension is read to recognise
// mail, once for as long as its size and time stay the same: the view asks for an item's
// flags on every paint.
class UsableItems final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Without a file system model there is no path to judge, so the item keeps the flags Qt gave
    // it.
    if (files == nullptr || !index.isValid()) return flags;
    if (usable(files->fileInfo(mapToSource(index)))) return flags;
    return flags & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }

 private:
  struct Verdict {
    qint64 size = 0;
    QDateTime modified;
    bool enabled = false;
  };

  bool usable(const QFileInfo& info) const {
    const QString path = info.absoluteFilePath();
    const auto known = verdicts_.constFind(path);
    if (known != verdicts_.constEnd() && known->size == info.size() && known->modified == info.lastModified())
      return known->enabled;
    const bool enabled = ArchiveOpenPanel::shouldEnable(utf8(path));
    // Inserting under an existing path replaces the old verdict, so a changed file leaves one
    // entry and not two.
    verdicts_.insert(path, Verdict{info.size(), info.lastModified(), enabled});
    return enabled;
  }

  // Mutable because flags() is const in Qt's interface, yet fills this cache as items are painted.
  mutable QHash<QString, Verdict> verdicts_;
};

}  // namespace

ArchiveOpenDialog::ArchiveOpenDialog(const PreferenceStore& preferences, QWidget* parent)
    : QFileDialog(parent, tr("Open Archive…")) {
  setObjectName(QStringLiteral("ArchiveOpenDialog"));
  // The proxy model and the extra layout row below work only on Qt's own widgets; a native dialog
  // would show neither.
  setOption(QFileDialog::DontUseNativeDialog);
  setWindowModality(Qt::WindowModal);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setLabelText(QFileDialog::Accept, tr("Open Archive"));
  setProxyModel(new UsableItems(this));
  setDirectory(qtext(ArchiveOpenPanel::startFolder(readStrings(preferences, prefkey::recentArchives),
                                                   utf8(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                                                   utf8(QDir::homePath()))
                         .string()));
  // That the dialog is laid out as a grid is a detail of Qt, so the cast is checked: with another
  // layout the message is left out and the dialog still works.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    auto* message = new QLabel(tr("Choose a .vellumbox archive"), this);
    message->setObjectName(QStringLiteral("message"));
    grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
    // Choice::panel leaves the dialog open in the entered folder, which is ordinary browsing.
    if (ArchiveOpenPanel::choiceFor(utf8(folder), true) == ArchiveOpenPanel::Choice::panel) return;
    chosen_ = folder;
    done(QDialog::Accepted);
  });
}

// In ExistingFile mode QFileDialog::accept() enters a selected folder instead of returning it, so
// paths that choiceFor claims are finished here first. An empty selection, or a path left to the
// panel, goes on to Qt's handling.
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
