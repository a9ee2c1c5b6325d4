#pragma once
// The editor of one classification rule of the policy sheet: its name, the class it
// assigns and the criteria it matches by. It hands the edited rule to `onSave` or reports
// a cancellation; closing it is its owner's business.
#include <functional>
#include <vector>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Views/Sheets/ValueEditor.h"

namespace vb {

class RetentionRuleEditor final : public ValueEditor {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  RetentionRuleEditor(const RetentionRule& original, const std::vector<RetentionClass>& classes,
                      std::function<void(const RetentionRule&)> onSave, std::function<void()> onCancel,
                      QWidget* parent);
  const RuleDraft& draft() const { return draft_; }

 private:
  RuleDraft draft_;
  std::function<void(const RetentionRule&)> onSave_;
};

}  // namespace vb
