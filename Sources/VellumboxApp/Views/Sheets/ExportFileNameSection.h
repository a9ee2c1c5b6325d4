#pragma once
// The "File names" section of the export sheet: a preset or a pattern of the user's own for
// the name of every exported .eml or PDF file, with the name the first listed message
// would get, updated on every keystroke, and a warning when the pattern cannot tell
// messages apart. The pattern is kept in the preferences ("exportNamePattern").
#include <QCoreApplication>
#include <QGroupBox>
#include <optional>
#include <string>

#include "VellumboxApp/Model/ExportFileNames.h"
#include "VellumboxApp/Support/Preferences.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vb {

class ElidedLabel;

class ExportFileNameSection final : public QGroupBox {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ExportFileNameSection(PreferenceStore& preferences, QWidget* parent);
  // What the example is worked out for: the first listed message and the format's extension.
  void setSample(std::optional<MessageRow> sample, const std::string& extension);
  // Shown again: the pattern field is open exactly when the stored pattern is no preset's.
  void settle();
  std::string pattern() const;

 private:
  void choosePreset(ExportNamePreset preset);
  void update();

  PreferenceStore& preferences_;
  bool customising_ = false;
  std::optional<MessageRow> sample_;
  std::string extension_ = "eml";
  QComboBox* preset_;
  QLineEdit* pattern_;
  QLabel* patternLabel_;
  ElidedLabel* example_;
  QWidget* warning_;
};

}  // namespace vb
