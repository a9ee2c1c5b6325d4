/*
 * Builds a scrolling column once, in the constructor: a heading over the schedule view, which
 * receives the model; Qt parents own every widget.
 */
#include "VellumboxApp/Views/AccountsView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "VellumboxApp/Views/SyncScheduleView.h"

namespace vb {

AccountsView::AccountsView(AppModel& model, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("AccountsView"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(10);
  auto* heading = new QLabel(tr("Automatic collection"), content);
  heading->setObjectName(QStringLiteral("automaticCollectionHeading"));
  QFont font = heading->font();
  font.setWeight(QFont::DemiBold);
  // Scales the inherited size, so 10 points becomes 11.5.
  font.setPointSizeF(font.pointSizeF() * 1.15);
  heading->setFont(font);
  column->addWidget(heading);
  schedule_ = new SyncScheduleView(model, content);
  column->addWidget(schedule_);
  // Takes the spare height, keeping both widgets at the top of a tall viewport.
  column->addStretch(1);
  setWidget(content);
}

}  // namespace vb
