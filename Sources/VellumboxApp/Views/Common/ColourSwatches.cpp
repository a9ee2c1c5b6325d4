#include "VellumboxApp/Views/Common/ColourSwatches.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Reading/TagPalette.h"

namespace vb {

namespace {

// The colour names as the user reads them, in the interface language.
const char* const colourNames[] = {
    QT_TRANSLATE_NOOP("Vellumbox", "grey"),  QT_TRANSLATE_NOOP("Vellumbox", "red"),
    QT_TRANSLATE_NOOP("Vellumbox", "orange"), QT_TRANSLATE_NOOP("Vellumbox", "yellow"),
    QT_TRANSLATE_NOOP("Vellumbox", "green"), QT_TRANSLATE_NOOP("Vellumbox", "blue"),
    QT_TRANSLATE_NOOP("Vellumbox", "purple"), QT_TRANSLATE_NOOP("Vellumbox", "pink"),
};

QString colourLabel(const QString& name) {
  for (const char* known : colourNames)
    if (name == QLatin1String(known)) return QCoreApplication::translate("Vellumbox", known);
  return name;
}

class Swatch final : public QAbstractButton {
 public:
  Swatch(const QString& name, int diameter, const ColourSwatches& owner, QWidget* parent)
      : QAbstractButton(parent), name_(name), diameter_(diameter), owner_(owner) {
    setObjectName(QStringLiteral("swatch-") + name);
    setAccessibleName(colourLabel(name));
    setToolTip(colourLabel(name));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override { return {diameter_ + 4, diameter_ + 4}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(2, 2, diameter_, diameter_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tagColour(utf8(name_), palette()));
    painter.drawEllipse(circle);
    if (owner_.chosen() == name_ || hasFocus()) {
      QColor ring = palette().color(QPalette::WindowText);
      ring.setAlphaF(owner_.chosen() == name_ ? 0.7f : 0.3f);
      painter.setPen(QPen(ring, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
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
  row->setSpacing(spacing);
  for (std::string_view colour : ArchiveTag::colours) {
    const QString name = qtext(colour);
    auto* swatch = new Swatch(name, diameter, *this, this);
    QObject::connect(swatch, &QAbstractButton::clicked, this, [this, name, onChoose] {
      setChosen(name);
      if (onChoose) onChoose(name);
    });
    swatches_.push_back(swatch);
    row->addWidget(swatch);
  }
  row->addStretch(1);
}

void ColourSwatches::setChosen(const QString& name) {
  chosen_ = name;
  for (QAbstractButton* swatch : swatches_) swatch->update();
}

QAbstractButton* ColourSwatches::swatch(const QString& name) const {
  return findChild<QAbstractButton*>(QStringLiteral("swatch-") + name);
}

}  // namespace vb
