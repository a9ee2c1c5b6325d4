#pragma once
// The approval of a disposal: the messages the last retention review found past their
// period and under no hold are disposed of only when a named person gives a reason and
// types the confirmation word. Return never disposes; Escape cancels.
#include <QCoreApplication>
#include <QDialog>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/ComplianceModel.h"

class QPushButton;

namespace vb {


class DisposalSheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int width = 560;

  // `draft` belongs to the screen that opened the sheet and outlives it.
  DisposalSheet(ComplianceModel& model, DisposalDraft& draft, QWidget* parent);

 private:
  ComplianceModel& model_;
  DisposalDraft& draft_;
  QPushButton* dispose_;
};

}  // namespace vb
