#pragma once
// The completeness check of the open archive: what can be proved missing (holes in a
// mailbox's IMAP numbering, replies whose original is absent) kept apart from what merely
// looks quiet. The report belongs to the window's model (ComplianceModel::gapReport); the sheet
// starts a check when there is none and shows whatever the model holds.
#include <QCoreApplication>
#include <QDialog>
#include "VellumboxApp/Model/ComplianceModel.h"

class QPushButton;
class QVBoxLayout;

namespace vb {

struct GapReport;

class GapsSheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  GapsSheet(ComplianceModel& model, QWidget* parent);

  // The most rows each list shows; the headlines count them all.
  static constexpr std::size_t uidGapRows = 25;
  static constexpr std::size_t danglingRows = 15;
  static constexpr std::size_t directionRows = 12;
  static constexpr std::size_t worthExplainingRows = 15;

 private:
  void showBody();
  QWidget* report(const GapReport& report);

  ComplianceModel& model_;
  QPushButton* checkAgain_;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodySlot_;
};

}  // namespace vb
