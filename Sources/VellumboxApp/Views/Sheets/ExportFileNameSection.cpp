/*
 * Edits the pattern by which exported messages are named, and shows an example and a warning for
 * it. The pattern lives in the preferences: choosing a preset or typing in the field writes it
 * there, and update() reads it back to refresh the controls. The one thing the stored pattern
 * cannot tell is that the user chose the custom entry while the pattern still equals a preset's,
 * so customising_ remembers that. settle() derives this flag afresh from the stored pattern.
 */
#include "VellumboxApp/Views/Sheets/ExportFileNameSection.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// The family comes from the system's fixed-width font, the size from the base font, so the text
// keeps in proportion to its surroundings.
QFont monospaced(const QFont& base, double points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(bodyRelative(base, points));
  return font;
}

}  // namespace

ExportFileNameSection::ExportFileNameSection(PreferenceStore& preferences, QWidget* parent)
    : QGroupBox(tr("File names"), parent), preferences_(preferences) {
  setObjectName(QStringLiteral("fileNames"));
  auto* column = new QVBoxLayout(this);
  auto* rows = new QFormLayout();
  preset_ = new QComboBox(this);
  preset_->setObjectName(QStringLiteral("pattern"));
  // The order is binding: a chosen index looks up allExportNamePresets, and update() uses the
  // numeric value of an ExportNamePreset as the index. A new entry must take the same place in all
  // three.
  preset_->addItems({tr("Date and subject"), tr("Date, time and subject"), tr("Number and hash"), tr("Custom…")});
  pattern_ = new QLineEdit(this);
  pattern_->setObjectName(QStringLiteral("patternField"));
  pattern_->setFont(monospaced(font(), 12));
  // A long subject gives a long name: shortened in the middle, so that its start and its
  // extension stay in view.
  example_ = new ElidedLabel(this);
  example_->setObjectName(QStringLiteral("example"));
  example_->setFont(monospaced(font(), 11));
  example_->setForegroundRole(QPalette::PlaceholderText);
  rows->addRow(tr("Pattern"), preset_);
  patternLabel_ = new QLabel(tr("Pattern"), this);
  rows->addRow(patternLabel_, pattern_);
  rows->addRow(tr("Example"), example_);
  column->addLayout(rows);
  warning_ = ledBySymbol("exclamationmark.triangle",
                         styledLabel(tr("Every message would be named the same. They will not overwrite each other — "
                                        "the second becomes “(2)” — but nothing in the name says which is which."),
                                     TextStyle::caption, false, this, true),
                         statuscolour::orange, 12, this);
  warning_->setObjectName(QStringLiteral("sameNameWarning"));
  column->addWidget(warning_);
  // Each placeholder beside what it stands for, in two columns of pairs.
  auto* placeholders = new QWidget(this);
  placeholders->setObjectName(QStringLiteral("placeholders"));
  auto* grid = new QGridLayout(placeholders);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  const std::vector<std::pair<std::string, std::string>> listed = exportNamePlaceholders();
  // Rounded up, so an odd count puts the extra entry in the first column: 7 placeholders give 4
  // rows. An empty list gives 0, but the loop that divides by it then never runs.
  const int rowsPerColumn = static_cast<int>((listed.size() + 1) / 2);
  for (int index = 0; index < static_cast<int>(listed.size()); ++index) {
    const auto& [token, meaning] = listed[static_cast<std::size_t>(index)];
    auto* written = new QLabel(qtext(token), placeholders);
    written->setFont(monospaced(font(), 11));
    written->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QLabel* explained = styledLabel(qtext(meaning), TextStyle::caption, true, placeholders, true);
    // Fills downwards first. With 4 rows, index 5 lands in row 1 of pair 1, which takes grid
    // columns 2 and 3.
    const int row = index % rowsPerColumn, pair = index / rowsPerColumn;
    grid->addWidget(written, row, pair * 2);
    grid->addWidget(explained, row, pair * 2 + 1);
  }
  // Columns 1 and 3 hold the meanings; they share the spare width while the placeholders stay
  // narrow.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  column->addWidget(styledLabel(tr("Placeholders"), TextStyle::caption, false, this));
  column->addWidget(placeholders);
  column->addWidget(styledLabel(tr("Two messages that would take the same name are numbered rather than replaced, so "
                                   "nothing exported is lost to a name it shares."),
                                TextStyle::caption, true, this, true));

  // Unlike currentIndexChanged, activated comes only from the user, and also when the entry
  // already shown is picked again.
  connect(preset_, &QComboBox::activated, this,
          [this](int index) { choosePreset(allExportNamePresets[static_cast<std::size_t>(index)]); });
  // textEdited is not sent for setText(), so the text that update() puts in the field does not
  // come back here as an edit.
  connect(pattern_, &QLineEdit::textEdited, this, [this](const QString& text) {
    preferences_.setValue(prefkey::exportNamePattern, utf8(text));
    update();
  });
  settle();
}

std::string ExportFileNameSection::pattern() const { return readString(preferences_, prefkey::exportNamePattern); }

void ExportFileNameSection::setSample(std::optional<MessageRow> sample, const std::string& extension) {
  sample_ = std::move(sample);
  extension_ = extension;
  update();
}

// Drops an earlier choice of the custom entry if the stored pattern matches a preset.
void ExportFileNameSection::settle() {
  customising_ = exportNamePresetFor(pattern()) == ExportNamePreset::custom;
  update();
}

// Where exportNamePattern has no pattern for the preset, the stored one is left alone and becomes
// the starting text for editing. The value is stored before update(), which reads it back.
void ExportFileNameSection::choosePreset(ExportNamePreset preset) {
  customising_ = preset == ExportNamePreset::custom;
  if (const auto known = exportNamePattern(preset)) preferences_.setValue(prefkey::exportNamePattern, std::string(*known));
  update();
}

void ExportFileNameSection::update() {
  const std::string current = pattern();
  // While customising_ is set, the custom entry stays selected even if the typed text happens to
  // equal a preset's pattern; otherwise the field would vanish in the middle of typing.
  const ExportNamePreset shown = customising_ ? ExportNamePreset::custom : exportNamePresetFor(current);
  {
    const QSignalBlocker quiet(preset_);
    preset_->setCurrentIndex(static_cast<int>(shown));
  }
  const bool fieldOpen = customising_ || exportNamePresetFor(current) == ExportNamePreset::custom;
  pattern_->setVisible(fieldOpen);
  patternLabel_->setVisible(fieldOpen);
  // setText() moves the cursor to the end, so it is called only when the text differs. After a
  // keystroke the two normally agree, and the cursor stays where the user is typing.
  if (pattern_->text() != qtext(current)) pattern_->setText(qtext(current));
  example_->setFullText(qtext(exportExampleName(current, sample_, extension_)));
  warning_->setVisible(!exportNamesTellMessagesApart(current));
}

}  // namespace vb
