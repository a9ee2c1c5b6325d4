#pragma once
// The sheet that works a data-subject erasure request: find what the archive holds about
// one person, see what can be erased and what a legal hold keeps, and erase with a named
// approver, a reason and the typed confirmation word. The review lives in the window's
// model (ComplianceModel::erasureReview); the sheet clears it when it goes.
#include <QCoreApplication>
#include <QDialog>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/ComplianceModel.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vb {


class ErasureRequestSheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ErasureRequestSheet(ComplianceModel& model, QWidget* parent);
  ~ErasureRequestSheet() override;
  const ErasureDraft& draft() const { return draft_; }

  // The most rows each list shows; the figures count them all.
  static constexpr int erasableRowsShown = 400;
  static constexpr int heldRowsShown = 200;

 private:
  void runReview();
  void erase();
  void showReview();
  void updateButtons();

  ComplianceModel& model_;
  ErasureDraft draft_;
  bool reviewed_ = false;
  QPushButton* review_;
  QPushButton* erase_;
  QWidget* reviewArea_ = nullptr;
  // Scrolls the review area: a long warning in a longer language is never squeezed.
  QWidget* reviewScroller_ = nullptr;
  QVBoxLayout* reviewSlot_;
  QLineEdit* confirmation_ = nullptr;
};

}  // namespace vb
