#pragma once
// The retention policy archive.json holds beside the one the journal last records, as the
// retention policy sheet shows them while they differ (archive.json put back from a backup
// or edited by hand): each class with the period it has under each, the journal's classes
// first, and the other settings that differ. Saving archive.json's policy as it stands would
// journal every shorter period here as a change from the journal's.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "Compliance/RetentionPolicy.h"

namespace vb {

struct PolicyComparison {
  struct ClassRow {
    QString identifier;
    QString label;
    // The years the class keeps mail under each policy; none where that policy lacks it.
    std::optional<std::int64_t> journalled;
    std::optional<std::int64_t> saved;
    bool isDefault = false;  // the default class under either policy
    bool differs = false;    // in its period or in where the period starts
    bool shorter = false;    // archive.json keeps its mail for less time than the journal
  };
  std::vector<ClassRow> classes;
  // The other settings that differ, named as the sheet's tabs name them.
  QStringList otherSettings;

  static PolicyComparison of(const RetentionPolicy& journalled, const RetentionPolicy& saved);
  bool anyShorter() const;
  // "30 years", or "—" for a period the policy lacks.
  static QString period(const std::optional<std::int64_t>& years);
};

}  // namespace vb
