#pragma once
// The sheet that writes a second archive holding the same mail as the open one under
// another compression effort: where, under which name, and how hard; the conversion then
// runs as the window's activity.
#include <QString>
#include <optional>

#include "VellumboxApp/Model/ArchiveOpening.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vb {

class ArchiveSetupModel;
class ChosenPathRow;

class ConvertSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ConvertSheet(ArchiveSetupModel& model, QWidget* parent);

  // The file name the save panel proposes: the name typed (or the archive's), blanks as
  // "-", then "-kopie.vellumbox".
  static QString suggestedFileName(const QString& name, const QString& archiveName);
  const std::optional<QString>& destination() const { return destination_; }
  CompressionEffort effort() const { return effort_; }
  // Where the new archive goes, as the save panel chose it.
  void setDestination(const QString& path);

 private:
  void choose();
  void update();

  ArchiveSetupModel& model_;
  CompressionEffort effort_ = CompressionEffort::smallest;
  std::optional<QString> destination_;
  ChosenPathRow* destinationRow_;
  QLineEdit* name_;
  QComboBox* effortPicker_;
  QLabel* explanation_;
};

}  // namespace vb
