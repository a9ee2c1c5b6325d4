#pragma once
// The inside of an archive or compressed file (ZIP, TAR, gzip, bzip2; 7-Zip, RAR, xz and
// compress named only): the members on the left, the selected member on the right, unpacked
// (Model/ContainerMembers.h) and shown by a nested file preview, down to a fixed depth.
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VellumboxApp/Model/ContainerMembers.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QVBoxLayout;

namespace vb {

class ContainerPreviewView : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Members of a container at this depth are still previewed; deeper ones only saved.
  static constexpr int deepestPreview = 3;

  // `path`: the container's file, whose copies its members count as.
  ContainerPreviewView(std::shared_ptr<const Bytes> data, QString path, int depth, bool opensLinks, QWidget* parent);
  ~ContainerPreviewView() override;

  bool isLoading() const { return loading_; }
  const ContainerInspection& inspection() const { return inspection_; }
  // The listed rows, sorted by path as a file manager sorts names; system files only when shown.
  std::vector<const ContainerEntry*> visibleEntries() const;
  // Selects the first member with this path (none clears the selection) and shows it.
  void select(const std::optional<std::string>& path);
  // Where the selected member was unpacked; empty while none is shown.
  const QString& innerPath() const { return innerPath_; }
  // Why the selected member cannot be shown.
  const std::optional<QString>& innerFailure() const { return innerFailure_; }
  // "%lld files · %@ unpacked" over the members that are neither folders nor system files.
  QString countLine() const;

  // The member's bytes written into the view's private folder (once per member); empty when
  // they cannot be produced or written.
  QString materialise(const ContainerEntry& entry);

 private:
  void loaded(ContainerInspection inspection);
  void fillList();
  void showInner();
  void save(const ContainerEntry& entry);
  // Why a member gave no bytes, in the words shown for it.
  QString extractionFailure(const ContainerEntry& entry);
  void contextMenu(const QPoint& at);
  const ContainerEntry* entryOf(const QListWidgetItem* item) const;

  std::shared_ptr<const Bytes> data_;
  QString path_;
  QString filename_;
  int depth_;
  bool opensLinks_;
  bool loading_ = true;
  bool showMetadata_ = false;
  ContainerInspection inspection_;
  std::optional<std::size_t> selected_;
  QString innerPath_;
  std::optional<QString> innerFailure_;
  UnpackedMembers unpacked_;

  QLabel* kindLabel_ = nullptr;
  QCheckBox* systemFiles_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* note_ = nullptr;
  QStackedWidget* listStack_ = nullptr;
  QListWidget* list_ = nullptr;
  QWidget* listNotePage_ = nullptr;
  QLabel* listTitle_ = nullptr;  // "Nothing inside", shown only without a note
  QLabel* listNote_ = nullptr;
  QVBoxLayout* inner_ = nullptr;
  QWidget* innerContent_ = nullptr;
};

}  // namespace vb
