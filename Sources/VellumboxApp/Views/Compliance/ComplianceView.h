#pragma once
// The compliance status screen: the regimes and policy facts of the open archive, then the
// window's last compliance report — the verdict with the storage figures, every check with
// its outcome, detail, authority, remedy and the button that takes the step it needs, and
// the evidence tying the report to the audit chain. Its own bar verifies, seals and opens
// the policy.
#include <QCoreApplication>
#include <QWidget>
#include "VellumboxApp/Model/ComplianceModel.h"

class QScrollArea;
class QVBoxLayout;

namespace vb {

class ComplianceReport;
class OrganisationModel;

class ComplianceView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Drawn again as the archive's totals change (`organisation`'s).
  ComplianceView(ComplianceModel& model, const OrganisationModel& organisation, QWidget* parent = nullptr);

 private:
  void rebuild();
  QWidget* headline(QWidget* parent);
  QWidget* verdict(const ComplianceReport& report, QWidget* parent);
  QWidget* checks(const ComplianceReport& report, QWidget* parent);
  QWidget* evidence(const ComplianceReport& report, QWidget* parent);

  ComplianceModel& model_;
  QScrollArea* scroller_;
};

}  // namespace vb
