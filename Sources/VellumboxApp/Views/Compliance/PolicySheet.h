#pragma once
// The retention policy of the open archive, edited on a copy in five tabs (disposal,
// classes, rules, regimes, organisation) and saved with a reason for the audit chain.
// Classes and rules open in editors over the sheet; nothing reaches the archive before
// "Save" except a procedure template written to a file and the reclassification that
// "Apply to Archived Messages…" starts under the stored policy.
#include <QCoreApplication>
#include <QDialog>
#include <functional>
#include <optional>

#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Model/ComplianceModel.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace vb {


class PolicySheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  PolicySheet(ComplianceModel& model, QWidget* parent);
  const PolicyDraft& draft() const { return draft_; }
  // Asks where the procedure template goes, proposing its name; none when cancelled.
  std::function<std::optional<QString>(const QString& proposedName)> chooseTemplateDestination;

  void editClass(const RetentionClass& retentionClass);
  void editRule(const RetentionRule& rule);
  void saveTemplate();

 private:
  QWidget* disposalTab();
  QWidget* classesTab();
  QWidget* rulesTab();
  QWidget* regimesTab();
  QWidget* organisationTab();
  void refresh();
  void refreshClasses();
  void refreshRules();
  void closeEditor();
  void save();

  ComplianceModel& model_;
  PolicyDraft draft_;
  QTabWidget* tabs_;
  QPushButton* save_;
  QDialog* editor_ = nullptr;
  // Disposal
  QButtonGroup* disposal_;
  QLabel* disposalExplanation_;
  QWidget* unencryptedWarning_;
  // Classes and rules
  QLabel* classesNote_;
  QListWidget* classes_;
  QLabel* rulesNote_;
  QPushButton* addRule_;
  QStackedWidget* rulesPages_;
  QLabel* noRulesText_;
  QListWidget* rules_;
  QWidget* rulesFooter_;
  // Regimes and organisation
  std::vector<std::pair<ComplianceRegime, QCheckBox*>> regimeToggles_;
  QGroupBox* financialYear_;
  QGroupBox* duplicateCopy_;
  QVBoxLayout* effectLines_;
  QLineEdit* duplicatePath_;
  QLineEdit* procedure_;
};

}  // namespace vb
