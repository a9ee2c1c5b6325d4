#pragma once
// The "File names" section of the export sheet: a preset or a pattern of the user's own for
// the name of every exported .eml or PDF file, with the name the first listed message
// would get, updated on every keystroke, and a warning when the pattern cannot tell
// messages apart. The pattern is kept in the preferences ("exportNamePattern").
#include <QCoreApplication>
#include <QGroupBox>
#include <array>
#include <optional>
#include <string>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "VellumboxApp/Support/Preferences.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vb {

class ExportFileNameSection final : public QGroupBox {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  enum class NamePreset { date, dateTime, sequence, custom };
  static constexpr std::array allPresets{NamePreset::date, NamePreset::dateTime, NamePreset::sequence,
                                         NamePreset::custom};
  // The first preset whose pattern is exactly `pattern`; custom for any other.
  static NamePreset presetFor(const std::string& pattern);
  // The file name of the sample (or, without one, of the fixed example message) under
  // `pattern`, with the extension.
  static std::string exampleName(const std::string& pattern, const std::optional<MessageRow>& sample,
                                 const std::string& extension, const std::string& timeZone = {});

  ExportFileNameSection(PreferenceStore& preferences, QWidget* parent);
  // What the example is worked out for: the first listed message and the format's extension.
  void setSample(std::optional<MessageRow> sample, const std::string& extension);
  // Shown again: the pattern field is open exactly when the stored pattern is no preset's.
  void settle();
  std::string pattern() const;

 private:
  void choosePreset(NamePreset preset);
  void update();

  PreferenceStore& preferences_;
  bool customising_ = false;
  std::optional<MessageRow> sample_;
  std::string extension_ = "eml";
  QComboBox* preset_;
  QLineEdit* pattern_;
  QLabel* patternLabel_;
  QLabel* example_;
  QLabel* warning_;
};

}  // namespace vb
