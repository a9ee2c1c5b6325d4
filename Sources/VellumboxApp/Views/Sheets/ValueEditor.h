#pragma once
// The frame of the small editors that open over the policy sheet: a headline, the
// editor's form and Cancel / Save at the foot. An editor never closes itself: Cancel and
// Escape report the cancellation, and its owner closes it.
#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace vb {

class ValueEditor : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  void reject() override { onCancel_(); }

 protected:
  ValueEditor(const char* name, const QString& title, int width, std::function<void()> onCancel, QWidget* parent);
  QVBoxLayout* column() const { return column_; }
  // Adds the button row; gives Save, the default button.
  QPushButton* addButtons();

 private:
  std::function<void()> onCancel_;
  QVBoxLayout* column_;
};

}  // namespace vb
