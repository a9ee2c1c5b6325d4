/*
 * Fills a tabbed panel with what is known of one attachment and can open that panel in a sheet of
 * its own. `showAttachment` stores the inputs, `load` starts the slower reads, and `rebuild` then
 * makes widgets from the stored fields. Each answer that arrives is stored in a field and followed
 * by another `rebuild`, so widgets are replaced and not updated in place. Answers carry the value
 * of `generation_` at their start and are dropped once it has moved on. The sheet shows the panel
 * first without a file, and again when the decoded copy has been written.
 */
#include "VellumboxApp/Views/Reading/AttachmentInspector.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/PrivateFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// How `Sections::row` shows a value. `mono` with `wrap` picks the `WrappingValue` widget; the
// other combinations use a label, whose height `wrap` frees from its two-line limit.
struct RowOptions {
  bool mono = false;
  bool wrap = false;
  // Becomes the tooltip of the whole row, label included; empty sets none.
  QString help;
};

// These fill the members in the order mono, wrap, help, as do the braces written out at some calls
// below. Reordering the struct would silently swap the two flags there.
const RowOptions monoValue{true, false, QString()};
const RowOptions wrappedValue{false, true, QString()};
const RowOptions monoWrappedValue{true, true, QString()};

// Works on its own copy of the font, so the family is kept and the caller's font is untouched. The
// weight is set as well: leaving it out gives a normal weight even if the font came in bold.
QFont sized(QFont font, int pointSize, QFont::Weight weight = QFont::Normal) {
  font.setPointSize(pointSize);
  font.setWeight(weight);
  return font;
}

// A long unbroken value (a digest) wraps anywhere and stays selectable as one piece of text.
class WrappingValue : public QTextEdit {
 public:
  WrappingValue(const QString& value, const QFont& font, QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setFont(font);
    setPlainText(value);
    // Digits without a space offer no word boundary, so a break inside the word has to be allowed
    // or the end would be cut off, both scroll bars being turned off.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical policy is fixed because `resizeEvent` works out the height from the text; the
    // layout must not stretch or squeeze it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  }

 protected:
  // Makes the widget as tall as its text at the present width. The base class goes first, so that
  // the viewport already has its new width when the text is laid out again. Setting the height can
  // cause another resize, but the same width gives the same height and it settles.
  void resizeEvent(QResizeEvent* event) override {
    QTextEdit::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
    // The cast drops the fraction and the 2 pixels make up for it: a text 41.6 high gets 41 + 2 =
    // 43, so its last line isn't clipped.
    setFixedHeight(static_cast<int>(document()->size().height()) + 2);
  }
};

// Lays out one page from top to bottom. `section` must come before the first `row` or `add`, since
// both write to the layout it creates; `finish` comes last.
class Sections {
 public:
  // Giving the page to the layout's constructor installs it as the page's layout, and the page
  // then owns it.
  explicit Sections(QWidget* page, int padding) : page_(page), column_(new QVBoxLayout(page)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(16);
  }

  // A titled group; rows go into it until the next section.
  void section(const QString& title) {
    // Made without a parent; `addLayout` below hands this layout to the column, and `rows_` to the
    // group in the same way.
    auto* group = new QVBoxLayout;
    group->setSpacing(6);
    auto* heading = new QLabel(title.toUpper(), page_);
    heading->setFont(sized(heading->font(), 9, QFont::DemiBold));
    heading->setForegroundRole(QPalette::PlaceholderText);
    group->addWidget(heading);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(5);
    group->addLayout(rows_);
    column_->addLayout(group);
  }

  // Adds a small label with its value beneath it to the current section and returns the row's
  // widget. The object names and the `label` property let a row and its value be found from
  // outside by label, whichever kind of widget holds the value.
  QWidget* row(const QString& label, const QString& value, const RowOptions& options = {}) {
    auto* row = new QWidget(page_);
    row->setObjectName(QStringLiteral("infoRow"));
    row->setProperty("label", label);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    auto* name = new QLabel(label, row);
    name->setFont(sized(name->font(), 8));
    name->setForegroundRole(QPalette::PlaceholderText);
    lines->addWidget(name);
    // An empty value still gets its row, with a dash in place of the text.
    const QString shown = value.isEmpty() ? QStringLiteral("\u2014") : value;
    QFont font = options.mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : row->font();
    font.setPointSize(9);
    if (options.mono && options.wrap) {
      auto* text = new WrappingValue(shown, font, row);
      text->setObjectName(QStringLiteral("value"));
      lines->addWidget(text);
    } else {
      auto* text = new QLabel(row);
      text->setObjectName(QStringLiteral("value"));
      text->setFont(font);
      text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      // Values such as a file name or a subject come from the message. A label left to detect the
      // format itself would render markup in them; as plain text, `<b>` shows as those three
      // characters.
      text->setTextFormat(Qt::PlainText);
      text->setWordWrap(true);
      text->setText(shown);
      // Without wrapping, at most two lines show.
      if (!options.wrap) text->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2 + 2);
      lines->addWidget(text);
    }
    if (!options.help.isEmpty()) row->setToolTip(options.help);
    rows_->addWidget(row);
    return row;
  }

  // A note under the last section, in small type.
  void note(const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, page_);
    label->setObjectName(QStringLiteral("note"));
    label->setWordWrap(true);
    label->setFont(sized(label->font(), 8));
    // A label draws its text in the `WindowText` colour of its palette. The palette is a copy, so
    // it has to be set back to take effect.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Goes into the column and not into `rows_`, so it stands below the whole section. Rows added
    // afterwards would still land above it.
    column_->addWidget(label);
  }

  // Puts a ready-made widget, such as a button, among the rows of the current section.
  void add(QWidget* widget) { rows_->addWidget(widget); }
  // The stretch takes up the height left over, which keeps the sections together at the top of a
  // tall page.
  void finish() { column_->addStretch(1); }

 private:
  QWidget* page_;
  QVBoxLayout* column_;
  // Null until the first `section`, and pointing to the newest section's rows after that.
  QVBoxLayout* rows_ = nullptr;
};

QString bytes(std::int64_t count) { return qtext(FormatterCache::shared().bytes(count)); }

// Gives, for instance, "4032 × 3024 px". The unit comes from the caller, which decides whether it
// is translated.
QString dimensions(const ImageMetadata::PixelSize& size, const QString& unit) {
  return QStringLiteral("%1 \u00D7 %2 %3")
      .arg(static_cast<qint64>(size.width))
      .arg(static_cast<qint64>(size.height))
      .arg(unit);
}

// Returns the untranslated title; the macro only marks it for the translators. `rebuild`
// translates it for the tab bar but makes the page's object name from the raw text, so that name
// is the same in every language.
const char* tabTitle(AttachmentInfoPanel::Tab tab) {
  switch (tab) {
    case AttachmentInfoPanel::Tab::file: return QT_TRANSLATE_NOOP("Vellumbox", "File");
    case AttachmentInfoPanel::Tab::image: return QT_TRANSLATE_NOOP("Vellumbox", "Image");
    case AttachmentInfoPanel::Tab::message: return QT_TRANSLATE_NOOP("Vellumbox", "Message");
  }
  return "";
}

}  // namespace

AttachmentInfoPanel::AttachmentInfoPanel(ReadingModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("AttachmentInfoPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* pickerRow = new QHBoxLayout;
  pickerRow->setContentsMargins(12, 10, 12, 6);
  picker_ = new QTabBar(this);
  picker_->setObjectName(QStringLiteral("tabs"));
  picker_->setDocumentMode(true);
  picker_->setExpanding(true);
  pickerRow->addWidget(picker_);
  column->addLayout(pickerRow);
  pages_ = new QStackedWidget(this);
  column->addWidget(pages_, 1);
  // An index in the bar is a position in `tabs()`, because `rebuild` adds the tabs in that order.
  // The bounds check also covers the -1 that a bar without tabs reports.
  connect(picker_, &QTabBar::currentChanged, this, [this](int index) {
    const std::vector<Tab> offered = tabs();
    if (index >= 0 && static_cast<std::size_t>(index) < offered.size()) setTab(offered[static_cast<std::size_t>(index)]);
  });
  // Gives the panel its tabs and a first page before any attachment has been shown.
  rebuild();
}

// The order matters, as positions here are the tab bar's indexes: Message is at 1 without picture
// metadata and at 2 with it.
std::vector<AttachmentInfoPanel::Tab> AttachmentInfoPanel::tabs() const {
  if (image_.isEmpty()) return {Tab::file, Tab::message};
  return {Tab::file, Tab::image, Tab::message};
}

// Asking for a tab that isn't offered ends on File: with an empty `image_`, `Tab::image` is stored
// here and then replaced in `rebuild`. Asking for the current tab does nothing, which spares its
// widgets.
void AttachmentInfoPanel::setTab(Tab tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  rebuild();
}

void AttachmentInfoPanel::showAttachment(const AttachmentRow& attachment, const QString& file, const MessageRow& message,
                                         const QString& messageSubject, const QString& sender) {
  // Has to be compared before the fields below are overwritten, or it would always be true. For
  // the same file the earlier results stay and only the page is made again, with the new subject
  // and sender.
  const bool sameFile = file == file_ && attachment.id == attachment_.id;
  attachment_ = attachment;
  message_ = message;
  messageSubject_ = messageSubject;
  sender_ = sender;
  file_ = file;
  if (!sameFile) load();
  rebuild();
}

void AttachmentInfoPanel::load() {
  // If one attachment is read as generation 1 and the next as generation 2, a late answer holding
  // 1 no longer matches and is ignored. Both answers below make this test before they touch a
  // field.
  const unsigned long long generation = ++generation_;
  // Nothing of the previous file stays on show while this one is read.
  facts_ = {};
  image_ = {};
  alsoIn_ = {};
  // Needs no decoded copy, so it is asked even when `file_` is empty. This answer and the one
  // about the facts may come in either order; each fills its own fields and rebuilds.
  model_.messagesSharingAttachment(attachment_, message_.id, 50, this,
                                             [this, generation](std::vector<Catalog::SharedAttachment> alsoIn) {
                                               if (generation != generation_) return;
                                               alsoIn_ = std::move(alsoIn);
                                               rebuild();
                                             });
  // Without a copy there is nothing to read: the facts stay empty and the File tab shows what the
  // attachment's own row holds.
  if (file_.isEmpty()) return;
  model_.readAttachmentFacts(file_, attachment_.mimeType, this,
                             [this, generation](const FileFacts& facts, const ImageMetadata& image) {
                               if (generation != generation_) return;
                               facts_ = facts;
                               image_ = image;
                               if (tab_ == Tab::image && image_.isEmpty()) tab_ = Tab::file;
                               rebuild();
                             });
}

void AttachmentInfoPanel::rebuild() {
  const std::vector<Tab> offered = tabs();
  // Done before the bar is filled. File is in both lists that `tabs()` can return, so the search
  // for the current index further down finds its tab.
  if (std::find(offered.begin(), offered.end(), tab_) == offered.end()) tab_ = Tab::file;
  {
    // The first tab added to an empty bar becomes current and would signal index 0. Unblocked,
    // that would call `setTab` with File, lose the user's choice and enter `rebuild` again from
    // within itself.
    const QSignalBlocker quiet(picker_);
    while (picker_->count() > 0) picker_->removeTab(0);
    for (Tab tab : offered) picker_->addTab(tr(tabTitle(tab)));
    picker_->setCurrentIndex(static_cast<int>(std::find(offered.begin(), offered.end(), tab_) - offered.begin()));
  }
  while (pages_->count() > 0) {
    // Removing a page from the stack doesn't delete it. The deletion is put off because a rebuild
    // may have begun in a signal from a widget on that very page, which must survive until its
    // handler returns.
    QWidget* old = pages_->widget(0);
    pages_->removeWidget(old);
    old->deleteLater();
  }
  // Only the selected tab's page is made; the others are built when they are chosen.
  QWidget* content = tab_ == Tab::file ? fileTab() : tab_ == Tab::image ? imageTab() : messageTab();
  QScrollArea* page = verticalScroller(content, pages_);
  page->setObjectName(QString::fromLatin1(tabTitle(tab_)).toLower() + QStringLiteral("Tab"));
  pages_->addWidget(page);
}

QWidget* AttachmentInfoPanel::fileTab() {
  auto* page = new QWidget;
  Sections sections(page, 16);
  sections.section(tr("File"));
  sections.row(tr("Name"), qtext(attachment_.displayName()),
               {false, false, tr("The file name as it appeared in the message. Chosen by the sender; not necessarily accurate.")});
  // The declared MIME type stands in until the facts have been read, and stays if they bring no
  // description.
  sections.row(tr("Kind"), facts_.typeDescription ? qtext(*facts_.typeDescription) : qtext(attachment_.mimeType),
               {false, false, tr("What this file is, as the desktop's shared MIME database reads it.")});
  sections.row(tr("MIME type"), qtext(attachment_.mimeType), monoValue);
  if (facts_.uniformType)
    sections.row(tr("Type identifier"), qtext(*facts_.uniformType),
                 {true, false,
                  tr("The desktop's own name for this kind of file, from the shared MIME database. Aliases the "
                     "sender may have used are resolved to it.")});
  sections.row(tr("Size"), bytes(attachment_.sizeDecoded));
  // Shown only when it tells something more. Base64, for example, writes every 3 bytes as 4
  // characters, so 3000 bytes take at least 4000 in the message.
  if (attachment_.sizeEncoded != attachment_.sizeDecoded)
    sections.row(tr("Encoded in message"), bytes(attachment_.sizeEncoded));
  sections.row(tr("Placement"), attachment_.isInline ? tr("Inline") : tr("Attachment"));

  // The heading appears only if at least one row will follow. A new fact shown in this section has
  // to be added to this condition too.
  if (facts_.pixelSize || facts_.pageCount || facts_.textLineCount) {
    sections.section(tr("Content"));
    if (facts_.pixelSize) sections.row(tr("Dimensions"), dimensions(*facts_.pixelSize, QStringLiteral("px")));
    if (facts_.pageCount) sections.row(tr("Pages"), QString::number(*facts_.pageCount));
    if (facts_.textLineCount) {
      const QString lines = qtext(FormatterCache::shared().count(*facts_.textLineCount));
      // Only a text's first 2 MB are counted: a longer one says so.
      sections.row(tr("Lines"), facts_.textLineCountIsOfTheStart ? tr("%1 in the first 2 MB").arg(lines) : lines);
    }
  }

  sections.section(tr("Integrity"));
  // Either digest may be missing and then has no row; the row on deduplication is always there, so
  // the section is never empty.
  if (attachment_.contentHash) sections.row(tr("SHA-256 (content)"), qtext(*attachment_.contentHash), monoWrappedValue);
  if (attachment_.blobHash) sections.row(tr("SHA-256 (as transmitted)"), qtext(*attachment_.blobHash), monoWrappedValue);
  sections.row(tr("Deduplicated"), attachment_.blobID ? tr("Yes — stored once, shared by every message that carries it")
                                                      : tr("No — kept inside the message record"));
  sections.finish();
  return page;
}

// Each section depends on its own values being present, so a picture that carries only a location
// gets that section alone. `rebuild` comes here only when `image_` has something to show.
QWidget* AttachmentInfoPanel::imageTab() {
  auto* page = new QWidget;
  Sections sections(page, 12);
  const ImageMetadata& image = image_;
  // Resolution, colour model, depth, transparency and orientation are shown along with the pixel
  // size, and not without it.
  if (image.pixelSize) {
    sections.section(tr("Picture"));
    sections.row(tr("Dimensions"), dimensions(*image.pixelSize, tr("pixels")));
    if (image.dpi) sections.row(tr("Resolution"), tr("%1 dpi").arg(*image.dpi));
    if (image.colourModel) sections.row(tr("Colour model"), qtext(*image.colourModel));
    if (image.depth) sections.row(tr("Depth"), tr("%1 bits per channel").arg(*image.depth));
    if (image.hasAlpha) sections.row(tr("Transparency"), *image.hasAlpha ? tr("Yes") : tr("No"));
    if (image.orientation) sections.row(tr("Orientation"), qtext(translated(*image.orientation)));
  }
  if (!image.camera.empty() || !image.capture.empty()) {
    sections.section(tr("Taken with"));
    // Goes through pointers to the two lists, so neither is copied; the camera's fields come
    // before those of the capture.
    for (const auto* fields : {&image.camera, &image.capture})
      for (const ImageMetadata::Field& field : *fields) sections.row(qtext(translated(field.label)), qtext(field.value));
    sections.note(tr("The capture time comes from the picture, not from the message. A photograph taken long before "
                     "— or after — the mail it arrived in is worth noticing."),
                  palette().color(QPalette::Disabled, QPalette::WindowText));
  }
  if (image.locationText) {
    sections.section(tr("Where"));
    sections.row(tr("Coordinates"), qtext(*image.locationText), monoValue);
    auto* map = new QPushButton(tr("Show on a Map"), page);
    map->setObjectName(QStringLiteral("showOnMap"));
    map->setFlat(true);
    map->setCursor(Qt::PointingHandCursor);
    map->setFont(sized(map->font(), 9));
    map->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 0; }"));
    // Worked out now and captured by value, so the button doesn't depend on `image_`, which a
    // later `load` clears. Text that is no pair of coordinates gives an invalid address, and the
    // click then does nothing.
    const QUrl address = mapAddress(qtext(*image.locationText));
    connect(map, &QPushButton::clicked, this, [address] {
      if (address.isValid()) QDesktopServices::openUrl(address);
    });
    sections.add(map);
    sections.note(tr("Coordinates left in the picture by the camera. This is personal data: it belongs in the answer "
                     "to a subject-access request, and opening a map for it contacts OpenStreetMap."),
                  QColor(230, 120, 0));
  }
  // Lists the same five values as the rows below; one added there but not here would stay hidden
  // when it is the only one present.
  if (image.software || image.creator || image.copyright || image.description || !image.keywords.empty()) {
    sections.section(tr("Described as"));
    if (image.creator) sections.row(tr("Author"), qtext(*image.creator));
    if (image.software) sections.row(tr("Software"), qtext(*image.software));
    if (image.copyright) sections.row(tr("Copyright"), qtext(*image.copyright), wrappedValue);
    if (image.description) sections.row(tr("Caption"), qtext(*image.description), wrappedValue);
    if (!image.keywords.empty()) {
      QStringList keywords;
      for (const std::string& keyword : image.keywords) keywords << qtext(keyword);
      sections.row(tr("Keywords"), keywords.join(QStringLiteral(", ")), wrappedValue);
    }
  }
  sections.finish();
  return page;
}

QWidget* AttachmentInfoPanel::messageTab() {
  auto* page = new QWidget;
  Sections sections(page, 12);
  sections.section(tr("Message"));
  sections.row(tr("Subject"), messageSubject_, wrappedValue);
  sections.row(tr("From"), sender_, wrappedValue);
  sections.row(tr("Date"), qtext(Format::fullDate(message_.sentAt)));
  sections.row(tr("MIME section"), qtext(attachment_.section),
               {true, false, tr("Where this part sits inside the message, numbered as RFC 3501 does.")});
  sections.row(tr("Message SHA-256"), qtext(message_.sha256), monoWrappedValue);
  sections.row(tr("Archived"), qtext(Format::fullDate(message_.ingestedAt)));
  sections.row(tr("Keep until"), qtext(Format::retentionDate(message_.expiresAt)));

  // Empty until the catalog has answered, and also when no other message carries the file; the
  // section is left out in both cases.
  if (!alsoIn_.empty()) {
    sections.section(alsoIn_.size() == 1 ? tr("Also in one other message")
                                         : tr("Also in %1 other messages").arg(alsoIn_.size()));
    const PersonDisplay display = currentPersonDisplay(model_.window().preferences());
    for (const Catalog::SharedAttachment& carrier : alsoIn_) {
      auto* button = new QPushButton(page);
      button->setObjectName(QStringLiteral("otherCarrier"));
      button->setFlat(true);
      button->setToolTip(tr("Show this message"));
      button->setCursor(Qt::PointingHandCursor);
      // The two lines are labels laid out inside the button. They don't take mouse presses
      // themselves, so a click on the text reaches the button.
      auto* lines = new QVBoxLayout(button);
      lines->setContentsMargins(0, 2, 0, 2);
      lines->setSpacing(1);
      auto* subject = new QLabel(carrier.message.subject.empty() ? tr("(no subject)") : qtext(carrier.message.subject), button);
      subject->setFont(sized(subject->font(), 9));
      auto* from = new QLabel(button);
      from->setFont(sized(from->font(), 8));
      from->setForegroundRole(QPalette::PlaceholderText);
      const QString person = qtext(format(display, carrier.message.fromName, carrier.message.fromAddress));
      // Cut in the middle at 240 pixels, which keeps the start of the name and the end of the
      // address. The font is set beforehand because the width is measured with it.
      from->setText(from->fontMetrics().elidedText(person, Qt::ElideMiddle, 240));
      lines->addWidget(subject);
      lines->addWidget(from);
      // A push button takes its size from its own text, which is empty here, and not from a layout
      // inside it. Without this minimum the two lines would be squashed.
      button->setMinimumHeight(lines->sizeHint().height());
      // Copied out because `alsoIn_` can be replaced while the button still exists.
      const std::int64_t id = carrier.message.id;
      connect(button, &QPushButton::clicked, this, [this, id] { model_.window().setSelectedMessageIDs({id}); });
      sections.add(button);
    }
    sections.note(tr("The same file, byte for byte. It is stored once and shared, so the copies cost no extra space."),
                  palette().color(QPalette::Disabled, QPalette::WindowText));
  }
  sections.finish();
  return page;
}

// "-33.86880, -70.64830" loses its space, splits into two numbers within ±90 and ±180, and gives
// the query `mlat=-33.86880&mlon=-70.64830` with the fragment `map=15/-33.86880/-70.64830`. A text
// with one comma too many or too few, or with a part that isn't a number, gives an invalid
// address.
QUrl AttachmentInfoPanel::mapAddress(const QString& locationText) {
  // `remove` changes the string it is called on, hence the copy.
  const QStringList parts = QString(locationText).remove(QLatin1Char(' ')).split(QLatin1Char(','));
  bool latitudeRead = false, longitudeRead = false;
  if (parts.size() != 2) return {};
  const double latitude = parts[0].toDouble(&latitudeRead);
  const double longitude = parts[1].toDouble(&longitudeRead);
  if (!latitudeRead || !longitudeRead || std::abs(latitude) > 90 || std::abs(longitude) > 180) return {};
  QUrl address(QStringLiteral("https://www.openstreetmap.org/"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("mlat"), parts[0]);
  query.addQueryItem(QStringLiteral("mlon"), parts[1]);
  address.setQuery(query);
  address.setFragment(QStringLiteral("map=15/%1/%2").arg(parts[0], parts[1]));
  return address;
}

// Falls back to the catalog's row both when the message hasn't been parsed and when its From
// header yields no address.
QString AttachmentInfoPanel::senderOf(const MessageDetail& detail) {
  if (detail.parsed) {
    const std::vector<MailAddress> from = detail.parsed->from();
    if (!from.empty()) return qtext(from.front().formatted());
  }
  return qtext(detail.row.displayFrom());
}

void showAttachmentInformation(QWidget* window, ReadingModel& model, std::shared_ptr<const MessageDetail> detail,
                               std::size_t position) {
  // Nothing opens without a message, for a position past its last attachment, or when the window
  // has no archive.
  if (!detail || position >= detail->attachments.size() || !model.window().hasArchive()) return;
  const AttachmentRow attachment = detail->attachments[position];
  auto* sheet = new QDialog(window);
  sheet->setObjectName(QStringLiteral("AttachmentInspector"));
  sheet->setWindowTitle(AttachmentInfoPanel::tr("Information: %1").arg(qtext(attachment.displayName())));
  sheet->setWindowModality(Qt::WindowModal);
  // Closing deletes the sheet and not just hides it; the removal of the decoded copy hangs on that
  // deletion.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->resize(380, 600);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(0, 0, 0, 12);
  auto* panel = new AttachmentInfoPanel(model, sheet);
  column->addWidget(panel, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
  // Only the wording changes. The button keeps its closing role, so it still emits `rejected`,
  // which is connected below.
  buttons->button(QDialogButtonBox::Close)->setText(AttachmentInfoPanel::tr("Done"));
  buttons->setContentsMargins(12, 0, 12, 0);
  column->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);

  // The copy lives in a folder of the sheet's own and goes with it.
  auto* folder = new PrivateFolder(QStringLiteral("Vellumbox-Inspect"));
  // The folder has no parent to delete it, so this connection is what frees it, once, at the end
  // of the sheet's life.
  QObject::connect(sheet, &QObject::destroyed, [folder] { delete folder; });
  const QString subject = qtext(detail->subject());
  const QString sender = AttachmentInfoPanel::senderOf(*detail);
  const MessageRow message = detail->row;
  // Shows at once what the catalog knows, with an empty path, while the copy is still to be
  // written.
  panel->showAttachment(attachment, QString(), message, subject, sender);
  // If the message is erased while the sheet is open, the sheet closes, and its copy of the
  // attachment goes too.
  model.onErased(message.id, sheet, [sheet] { sheet->reject(); });
  // If the folder can't be made, the sheet still opens with the catalog's details, but without
  // facts from the file and without an Image tab.
  if (folder->make()) {
    const QString path = folder->freePath(attachmentFileName(attachment.displayName(), "", 0));
    // The answer can come after this function has returned, so everything it needs is captured by
    // value. The attachment is the same as in the first call but the path is no longer empty, so
    // `showAttachment` sees another file and reads its facts. On an error the first view stays.
    model.writeAttachmentCopy(attachment, path, panel, [panel, attachment, path, message, subject, sender](const QString& error) {
      if (error.isEmpty()) panel->showAttachment(attachment, path, message, subject, sender);
    });
  }
  // `open` returns at once and doesn't wait for the sheet to close, which is why nothing the sheet
  // uses may live on this function's stack.
  sheet->open();
}

}  // namespace vb
