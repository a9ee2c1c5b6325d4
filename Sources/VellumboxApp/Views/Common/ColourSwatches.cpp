/*
 * Builds a button for each entry of ArchiveTag::colours and keeps the chosen name in the row
 * rather than in the buttons. Each button reads that name through its reference to the row while
 * painting, so a new choice shows once setChosen has asked the buttons to repaint. A click passes
 * through setChosen and then reaches the callback.
 */
#include "VellumboxApp/Views/Common/ColourSwatches.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Reading/TagPalette.h"

namespace vb {

namespace {

// The ring is stroked on the circle's edge, half of its 2-point line outside the circle: each
// swatch keeps that point of room around its circle.
constexpr int ringRoom = 1;

class Swatch final : public QAbstractButton {
 public:
  Swatch(const QString& name, int diameter, const ColourSwatches& owner, QWidget* parent)
      : QAbstractButton(parent), name_(name), diameter_(diameter), owner_(owner) {
    setObjectName(QStringLiteral("swatch-") + name);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
  }
  // A diameter of 16 asks for 18 by 18, since ringRoom is added on both sides.
  QSize sizeHint() const override { return {diameter_ + 2 * ringRoom, diameter_ + 2 * ringRoom}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(ringRoom, ringRoom, diameter_, diameter_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tagColour(utf8(name_), palette()));
    painter.drawEllipse(circle);
    if (owner_.chosen() != name_) return;
    QColor ring = palette().color(QPalette::WindowText);
    ring.setAlphaF(0.7f);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
  }

 private:
  QString name_;
  int diameter_;
  const ColourSwatches& owner_;
};

}  // namespace

ColourSwatches::ColourSwatches(int diameter, int spacing, std::function<void(const QString&)> onChoose, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // `spacing` apart from circle to circle: the ring's room around each is taken from it.
  row->setSpacing(spacing - 2 * ringRoom);
  for (std::string_view colour : ArchiveTag::colours) {
    const QString name = qtext(colour);
    auto* swatch = new Swatch(name, diameter, *this, this);
    // The choice is stored before the callback runs, so chosen() already gives the new name there.
    // An empty callback is skipped.
    QObject::connect(swatch, &QAbstractButton::clicked, this, [this, name, onChoose] {
      setChosen(name);
      if (onChoose) onChoose(name);
    });
    swatches_.push_back(swatch);
    row->addWidget(swatch);
  }
  row->addStretch(1);
}

// Called from code, this moves the ring without running the callback. A name no swatch carries
// leaves the row without a ring.
void ColourSwatches::setChosen(const QString& name) {
  chosen_ = name;
  for (QAbstractButton* swatch : swatches_) swatch->update();
}

// Searches the children by object name, and gives null when none matches.
QAbstractButton* ColourSwatches::swatch(const QString& name) const {
  return findChild<QAbstractButton*>(QStringLiteral("swatch-") + name);
}

}  // namespace vb
