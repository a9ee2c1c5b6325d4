/*
 * Lets a user look up one person's mail and then erase it, with the ComplianceModel doing both the
 * review and the erasure. Typed text goes into draft_, the review stays in the model, and
 * showReview rebuilds the middle of the dialog from these two whenever the model signals a change.
 * The buttons are recomputed from the same pair after edits and rebuilds, so widgets hold no state
 * of their own that matters. A review must come first: the approval fields exist only while the
 * model holds one, and the destructor clears it again.
 */
#include "VellumboxApp/Views/Compliance/ErasureRequestSheet.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

QString count(std::int64_t value) { return qtext(FormatterCache::shared().count(value)); }

// A free function has no tr(), so it names the "Vellumbox" context itself, the one the sheet's
// tr() uses.
QString subjectOf(const MessageRow& row) {
  return row.subject.empty() ? QCoreApplication::translate("Vellumbox", "(no subject)") : qtext(row.subject);
}

// QLabel draws its text in the WindowText role. Changing that role in a copy of the palette leaves
// the other roles as they were.
void colour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

const QColor orange(0xd0, 0x6a, 0x00);

// A figure of the summary: its value large, its label small below.
QWidget* figure(const QString& value, const QString& label, const std::optional<QColor>& tint, bool secondary,
                QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* shown = styledLabel(value, TextStyle::title3, secondary, box);
  // Digits of one width at medium weight, so that figures side by side read as a table.
  shown->setFont(withMonospacedDigits(styledFont(shown->font(), TextStyle::title3, QFont::Medium)));
  if (tint) colour(shown, *tint);
  column->addWidget(shown);
  column->addWidget(styledLabel(label, TextStyle::caption2, true, box));
  return box;
}

// A warning of the summary: its symbol beside its text, both in the warning's colour.
QWidget* warning(std::string_view symbol, const QString& text, const QColor& tint, QWidget* parent) {
  return ledBySymbol(symbol, styledLabel(text, TextStyle::caption, false, parent, true), tint, 12, parent);
}

QListWidget* rowList(int height, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setFixedHeight(height);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setAlternatingRowColors(false);
  return list;
}

}  // namespace

// Builds the parts that last as long as the sheet: heading, search row, an empty slot and the
// buttons. Everything that depends on a review goes into the slot through showReview.
ErasureRequestSheet::ErasureRequestSheet(ComplianceModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("ErasureRequestSheet"));
  setWindowTitle(tr("Data Subject Request"));
  setFixedSize(620, 620);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(14);
  auto* heading = new QVBoxLayout();
  heading->setSpacing(4);
  // A step below the window's title size: the sheet's heading, semibold.
  QLabel* sheetTitle = styledLabel(tr("Data Subject Request"), TextStyle::title3, false, this);
  QFont titleFont = sheetTitle->font();
  // Scales from the dialog's own font, so the heading follows the user's setting: a 13 point font
  // gives 18.85.
  titleFont.setPointSizeF(font().pointSizeF() * 1.45);
  titleFont.setWeight(QFont::DemiBold);
  sheetTitle->setFont(titleFont);
  heading->addWidget(sheetTitle);
  heading->addWidget(styledLabel(
      tr("Find everything the archive holds about one person, then decide. Reviewing changes nothing."),
      TextStyle::caption, true, this, true));
  column->addLayout(heading);

  auto* search = new QHBoxLayout();
  search->setSpacing(8);
  auto* participant = new QLineEdit(this);
  participant->setObjectName(QStringLiteral("participant"));
  participant->setPlaceholderText(tr("Email address or name") + QStringLiteral(" — anna.keller@example.ch"));
  participant->setAccessibleName(tr("Email address or name"));
  review_ = new QPushButton(tr("Review"), this);
  review_->setObjectName(QStringLiteral("review"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Return in a field would
  // then press one. Here Return in the search field reaches runReview through returnPressed alone.
  review_->setAutoDefault(false);
  search->addWidget(participant, 1);
  search->addWidget(review_);
  column->addLayout(search);

  reviewSlot_ = new QVBoxLayout();
  reviewSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(reviewSlot_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName(QStringLiteral("close"));
  close->setAutoDefault(false);
  erase_ = new QPushButton(tr("Erase"), this);
  erase_->setObjectName(QStringLiteral("erase"));
  markDestructive(erase_);
  // Keeps Return in the approver, reason or confirmation field from pressing Erase; erasing takes
  // a deliberate press of the button.
  erase_->setAutoDefault(false);
  buttons->addWidget(close);
  buttons->addWidget(erase_);
  column->addLayout(buttons);

  connect(participant, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.participant = text;
    updateButtons();
  });
  connect(participant, &QLineEdit::returnPressed, this, &ErasureRequestSheet::runReview);
  connect(review_, &QPushButton::clicked, this, &ErasureRequestSheet::runReview);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(erase_, &QPushButton::clicked, this, &ErasureRequestSheet::erase);
  // Asked for from an address elsewhere: its review is on the way and is shown as it comes,
  // "Nothing found" too; the search field stays free for another person.
  if (!model_.takeErasureParticipant().isEmpty()) {
    // The flag has to be set by the arriving review because runReview, which normally sets it, was
    // not called for this one. The connection fires once and is then gone.
    connect(&model_, &ComplianceModel::erasureReviewChanged, this, [this] { reviewed_ = true; },
            Qt::SingleShotConnection);
  }
  // Connected after the one-shot above on purpose: Qt calls slots in the order they were
  // connected, so reviewed_ is already true when showReview reads it for the first answer.
  connect(&model_, &ComplianceModel::erasureReviewChanged, this, &ErasureRequestSheet::showReview);
  connect(&model_, &ComplianceModel::reviewingErasureChanged, this, &ErasureRequestSheet::showReview);
  showReview();
}

ErasureRequestSheet::~ErasureRequestSheet() {
  // Disconnecting comes first: if clearing the review emits a change, showReview would otherwise
  // build new widgets in a sheet that is being destroyed. Clearing it keeps one person's result
  // from appearing when the sheet is next opened.
  disconnect(&model_, nullptr, this, nullptr);
  model_.setErasureReview(std::nullopt);
}

// Starts a review for the text in the draft. The confirmation is emptied because a word typed for
// one person must not count for the next, while the approver and the reason are kept. The final
// showReview rebuilds the fields from the draft, so the cleared word disappears from the screen
// too.
void ErasureRequestSheet::runReview() {
  model_.reviewErasure(draft_.participant);
  reviewed_ = true;
  draft_.confirmation.clear();
  showReview();
}

// The model is given no list of messages, just the approval, and works from the review it holds.
// The call must therefore come before the sheet goes away, since the destructor drops that review.
void ErasureRequestSheet::erase() {
  model_.eraseReviewed(draft_.approvedBy, draft_.reason, draft_.confirmation);
  accept();
}

// Throws the old review area away and builds a new one from the model and the draft. It runs on
// both model signals and after runReview, so it may be called several times for one review and
// must not rely on what was shown before.
void ErasureRequestSheet::showReview() {
  delete reviewScroller_;
  // The field went with the deleted scroller, and the early return below creates no new one, so
  // the pointer must not keep its old value.
  confirmation_ = nullptr;
  reviewArea_ = new QWidget();
  reviewArea_->setObjectName(QStringLiteral("reviewArea"));
  auto* area = new QVBoxLayout(reviewArea_);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(14);
  reviewScroller_ = verticalScroller(reviewArea_, this);
  reviewSlot_->addWidget(reviewScroller_);
  const std::optional<ErasureReview>& review = model_.erasureReview();
  // A review that matched nothing is still shown, with its zeros: only a failed or blank one is
  // "Nothing found".
  if (!review) {
    // Three cases have no review to show: one is running, one ended without a result, or none was
    // asked for yet. In the last, reviewed_ is still false and the area stays empty.
    if (model_.reviewingErasure()) {
      QLabel* reviewing = styledLabel(tr("Reviewing…"), TextStyle::callout, true, reviewArea_);
      reviewing->setObjectName(QStringLiteral("reviewing"));
      reviewing->setAlignment(Qt::AlignCenter);
      reviewing->setFixedHeight(160);
      area->addWidget(reviewing);
    } else if (reviewed_) {
      QWidget* nothing = emptyState("magnifyingglass", tr("Nothing found"),
                                    tr("No message in this archive involves that address."), reviewArea_);
      nothing->setObjectName(QStringLiteral("nothingFound"));
      nothing->setFixedHeight(160);
      area->addWidget(nothing);
    }
    area->addStretch(1);
    updateButtons();
    return;
  }

  auto* summary = new QFrame(reviewArea_);
  summary->setObjectName(QStringLiteral("summary"));
  // A faint filled box with rounded corners rather than a bordered panel: the quaternary
  // tone (text at a tenth) at 0.3.
  summary->setStyleSheet(QStringLiteral("#summary { background: %1; border-radius: 8px; }").arg(textTone(this, 0.1 * 0.3)));
  auto* summaryColumn = new QVBoxLayout(summary);
  summaryColumn->setContentsMargins(10, 10, 10, 10);
  summaryColumn->setSpacing(6);
  auto* figures = new QHBoxLayout();
  figures->setSpacing(18);
  figures->addWidget(figure(count(review->erasableCount), tr("can be erased"), std::nullopt, false, summary));
  figures->addWidget(figure(count(review->heldBackCount), tr("under legal hold"), orange, false, summary));
  figures->addWidget(figure(count(review->alreadyErasedCount), tr("already erased"), std::nullopt, true,
                            summary));
  figures->addStretch(1);
  summaryColumn->addLayout(figures);
  // Left out at zero. A count of 1 takes the singular sentence, 5 the plural one with the number
  // filled in.
  if (review->withinRetentionCount >= 1)
    summaryColumn->addWidget(warning(
        "exclamationmark.triangle.fill",
        countedText("One of these is still inside its statutory retention period. Erasing it overrides a legal "
                    "obligation to keep it — a decision that belongs to whoever signs it off, not to this dialog.",
                    VB_TRANSLATE_N("Vellumbox",
                                   "%1 of these are still inside their statutory retention period. Erasing them "
                                   "overrides a legal obligation to keep them — a decision that belongs to whoever "
                                   "signs it off, not to this dialog."),
                    review->withinRetentionCount),
        orange, summary));
  // One of two warnings at most: if the archive as a whole cannot shred content, that says more
  // than a count of unencrypted messages, so the count is mentioned only when shredding is
  // available.
  if (!model_.window().archiveShredsContent()) {
    QWidget* refused = warning("lock.slash", tr("This archive stores messages unencrypted, so there is no key to destroy and erasure "
                                 "will be refused. Enable GDPR erasure in the retention policy first: messages stored "
                                 "from then on can be erased, those stored before stay as they are."),
                              Qt::red, summary);
    refused->setObjectName(QStringLiteral("unencryptedWarning"));
    summaryColumn->addWidget(refused);
  } else if (review->unencryptedCount >= 1) {
    QWidget* kept = warning("lock.slash", qtext(unencryptedNotErasable(review->unencryptedCount)), orange, summary);
    kept->setObjectName(QStringLiteral("unencryptedKept"));
    summaryColumn->addWidget(kept);
  }
  area->addWidget(summary);

  if (review->erasableCount >= 1) {
    QLabel* erasableHeader = styledLabel(tr("To be erased"), TextStyle::caption, true, reviewArea_);
    erasableHeader->setFont(styledFont(erasableHeader->font(), TextStyle::caption, QFont::DemiBold));
    area->addWidget(erasableHeader);
    // Leaves room for the held-back list below: with messages under hold this list is 140 high and
    // the other 90, otherwise it gets 220 to itself.
    QListWidget* list = rowList(review->heldBackCount > 0 ? 140 : 220, reviewArea_);
    list->setObjectName(QStringLiteral("erasable"));
    const PersonDisplay display = currentPersonDisplay(model_.window().preferences());
    // Taken once, so that all rows are dated and compared against the same moment.
    const Date now = Date::now();
    // Bounded by the rows really present as well as by the limit: 1000 rows show 400, 12 show 12.
    const std::size_t shown = std::min<std::size_t>(review->erasable.size(), erasableRowsShown);
    for (std::size_t index = 0; index < shown; ++index) {
      const MessageRow& row = review->erasable[index];
      auto* widget = new QWidget(list);
      auto* line = new QHBoxLayout(widget);
      line->setContentsMargins(4, 2, 4, 2);
      auto* texts = new QVBoxLayout();
      texts->setSpacing(1);
      texts->addWidget(styledLabel(subjectOf(row), TextStyle::callout, false, widget));
      // Both values go into one arg() call, which fills the places in a single pass. With chained
      // calls, a sender name containing "%2" would be taken for a place to fill.
      texts->addWidget(styledLabel(tr("%1 · %2").arg(qtext(format(display, row.fromName, row.fromAddress)),
                                                     qtext(Format::shortDate(row.sentAt, now))),
                                   TextStyle::caption2, true, widget));
      line->addLayout(texts, 1);
      // Marks rows whose period is still running. A row with no expiry date, or one that expires
      // exactly now or earlier, gets no mark.
      if (row.expiresAt && row.expiresAt->secondsSince1970 > now.secondsSince1970) {
        QLabel* keep = styledLabel(tr("keep until %1").arg(qtext(Format::dateOnly(row.expiresAt))),
                                   TextStyle::caption2, false, widget);
        colour(keep, orange);
        line->addWidget(keep);
      }
      auto* item = new QListWidgetItem(list);
      // The list takes a row's height from its item, not from the widget laid over it, so the
      // widget's size has to be handed on once its labels are in place.
      item->setSizeHint(widget->sizeHint());
      list->setItemWidget(item, widget);
    }
    area->addWidget(list);
  }
  if (review->heldBackCount >= 1) {
    QLabel* header = styledLabel(tr("Refused — under a legal hold"), TextStyle::caption, false, reviewArea_);
    header->setFont(styledFont(header->font(), TextStyle::caption, QFont::DemiBold));
    colour(header, orange);
    area->addWidget(header);
    QListWidget* list = rowList(90, reviewArea_);
    list->setObjectName(QStringLiteral("heldBack"));
    const std::size_t shown = std::min<std::size_t>(review->heldBack.size(), heldRowsShown);
    for (std::size_t index = 0; index < shown; ++index) list->addItem(subjectOf(review->heldBack[index]));
    area->addWidget(list);
    if (review->holdsAwaitSearchIndex) {
      QLabel* why = styledLabel(qtext(searchindextext::heldForWords()), TextStyle::caption2, false, reviewArea_);
      why->setObjectName(QStringLiteral("heldForWords"));
      why->setWordWrap(true);
      area->addWidget(why);
    }
  }

  auto* divider = new QFrame(reviewArea_);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  area->addWidget(divider);
  auto* approval = new QHBoxLayout();
  approval->setSpacing(8);
  // These fields start from the draft because they are recreated on each rebuild; a model signal
  // arriving while someone types would otherwise lose the text.
  auto* approvedBy = new QLineEdit(draft_.approvedBy, reviewArea_);
  approvedBy->setObjectName(QStringLiteral("approvedBy"));
  confirmation_ = new QLineEdit(draft_.confirmation, reviewArea_);
  confirmation_->setObjectName(QStringLiteral("confirmation"));
  confirmation_->setPlaceholderText(confirmationWord());
  confirmation_->setFixedWidth(150);
  const QString typeWord = tr("Type %1").arg(confirmationWord());
  approval->addWidget(new QLabel(tr("Approved by"), reviewArea_));
  approval->addWidget(approvedBy, 1);
  approval->addWidget(new QLabel(typeWord, reviewArea_));
  approval->addWidget(confirmation_);
  area->addLayout(approval);
  auto* reasonRow = new QHBoxLayout();
  reasonRow->setSpacing(8);
  auto* reason = new QLineEdit(draft_.reason, reviewArea_);
  reason->setObjectName(QStringLiteral("reason"));
  reasonRow->addWidget(new QLabel(tr("Reason"), reviewArea_));
  reasonRow->addWidget(reason, 1);
  area->addLayout(reasonRow);
  area->addWidget(styledLabel(tr("The approver, the reason and every message erased are written to the audit chain. "
                                 "Content keys are destroyed; the pack files and the chain itself are untouched."),
                              TextStyle::caption2, true, reviewArea_, true));
  area->addStretch(1);
  // Connected after the fields have their first text, so filling them from the draft does not
  // write back. The connections end with the fields at the next rebuild.
  connect(approvedBy, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.approvedBy = text;
    updateButtons();
  });
  connect(confirmation_, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.confirmation = text;
    updateButtons();
  });
  connect(reason, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.reason = text;
    updateButtons();
  });
  updateButtons();
}

// Asks the draft afresh each time instead of tracking changes. Erase depends on the model's review
// as well as the typed text, so both the text handlers and showReview have to end here.
void ErasureRequestSheet::updateButtons() {
  review_->setEnabled(!draft_.reviewDisabled());
  erase_->setEnabled(draft_.canErase(model_.erasureReview()));
}

}  // namespace vb
