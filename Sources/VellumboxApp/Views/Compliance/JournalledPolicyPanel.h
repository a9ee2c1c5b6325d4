#pragma once
// The retention policy sheet's panel for an archive.json that holds another policy than the
// journal last records: each class's period under the journal and under archive.json side
// by side, the differing ones marked, the other settings that differ named, and a button
// that puts the journal's policy in the sheet.
#include <QCoreApplication>
#include <QWidget>
#include <functional>

#include "VellumboxApp/Model/PolicyComparison.h"

namespace vb {

class JournalledPolicyPanel final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  JournalledPolicyPanel(const PolicyComparison& comparison, std::function<void()> useJournalled, QWidget* parent);
};

}  // namespace vb
