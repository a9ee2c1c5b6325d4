#pragma once
// The sheet that places a legal hold: the matter's name, reason and custodian, and which
// messages it covers (the messages it was started on, participants, mailboxes, search
// terms, optionally a date range).
// The window's model stores it and puts the matching messages under it.
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"
#include "VellumboxApp/Model/ComplianceModel.h"

namespace vb {


class NewHoldSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  NewHoldSheet(ComplianceModel& model, QWidget* parent);
  const HoldDraft& draft() const { return draft_; }

 private:
  ComplianceModel& model_;
  HoldDraft draft_;
};

}  // namespace vb
