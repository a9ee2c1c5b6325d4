#pragma once
// One audit journal entry in full: its action, number and time, who acted and on what,
// the details recorded with it in reading order (JSON laid out) and its place in the hash
// chain, with why that makes the chain evidence.
#include <QCoreApplication>
#include <QScrollArea>

#include "VellumboxApp/Model/ComplianceModel.h"

namespace vb {

class AuditEntryDetail final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  AuditEntryDetail(const AuditEntry& entry, QWidget* parent);
};

}  // namespace vb
