#pragma once
// The window-modal dialog that asks for an archive, or for mail to import. Qt's own dialog,
// because it can take an archive folder (".vellumbox") as one item: choosing it, or
// double-clicking it, picks the folder instead of entering it.
#include <QCoreApplication>
#include <QFileDialog>

namespace vb {

class ArchiveOpenDialog final : public QFileDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  explicit ArchiveOpenDialog(QWidget* parent);
  // The archive folder or file chosen; empty until the dialog is accepted.
  const QString& chosen() const { return chosen_; }
  void accept() override;

 private:
  static bool isArchiveFolder(const QString& path);
  QString chosen_;
};

}  // namespace vb
