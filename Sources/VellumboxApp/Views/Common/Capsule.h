#pragma once
// A ground for badges and floating notes: a rounded bar whose ends are as round as it is high.
#include <QColor>
#include <QFrame>

namespace vb {

class Capsule final : public QFrame {
 public:
  Capsule(const QColor& fill, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

}  // namespace vb
