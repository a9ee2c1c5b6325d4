#pragma once
// The sheet that creates a new, empty archive: its name, the folder it will be, the
// regimes it must satisfy and how hard it compresses; confirming hands the four values to
// the set-up model, which creates the archive, and the window shows it.
#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "VellumboxApp/Model/ArchiveOpening.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace vb {

class ArchiveSetupModel;
class ChosenPathRow;

class NewArchiveSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // What the user has entered; every showing starts from these values.
  struct Draft {
    QString name = tr("Mail Archive");
    std::set<ComplianceRegime> regimes{ComplianceRegime::swissGeBueV};
    std::int64_t minimumYears = 10;
    std::optional<QString> location;
    CompressionEffort effort = CompressionEffort::balanced;

    // No location, or a name without any character (blanks count as a name).
    bool confirmDisabled() const { return !location || name.isEmpty(); }
    // The name with every space a hyphen, and ".vellumbox".
    QString proposedFileName() const;
    // The lines of the policy the archive would get; none while no regime is on.
    std::optional<std::vector<std::string>> effect() const;
  };

  // Starts with the regimes, minimum retention and folder for new archives of the settings;
  // with a folder there the archive goes into it under its name unless the user chooses.
  NewArchiveSheet(ArchiveSetupModel& model, QWidget* parent);
  const Draft& draft() const { return draft_; }
  // The folder the archive will be, as the save panel chose it.
  void setLocation(const QString& path);

 private:
  void chooseLocation();
  void update();

  ArchiveSetupModel& model_;
  Draft draft_;
  QString defaultFolder_;   // from the settings; empty: ask each time
  bool locationChosen_ = false;
  QLineEdit* name_;
  ChosenPathRow* location_;
  QComboBox* effort_;
  QLabel* effortExplanation_;
  QGroupBox* effectSection_;
  QVBoxLayout* effectLines_;
};

}  // namespace vb
