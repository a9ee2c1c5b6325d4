#pragma once
// The one step a user can take about a compliance check that did not pass: go where the
// requirement is met (automatic collection, the policy sheet on the right tab, the control
// report) or, for an old seal, seal now. Chosen by the check's English name alone.
#include <QString>
#include <functional>
#include <optional>

#include "Compliance/ComplianceReport.h"

namespace vb {

class ComplianceModel;

struct ComplianceAction {
  QString title;  // in the interface language
  std::function<void(ComplianceModel&)> perform;
};

namespace complianceactions {
// The action for the check's name (compared whole and case-sensitively), or none.
std::optional<ComplianceAction> actionFor(const ComplianceReport::Check& check);
}  // namespace complianceactions

}  // namespace vb
