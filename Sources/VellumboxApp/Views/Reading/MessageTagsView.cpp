/*
 * Shows a message's tags as a wrapping row of chips with an add button at the end. The
 * organisation model holds the lists: the chips, the add menu and the popover only ask it to apply
 * or remove a tag, and its signals make the row rebuild itself. Chips are made anew each time,
 * while the add button and its menu are kept. The new-tag popover is built at its first use and
 * then reused.
 */
#include "VellumboxApp/Views/Reading/MessageTagsView.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Views/Common/ColourSwatches.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Reading/TagPalette.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// A capsule over the whole of `bounds`: rounded by half its height, the outline inside them.
void drawCapsule(QPainter& painter, const QRect& bounds, const QBrush& fill, const QColor& outline) {
  painter.setRenderHint(QPainter::Antialiasing);
  // A one-pixel pen is centred on its path, so half a pixel comes off each side. At a height of 20
  // the capsule is 19 high with a radius of 9.5.
  const QRectF capsule = QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = capsule.height() / 2;
  painter.setPen(QPen(outline, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(capsule, radius, radius);
}

// The add button: a plain button over the outline of a capsule, as round as a chip at any
// height.
class CapsuleButton final : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before the base class opens its own, as a widget can
      // have only one active painter at a time.
      QPainter painter(this);
      drawCapsule(painter, rect(), Qt::NoBrush, palette().color(QPalette::Midlight));
    }
    QToolButton::paintEvent(event);
  }
};

}  // namespace

// Two indices close in from the ends: a space, a tab, "Work" and a space give first 2 and last 6,
// so 4 characters are taken. With nothing but blanks first reaches last and the result is empty.
QString trimmedOfBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.mid(first, last - first);
}

TagChip::TagChip(ArchiveTag tag, std::function<void()> onRemove, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), tag_(std::move(tag)), onRemove_(std::move(onRemove)), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("tagChip"));
  setAccessibleName(qtext(tag_.name));
  auto* row = new QHBoxLayout(this);
  // Leaves room for the dot drawn in paintEvent(): 7 before it, 6 for its width, 4 after it. The
  // two places must change together.
  row->setContentsMargins(7 + 6 + 4, 3, 7, 3);
  row->setSpacing(4);
  auto* name = new QLabel(qtext(tag_.name), this);
  name->setFont(sizedFont(this, 8.5));
  name->setTextFormat(Qt::PlainText);
  row->addWidget(name);
  remove_ = new QToolButton(this);
  remove_->setObjectName(QStringLiteral("removeTag"));
  remove_->setIcon(tintedSymbol("xmark", palette().color(QPalette::PlaceholderText), 7, this));
  remove_->setIconSize(QSize(7, 7));
  remove_->setAutoRaise(true);
  remove_->setToolTip(tr("Remove this tag from the message"));
  remove_->setAccessibleName(tr("Remove this tag from the message"));
  remove_->setFixedSize(12, 12);
  remove_->hide();
  connect(remove_, &QToolButton::clicked, this, [this] {
    if (onRemove_) onRemove_();
  });
  row->addWidget(remove_);
}

QSize TagChip::sizeHint() const {
  // The × does not widen the chip when it appears: room for it is kept from the start.
  QSize hint = QWidget::sizeHint();
  // A layout leaves hidden widgets out. With a name 40 wide the hint is 17 + 40 + 7 = 64, and 12 +
  // 4 brings it to the 80 needed with the × shown. isVisible() would not do: it is also false
  // while a parent is off screen, when the layout already counts the button.
  if (remove_->isHidden() && onRemove_) hint.rwidth() += remove_->width() + layout()->spacing();
  return hint;
}

void TagChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor hue = tagColour(tag_.colour, palette());
  QColor fill = hue, outline = hue;
  fill.setAlphaF(0.12f);
  outline.setAlphaF(0.35f);
  drawCapsule(painter, rect(), fill, outline);
  painter.setPen(Qt::NoPen);
  painter.setBrush(hue);
  // Dividing by 2.0 centres the dot at odd heights too: at 21 it starts at 7.5. Antialiasing is
  // still on from drawCapsule().
  painter.drawEllipse(QRectF(7, height() / 2.0 - 3, 6, 6));
}

void TagChip::enterEvent(QEnterEvent* event) {
  if (onRemove_) remove_->show();
  QWidget::enterEvent(event);
}

void TagChip::leaveEvent(QEvent* event) {
  remove_->hide();
  QWidget::leaveEvent(event);
}

void TagChip::mouseDoubleClickEvent(QMouseEvent* event) {
  if (onOpen_) onOpen_();
  event->accept();
}

void TagChip::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(tr("Show Everything Tagged “%1”").arg(qtext(tag_.name)), this, [this] {
    if (onOpen_) onOpen_();
  });
  menu.addSeparator();
  menu.addAction(tr("Remove from This Message"), this, [this] {
    if (onRemove_) onRemove_();
  });
  menu.exec(event->globalPos());
}

MessageTagsView::MessageTagsView(OrganisationModel& model, SearchModel& search, std::int64_t messageID, QWidget* parent)
    : QWidget(parent), model_(model), search_(search), messageID_(messageID) {
  setObjectName(QStringLiteral("MessageTagsView"));
  // The tag row reports the width it is offered as its own, and with none offered, its one
  // line with a spacing after the add button.
  flow_ = new FlowLayout(5, this, WrappingRow::Measure::proposal);
  add_ = new CapsuleButton(this);
  add_->setObjectName(QStringLiteral("addTag"));
  add_->setPopupMode(QToolButton::InstantPopup);
  add_->setAutoRaise(true);
  // The plus and "Tag" in the secondary colour.
  const QColor secondary = palette().color(QPalette::PlaceholderText);
  add_->setIcon(tintedSymbol("plus", secondary, 8, this));
  add_->setIconSize(QSize(8, 8));
  add_->setFont(sizedFont(this, 8.5));
  // The outline is the button's own painting, over the edge of its padding as a chip's.
  add_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 3px 7px; color: rgba(%1, %2, %3, %4); } "
                                     "QToolButton::menu-indicator { image: none; width: 0; }")
                          .arg(secondary.red())
                          .arg(secondary.green())
                          .arg(secondary.blue())
                          .arg(secondary.alpha()));
  add_->setToolTip(tr("Tags are the archive's own words about a message, kept apart from the flags the mail server "
                      "gave it. Applying and removing one is recorded in the audit chain."));
  auto* menu = new QMenu(add_);
  add_->setMenu(menu);
  // Filled at each opening, so the menu offers what the model holds at that moment.
  connect(menu, &QMenu::aboutToShow, this, [this] { fillAddMenu(); });
  connect(&model_, &OrganisationModel::tagsForSelectionChanged, this, [this] { rebuild(); });
  connect(&model_, &OrganisationModel::tagsChanged, this, [this] { rebuild(); });
  // Shows what the model already holds; the refresh below can then bring newer tags through the
  // signals connected above.
  rebuild();
  model_.refreshTagsForSelection();
}

void MessageTagsView::rebuild() {
  // takeAt() hands over the layout item, which is deleted here, but not its widget. add_ is spared
  // because its menu and connections are set up only once, in the constructor.
  while (QLayoutItem* item = flow_->takeAt(0)) {
    // Later: a chip may be running its own context menu right now.
    if (QWidget* chip = item->widget(); chip != add_) {
      chip->hide();
      chip->setParent(nullptr);
      chip->deleteLater();
    }
    delete item;
  }
  for (const ArchiveTag& tag : model_.tagsForSelection()) {
    // The tag is captured by value, since the reference points into the model's list, which can
    // change before the chip is used.
    auto* chip = new TagChip(
        tag, [this, tag] { model_.removeTag(tag, {messageID_}); }, [this, tag] { open(tag); }, this);
    flow_->addWidget(chip);
  }
  // The plus alone once the message carries a tag.
  const bool untagged = model_.tagsForSelection().empty();
  add_->setText(untagged ? tr("Tag") : QString());
  add_->setToolButtonStyle(untagged ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  add_->setAccessibleName(tr("Tag"));
  flow_->addWidget(add_);
  updateGeometry();
}

void MessageTagsView::fillAddMenu() {
  QMenu* menu = add_->menu();
  menu->clear();
  const std::vector<ArchiveTag>& carried = model_.tagsForSelection();
  std::vector<ArchiveTag> available;
  // Compared by id: with tags 1, 2 and 3 in the archive and 2 on the message, 1 and 3 are offered.
  // If none is left, the heading is dropped too.
  for (const ArchiveTag& tag : model_.tags())
    if (std::none_of(carried.begin(), carried.end(), [&](const ArchiveTag& on) { return on.id == tag.id; }))
      available.push_back(tag);
  if (!available.empty()) {
    menu->addSection(tr("Existing"));
    for (const ArchiveTag& tag : available) {
      QPixmap dot(10, 10);
      dot.fill(Qt::transparent);
      QPainter painter(&dot);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(palette().color(QPalette::WindowText));
      painter.drawEllipse(QRectF(1, 1, 8, 8));
      // Painting has to end before the pixmap is copied into the icon.
      painter.end();
      menu->addAction(QIcon(dot), qtext(tag.name), this,
                      [this, tag] { model_.applyTag(tag.name, tag.colour, {messageID_}); });
    }
  }
  menu->addAction(tr("New Tag…"), this, [this] { beginNewTag(); })->setObjectName(QStringLiteral("newTag"));
}

void MessageTagsView::open(const ArchiveTag& tag) {
  // The selection is set before the reload, so that the messages are read with the tag selected.
  model_.window().setSelection(SidebarSelection::tag(tag.id));
  search_.reloadMessages();
}

void MessageTagsView::buildPopover() {
  popover_ = new QFrame(this, Qt::Popup);
  popover_->setObjectName(QStringLiteral("newTagPopover"));
  popover_->setFrameShape(QFrame::StyledPanel);
  auto* stack = new QVBoxLayout(popover_);
  stack->setContentsMargins(12, 12, 12, 12);
  stack->setSpacing(10);
  nameField_ = new QLineEdit(popover_);
  nameField_->setObjectName(QStringLiteral("tagName"));
  nameField_->setPlaceholderText(tr("Tag name"));
  nameField_->setFixedWidth(220);
  stack->addWidget(nameField_);
  swatches_ = new ColourSwatches(15, 6, {}, popover_);
  stack->addWidget(swatches_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), popover_);
  cancel->setObjectName(QStringLiteral("cancel"));
  addTag_ = new QPushButton(tr("Add"), popover_);
  addTag_->setObjectName(QStringLiteral("add"));
  addTag_->setDefault(true);
  for (QPushButton* button : {cancel, addTag_}) {
    setControlSize(button, ControlSize::small);
    buttons->addWidget(button);
  }
  stack->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, popover_, &QWidget::hide);
  connect(addTag_, &QPushButton::clicked, this, [this] { createTag(); });
  // The popover is not a dialog, so its default button does not answer Return and the field's
  // signal does. It fires even while the button is disabled, hence the blank test in createTag().
  connect(nameField_, &QLineEdit::returnPressed, this, [this] { createTag(); });
  connect(nameField_, &QLineEdit::textChanged, this,
          [this](const QString& text) { addTag_->setEnabled(!trimmedOfBlanks(text).isEmpty()); });
}

void MessageTagsView::beginNewTag() {
  if (!popover_) buildPopover();
  nameField_->clear();
  // Done by hand, because clear() on a field that is already empty, as at the first opening, emits
  // no textChanged.
  addTag_->setEnabled(false);
  swatches_->setChosen(QStringLiteral("blue"));
  popover_->adjustSize();
  // A popup is a window of its own, so the row's bottom left corner is turned into screen
  // coordinates.
  popover_->move(mapToGlobal(QPoint(0, height())));
  popover_->show();
  nameField_->setFocus();
}

void MessageTagsView::createTag() {
  // The trimmed copy serves only this test; the model receives the name as typed. popover_ is
  // checked first because the field is null until the popover is built.
  if (!popover_ || trimmedOfBlanks(nameField_->text()).isEmpty()) return;
  model_.applyTag(utf8(nameField_->text()), utf8(swatches_->chosen()), {messageID_});
  popover_->hide();
}

}  // namespace vb
