#pragma once
// The sheet in which a smart folder is made or changed: its name, icon and sort order and
// its filter tree of groups and rules, with a live count of the messages the filter matches
// and of the mailboxes holding most of them. It opens on what the window model asks for
// (a new folder, one seeded with an account or tag rule, or an existing folder) and hands
// the finished folder to the model, which stores it.
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/ViewReads.h"
#include "VellumboxApp/Model/OrganisationModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace vb {


class SmartFolderSheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int width = 720;
  static constexpr int height = 560;
  // The pause after the last change of the tree before it is counted.
  static constexpr int previewDelayMilliseconds = 250;
  static constexpr std::int64_t previewCap = 50000;
  static constexpr std::int64_t breakdownLimit = 8;

  SmartFolderSheet(OrganisationModel& model, QWidget* parent);
  // The editors go before the tree they write into.
  ~SmartFolderSheet() override;

  // The tree as edited, and what the last finished count found.
  const FilterNode::Group& root() const { return root_; }
  const std::optional<SmartFolderCount>& preview() const { return preview_; }
  const std::vector<CatalogMailboxes::MailboxCount>& breakdown() const { return breakdown_; }
  // The mailbox line's text for a breakdown: "Q1 3  ·  INBOX 2".
  static QString mailboxLine(const std::vector<CatalogMailboxes::MailboxCount>& breakdown);
  // Stores the folder through the model and closes; refuses a tree without a usable rule.
  void save();

 private:
  void load();
  void schedulePreview();
  void runPreview();
  void treeChanged(bool reshaped);
  void showTree();
  void updateFooter();
  void updateConfirm();

  OrganisationModel& model_;
  QString name_;
  std::string icon_ = std::string(SmartFolder::icons.front());
  SearchQuery::Sort sort_ = SearchQuery::Sort::dateDescending;
  FilterNode::Group root_;
  std::optional<SmartFolder> existing_;
  std::optional<SmartFolderCount> preview_;
  std::vector<CatalogMailboxes::MailboxCount> breakdown_;
  SearchIndexGap indexGap_ = SearchIndexGap::none;
  std::optional<QString> failure_;
  QTimer previewTimer_;
  RequestGeneration previews_;
  bool redrawPending_ = false;

  QToolButton* iconButton_;
  QLineEdit* nameField_;
  QComboBox* sortChoice_;
  QScrollArea* treeArea_;
  QLabel* countLine_;
  QLabel* mailboxLine_;
  QLabel* filterLine_;
  QPushButton* confirm_;
};

}  // namespace vb
