#include "VellumboxApp/Views/Sheets/ExportFileNameSection.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "MailFormats/Export/ExportNaming.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

std::optional<std::string_view> patternOf(ExportFileNameSection::NamePreset preset) {
  using Preset = ExportFileNameSection::NamePreset;
  switch (preset) {
    case Preset::date: return ExportNaming::dateAndSubject;
    case Preset::dateTime: return ExportNaming::dateTimeAndSubject;
    case Preset::sequence: return ExportNaming::sequenceAndHash;
    case Preset::custom: break;
  }
  return std::nullopt;
}

QFont monospaced(const QFont& base, double points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(points * base.pointSizeF() / 13.0);
  return font;
}

// The example when the list has no message: 10 September 2026, 00:26:40 UTC.
constexpr double exampleSeconds = 1789000000;

}  // namespace

ExportFileNameSection::NamePreset ExportFileNameSection::presetFor(const std::string& pattern) {
  for (const NamePreset preset : allPresets)
    if (const auto known = patternOf(preset); known && *known == pattern) return preset;
  return NamePreset::custom;
}

std::string ExportFileNameSection::exampleName(const std::string& pattern, const std::optional<MessageRow>& sample,
                                               const std::string& extension, const std::string& timeZone) {
  const std::optional<Date> date =
      sample ? sample->sentAt.value_or(Date::fromSecondsSince1970(exampleSeconds)) : Date::fromSecondsSince1970(exampleSeconds);
  const std::string subject = sample ? sample->subject : "Rechnung Q3";
  const std::string from = sample && sample->fromAddress ? *sample->fromAddress : "anna.muster@example.com";
  const std::string to = sample && sample->toAddresses ? *sample->toAddresses : "buchhaltung@example.org";
  return ExportNaming{pattern}.name(date, subject, from, to, "INBOX", "a1b2c3d4e5f60718", 1, timeZone) + "." +
         extension;
}

ExportFileNameSection::ExportFileNameSection(PreferenceStore& preferences, QWidget* parent)
    : QGroupBox(tr("File names"), parent), preferences_(preferences) {
  setObjectName(QStringLiteral("fileNames"));
  auto* column = new QVBoxLayout(this);
  auto* rows = new QFormLayout();
  preset_ = new QComboBox(this);
  preset_->setObjectName(QStringLiteral("pattern"));
  preset_->addItems({tr("Date and subject"), tr("Date, time and subject"), tr("Number and hash"), tr("Custom…")});
  pattern_ = new QLineEdit(this);
  pattern_->setObjectName(QStringLiteral("patternField"));
  pattern_->setFont(monospaced(font(), 12));
  example_ = new QLabel(this);
  example_->setObjectName(QStringLiteral("example"));
  example_->setTextFormat(Qt::PlainText);
  example_->setFont(monospaced(font(), 11));
  example_->setForegroundRole(QPalette::PlaceholderText);
  rows->addRow(tr("Pattern"), preset_);
  patternLabel_ = new QLabel(tr("Pattern"), this);
  rows->addRow(patternLabel_, pattern_);
  rows->addRow(tr("Example"), example_);
  column->addLayout(rows);
  warning_ = styledLabel(QStringLiteral("⚠ ") + tr("Every message would be named the same. They will not overwrite "
                                                   "each other — the second becomes “(2)” — but nothing in the name "
                                                   "says which is which."),
                         TextStyle::caption, false, this, true);
  warning_->setObjectName(QStringLiteral("sameNameWarning"));
  warning_->setStyleSheet(QStringLiteral("color: #d97706;"));
  column->addWidget(warning_);
  QStringList tokens;
  for (const ExportNaming::Placeholder placeholder : ExportNaming::allPlaceholders)
    tokens << qtext(ExportNaming::token(placeholder));
  auto* placeholders = new QLabel(tr("Placeholders: %1").arg(tokens.join(QLatin1Char(' '))), this);
  placeholders->setObjectName(QStringLiteral("placeholders"));
  placeholders->setFont(monospaced(font(), 11));
  placeholders->setForegroundRole(QPalette::PlaceholderText);
  placeholders->setWordWrap(true);
  placeholders->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(placeholders);
  column->addWidget(styledLabel(tr("Two messages that would take the same name are numbered rather than replaced, so "
                                   "nothing exported is lost to a name it shares."),
                                TextStyle::caption, true, this, true));

  connect(preset_, &QComboBox::activated, this,
          [this](int index) { choosePreset(allPresets[static_cast<std::size_t>(index)]); });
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

void ExportFileNameSection::settle() {
  customising_ = presetFor(pattern()) == NamePreset::custom;
  update();
}

void ExportFileNameSection::choosePreset(NamePreset preset) {
  customising_ = preset == NamePreset::custom;
  if (const auto known = patternOf(preset)) preferences_.setValue(prefkey::exportNamePattern, std::string(*known));
  update();
}

void ExportFileNameSection::update() {
  const std::string current = pattern();
  const NamePreset shown = customising_ ? NamePreset::custom : presetFor(current);
  {
    const QSignalBlocker quiet(preset_);
    preset_->setCurrentIndex(static_cast<int>(shown));
  }
  const bool fieldOpen = customising_ || presetFor(current) == NamePreset::custom;
  pattern_->setVisible(fieldOpen);
  patternLabel_->setVisible(fieldOpen);
  if (pattern_->text() != qtext(current)) pattern_->setText(qtext(current));
  example_->setText(qtext(exampleName(current, sample_, extension_)));
  warning_->setVisible(!ExportNaming{current}.distinguishesMessages());
}

}  // namespace vb
