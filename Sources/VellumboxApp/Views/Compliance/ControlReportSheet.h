#pragma once
// The sheet with which a person records a periodic control: their name, role and the
// occasion. Confirming asks where the report goes, then the window's model verifies the
// whole archive, records the result in the audit chain and writes the dated report.
#include <functional>
#include <optional>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"
#include "VellumboxApp/Model/ComplianceModel.h"

namespace vb {


class ControlReportSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ControlReportSheet(ComplianceModel& model, QWidget* parent);
  const ControlReportDraft& draft() const { return draft_; }
  // Asks for the report's file, proposing a name; none when the person cancels.
  std::function<std::optional<QString>(const QString& proposedName)> chooseDestination;

 private:
  void run();

  ComplianceModel& model_;
  ControlReportDraft draft_;
};

}  // namespace vb
