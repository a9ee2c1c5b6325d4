#pragma once
// The legal holds screen: every hold of the archive, active and released, with its
// custodian, reason and what it covers; an explanation of holds while there is none. From
// here a new hold is placed (the new-hold sheet) and an active one released with a reason.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Model/ComplianceModel.h"

class QDialog;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace vb {


class HoldsView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  explicit HoldsView(ComplianceModel& model, QWidget* parent = nullptr);

  // Opens the release sheet for the hold, with the reason typed last time.
  void beginRelease(const LegalHold& hold);
  // The open release sheet, if any.
  QDialog* releaseSheet() const { return releaseSheet_; }
  const QString& releaseReason() const { return releaseReason_; }

 private:
  void showHolds();
  QWidget* emptyState();
  QWidget* holdRow(const LegalHold& hold, QWidget* parent);

  ComplianceModel& model_;
  QStackedLayout* pages_;
  QWidget* listPage_;
  QVBoxLayout* rows_;
  QString releaseReason_;
  QPointer<QDialog> releaseSheet_;
};

}  // namespace vb
