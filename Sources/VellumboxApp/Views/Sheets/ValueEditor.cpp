/*
 * Builds a dialog from top to bottom: the constructor puts the headline into the column, a derived
 * editor adds its form through column(), and addButtons() appends the button row, so it is called
 * last.
 */
#include "VellumboxApp/Views/Sheets/ValueEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

ValueEditor::ValueEditor(const char* name, const QString& title, int width, std::function<void()> onCancel,
                         QWidget* parent)
    : QDialog(parent), onCancel_(std::move(onCancel)) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  setFixedWidth(width);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(20, 20, 20, 20);
  column_->setSpacing(14);
  QLabel* headline = styledLabel(title, TextStyle::headline, false, this);
  headline->setObjectName(QStringLiteral("editorTitle"));
  column_->addWidget(headline);
}

// Save comes back unconnected; the derived editor attaches its own action to it.
QPushButton* ValueEditor::addButtons() {
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setAutoDefault(false);
  auto* save = new QPushButton(tr("Save"), this);
  save->setObjectName(QStringLiteral("save"));
  save->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  column_->addLayout(buttons);
  // onCancel_ is called unchecked here and in reject(), so it must hold a function: an empty one
  // throws std::bad_function_call.
  connect(cancel, &QPushButton::clicked, this, [this] { onCancel_(); });
  return save;
}

}  // namespace vb
