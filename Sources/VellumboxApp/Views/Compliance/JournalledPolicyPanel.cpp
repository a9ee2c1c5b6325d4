/*
 * Lays out a comparison of two retention policies as a small table with a warning above and one
 * button below. Everything is read from the comparison while the panel is built, so it is a
 * snapshot that does not follow later edits. The button only calls the function it was given;
 * applying the policy is the caller's work.
 */
#include "VellumboxApp/Views/Compliance/JournalledPolicyPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

// The comparison is needed only during construction, while the callback is kept. It must not be
// empty, since the click calls it without a check.
JournalledPolicyPanel::JournalledPolicyPanel(const PolicyComparison& comparison, std::function<void()> useJournalled,
                                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("journalledPolicy"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* title = styledLabel(tr("archive.json holds another policy than the journal last records"), TextStyle::headline,
                            false, this, true);
  colourText(title, statuscolour::orange);
  column->addWidget(ledBySymbol("exclamationmark.triangle.fill", title, statuscolour::orange, 14, this));
  column->addWidget(styledLabel(
      tr("It was put back from a backup or changed by hand. Saving journals each change from the journal’s policy: "
         "a shorter period below is journalled as a shortening, and lets mail go sooner."),
      TextStyle::caption, true, this, true));

  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(2);
  // Puts one label in the grid and returns it, so that a caller can name it.
  const auto cell = [&](const QString& text, int row, int column, bool bold, bool marked) {
    auto* label = new QLabel(text, this);
    // Class labels are shown as typed; a "<" in one must not turn it into markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    if (marked) colourText(label, statuscolour::orange);
    grid->addWidget(label, row, column);
    return label;
  };
  cell(tr("Class"), 0, 0, true, false);
  cell(tr("Journal"), 0, 1, true, false);
  cell(QStringLiteral("archive.json"), 0, 2, true, false);
  int row = 1;
  for (const PolicyComparison::ClassRow& shown : comparison.classes) {
    const QString name = shown.isDefault ? tr("%1 (default)").arg(shown.label) : shown.label;
    cell(name, row, 0, shown.differs, false)->setObjectName(QStringLiteral("class-") + shown.identifier);
    cell(PolicyComparison::period(shown.journalled), row, 1, shown.differs, false);
    cell(PolicyComparison::period(shown.saved), row, 2, shown.differs, shown.differs);
    // The fourth column is filled only for a class that differs: "shorter" where the comparison
    // says so, "differs" for any other difference.
    if (shown.differs)
      cell(shown.shorter ? tr("shorter") : tr("differs"), row, 3, false, true)
          ->setObjectName(QStringLiteral("differs-") + shown.identifier);
    ++row;
  }
  // Column 4 holds no cell. It takes the spare width, so columns 0 to 3 stay together on the left.
  grid->setColumnStretch(4, 1);
  column->addLayout(grid);
  if (!comparison.otherSettings.isEmpty())
    column->addWidget(styledLabel(tr("Also different: %1").arg(comparison.otherSettings.join(QStringLiteral(", "))),
                                  TextStyle::caption, true, this, true));

  auto* buttons = new QHBoxLayout();
  auto* use = new QPushButton(tr("Use the Journal’s Policy"), this);
  use->setObjectName(QStringLiteral("useJournalledPolicy"));
  use->setAutoDefault(false);
  buttons->addWidget(use);
  buttons->addStretch(1);
  column->addLayout(buttons);
  // The callback moves into the connection and lives as long as the button does.
  connect(use, &QPushButton::clicked, this, [useJournalled = std::move(useJournalled)] { useJournalled(); });
}

}  // namespace vb
