#pragma once
// The detail column beside the audit log, the legal holds, retention and the senders: the
// context summed up in a few figures and a note, or, while an audit entry is chosen, that
// entry in full. It follows the sidebar's selection and the model's figures.
#include <QCoreApplication>
#include <QWidget>
#include "VellumboxApp/Model/ComplianceModel.h"

class QScrollArea;

namespace vb {


class OrganisationModel;

class ContextDetailView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Counts held and expired messages as `organisation` has them.
  ContextDetailView(ComplianceModel& model, const OrganisationModel& organisation, QWidget* parent = nullptr);

 private:
  void rebuild();
  QWidget* auditLog(QWidget* parent);
  QWidget* legalHolds(QWidget* parent);
  QWidget* retention(QWidget* parent);
  QWidget* senders(QWidget* parent);

  ComplianceModel& model_;
  const OrganisationModel& organisation_;
  QScrollArea* scroller_;
};

}  // namespace vb
