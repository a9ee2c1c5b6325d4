#pragma once
// The frame of every sheet of an archive window: a window-modal dialog with a title, a
// subtitle, the sheet's own content and a row of buttons at the foot (back, Cancel,
// confirm). The frame owns what the buttons do; a sheet supplies texts, content, whether
// confirming is possible now and what confirming does.
#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vb {

class SheetChrome : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int width = 560;

  struct Options {
    QString title;
    QString subtitle;
    QString confirmTitle;
    std::function<void()> onConfirm;
    // Back is shown only when both are given.
    QString backTitle{};
    std::function<void()> onBack{};
    // False: confirming leaves the sheet open and the sheet decides what comes next.
    bool confirmDismisses = true;
  };

  SheetChrome(Options options, QWidget* parent);
  // Where the sheet puts its controls.
  QVBoxLayout* contentLayout() const { return content_; }
  // Confirming (the button, Return and Enter) is impossible while disabled.
  void setConfirmDisabled(bool disabled);
  // For a sheet whose steps change what confirming does.
  void setConfirmTitle(const QString& title);
  // Back, when the sheet has one, shown or hidden.
  void setBackVisible(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Options options_;
  QVBoxLayout* content_;
  QPushButton* confirm_;
  QPushButton* back_ = nullptr;
};

}  // namespace vb
