#pragma once
// The editor of one retention class of the policy sheet: identifier, label, years and
// from when they count. It hands the edited class to `onSave` or reports a cancellation;
// closing it is its owner's business.
#include <functional>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Views/Sheets/ValueEditor.h"

namespace vb {

class RetentionClassEditor final : public ValueEditor {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  RetentionClassEditor(const RetentionClass& original, std::function<void(const RetentionClass&)> onSave,
                       std::function<void()> onCancel, QWidget* parent);
  const ClassDraft& draft() const { return draft_; }

 private:
  ClassDraft draft_;
  std::function<void(const RetentionClass&)> onSave_;
};

}  // namespace vb
