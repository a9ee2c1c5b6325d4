#pragma once
// The window-modal dialog that asks for an archive, or for mail to import. Qt's own dialog,
// because it can take a folder as one item: choosing an archive folder (".vellumbox") or a
// mailbox folder, or double-clicking one, picks the folder instead of entering it. It
// starts in the folder of the most recent archive.
#include <QCoreApplication>
#include <QFileDialog>

namespace vb {

class PreferenceStore;

class ArchiveOpenDialog final : public QFileDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ArchiveOpenDialog(const PreferenceStore& preferences, QWidget* parent);
  // The archive folder, or the mail file or folder, chosen; empty until the dialog is
  // accepted.
  const QString& chosen() const { return chosen_; }
  void accept() override;

 private:
  QString chosen_;
};

}  // namespace vb
