#pragma once
// The retention review screen: what the archive's disposal policy promises, what the last
// review found (what has passed its period, what a hold keeps back, when the next message
// reaches its end) and the one place a reviewed disposal starts from. Nothing here deletes
// on its own: disposal takes the approval sheet.
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Views/List/MessageActionModels.h"
#include "VellumboxApp/Views/Compliance/DisposalSheet.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace vb {

class ComplianceModel;

class RetentionView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Rows drawn under "Kept under a legal hold" at most.
  static constexpr std::size_t heldBackRows = 200;

  // Reviews through `models.compliance`; a message's menu acts through all of them.
  explicit RetentionView(const MessageActionModels& models, QWidget* parent = nullptr);

  // Opens the disposal approval with the reason and confirmation emptied.
  void beginDisposal();
  DisposalSheet* disposalSheet() const { return disposal_; }
  const DisposalDraft& disposalDraft() const { return draft_; }
  QTreeWidget* messages() const { return messages_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void buildActions();
  QWidget* assurance(QWidget* parent);
  QWidget* verdict(const RetentionOutcome& outcome, QWidget* parent);
  QWidget* summary(const RetentionOutcome& outcome, QWidget* parent);
  void fillMessages(const RetentionOutcome& outcome);
  void openMenu(const QPoint& at);

  MessageActionModels models_;
  ComplianceModel& model_;
  DisposalDraft draft_;
  QPointer<DisposalSheet> disposal_;
  QProgressBar* busy_;
  QPushButton* review_;
  QToolButton* actions_;
  QWidget* top_ = nullptr;
  QVBoxLayout* column_;
  QTreeWidget* messages_;
  // The review note last drawn, so that a note coming or going fades rather than jumps.
  std::optional<QString> shownNote_;
};

// The retention review in a sheet of its own, for the window's retention command.
class RetentionSheet final : public SheetChrome {
 public:
  RetentionSheet(const MessageActionModels& models, QWidget* parent);
};

}  // namespace vb
