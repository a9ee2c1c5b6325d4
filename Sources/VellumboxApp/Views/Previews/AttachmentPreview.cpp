/*
 * Shows attachments one at a time in a window-modal sheet and hands copies of them to the
 * desktop's programs. The sheet prepares a session in the background; the callback, the step
 * buttons, the shortcuts and the Info switch change the sheet's state and then redraw it through
 * refresh(). Opening takes another path: the bytes are read, written as a copy into a private
 * folder that belongs to the archive window, and passed to one replaceable opener, after a
 * question if the copy could run as a program. Copies are registered with MessageFiles under the
 * message they came from.
 */
#include "VellumboxApp/Views/Previews/AttachmentPreview.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QThreadPool>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <set>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/PreviewSession.h"
#include "VellumboxApp/Model/PrivateFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/ViewReads.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Reading/AttachmentInspector.h"
#include "VellumboxApp/Views/Previews/PreviewDocuments.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

// Lends tr() with the application's translation context to the free functions below, which have no
// class of their own to take it from.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

// The metadata panel beside the preview, about the message the reading pane shows (whose
// attachments the sheet was opened on).
QWidget* infoPanel(ReadingModel& model, const AttachmentRow& attachment, const QString& path, QWidget* parent) {
  auto* panel = new AttachmentInfoPanel(model, parent);
  // With no message detail at hand the panel still shows the file's own facts, with a default row
  // and an empty subject and sender.
  if (const std::shared_ptr<const MessageDetail>& detail = model.detail())
    panel->showAttachment(attachment, path, detail->row, qtext(detail->subject()), AttachmentInfoPanel::senderOf(*detail));
  else
    panel->showAttachment(attachment, path, MessageRow{}, QString(), QString());
  return panel;
}

// One opener for the whole process, created on first use; the reference returned lets
// setDefaultApplicationOpener() replace it.
DefaultApplicationOpener& opener() {
  static DefaultApplicationOpener open = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
  return open;
}

// The private folder of the files a window handed to other programs: they must outlive any
// sheet (the program may read them late), so they go when the archive window goes, or as
// soon as the message they were made from is erased (MessageFiles).
class OpenedFiles final : public QObject {
 public:
  explicit OpenedFiles(QWidget* window) : QObject(window) { setObjectName(QStringLiteral("openedFiles")); }
  // The body runs before the members are destroyed, so the folder's path can still be read here.
  ~OpenedFiles() override { MessageFiles::shared().forget(folder.path()); }
  // The files opened from `widget`, a sheet over an archive window or a widget in one, go
  // into that window's folder.
  static OpenedFiles& of(QWidget* widget) {
    // Climbs from a sheet, or a sheet over a sheet, to the window beneath. Stopping at the sheet
    // would tie the copies to it, and they would go when it closes while another program may still
    // be reading them. A dialog without a parent counts as the top itself.
    QWidget* top = widget->window();
    while (qobject_cast<QDialog*>(top) && top->parentWidget()) top = top->parentWidget()->window();
    // No moc for this class: found by its name, then checked for its type.
    if (auto* existing = dynamic_cast<OpenedFiles*>(top->findChild<QObject*>(QStringLiteral("openedFiles"), Qt::FindDirectChildrenOnly)))
      return *existing;
    // The window becomes the parent and so the owner; the reference is valid as long as that
    // window lives.
    return *new OpenedFiles(top);
  }
  PrivateFolder folder{QStringLiteral("Vellumbox-Open")};
};

// Opens the written copy, asking first when it could run as a program.
void handOver(QWidget* window, const QString& copy) {
  if (!mayRunAsProgram(copy)) {
    handToDesktop(QUrl::fromLocalFile(copy));
    return;
  }
  auto* question = new QMessageBox(QMessageBox::Warning, Texts::tr("Open a file that can run as a program?"),
                                   Texts::tr("“%1” may run as a program on this computer when it is opened. Open it only "
                                             "if you trust where it came from.")
                                       .arg(QFileInfo(copy).fileName()),
                                   QMessageBox::Cancel, window);
  question->setObjectName(QStringLiteral("programFileQuestion"));
  // The name is the attachment's: never read as rich text.
  question->setTextFormat(Qt::PlainText);
  // Qt's own word for it is English where the system carries no Qt translations.
  question->button(QMessageBox::Cancel)->setText(Texts::tr("Cancel"));
  QPushButton* open = question->addButton(Texts::tr("Open"), QMessageBox::AcceptRole);
  // Return answers Cancel, so opening a program takes a deliberate choice.
  question->setDefaultButton(QMessageBox::Cancel);
  question->setWindowModality(Qt::WindowModal);
  question->setAttribute(Qt::WA_DeleteOnClose);
  // The path is captured by value because this function has long returned when the answer comes.
  // Closing the box by Cancel or Escape leaves the clicked button different from Open, and the
  // copy stays unopened.
  QObject::connect(question, &QMessageBox::finished, window, [question, open, copy](int) {
    if (question->clickedButton() == open) handToDesktop(QUrl::fromLocalFile(copy));
  });
  question->open();
}

// The copy written, or empty when it could not be (the person was told).
QString openCopy(QWidget* window, const std::string& name, std::string_view bytes) {
  const QString copy = OpenedFiles::of(window).folder.writeFile(name, bytes);
  if (copy.isEmpty()) {
    QMessageBox::warning(window, Texts::tr("Could not open the file"),
                         Texts::tr("The private copy for the other program could not be written."));
    return copy;
  }
  handOver(window, copy);
  return copy;
}

// The attachment's name, which can be dragged out as its written copy.
class DragTitle final : public QLabel {
 public:
  using QLabel::QLabel;
  // The written file behind the name; while it is empty no drag starts. refresh() sets it together
  // with the text.
  QString file;

 protected:
  void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton) || file.isEmpty()) return;
    // Small movements during a click are not drags. With a start distance of 10, moving 6 across
    // and 3 down gives 9 and is ignored; 6 and 4 give 10 and start the drag.
    if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    drag->setMimeData(data);
    // Only copying is offered, so the target cannot move the file away from under the preview.
    drag->exec(Qt::CopyAction);
  }

 private:
  QPoint pressedAt_;
};

// The sheet deletes itself when closed. Its changing widgets are set in refresh() alone, from
// session_, preparing_ and showInfo_; a handler that changes one of these has to call refresh()
// afterwards.
class AttachmentPreviewSheet final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  AttachmentPreviewSheet(QWidget* window, ReadingModel& model) : QDialog(window), model_(model) {
    setObjectName(QStringLiteral("AttachmentPreviewSheet"));
    setWindowTitle(tr("Attachment Preview"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(1120, 720);
    showInfo_ = readBool(model_.window().preferences(), prefkey::previewShowsInfo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->setSpacing(10);
    previous_ = symbolButton("chevron.left", QStringLiteral("previousAttachment"));
    next_ = symbolButton("chevron.right", QStringLiteral("nextAttachment"));
    header->addWidget(previous_);
    header->addWidget(next_);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(1);
    title_ = new DragTitle(this);
    title_->setObjectName(QStringLiteral("attachmentName"));
    // The name comes from the message, so markup in it is shown as characters and not interpreted.
    title_->setTextFormat(Qt::PlainText);
    title_->setToolTip(tr("Drag out to save"));
    title_->setFont(styledFont(title_->font(), TextStyle::callout, QFont::Medium));
    titleBlock->addWidget(title_);
    position_ = caption(QStringLiteral("attachmentPosition"));
    titleBlock->addWidget(position_);
    header->addLayout(titleBlock);
    header->addStretch();
    size_ = caption(QStringLiteral("attachmentSize"));
    size_->setFont(withMonospacedDigits(size_->font()));
    header->addWidget(size_);
    save_ = new QPushButton(tr("Save…"), this);
    save_->setObjectName(QStringLiteral("saveAttachment"));
    save_->setIcon(sidebarSymbol("arrow.down.circle", style()));
    header->addWidget(save_);
    auto* open = new QPushButton(tr("Open"), this);
    open->setObjectName(QStringLiteral("openAttachment"));
    open->setIcon(sidebarSymbol("arrow.up.forward.app", style()));
    open->setToolTip(tr("Open a temporary copy in the default application"));
    header->addWidget(open);
    info_ = new QToolButton(this);
    info_->setObjectName(QStringLiteral("infoToggle"));
    info_->setText(tr("Info"));
    info_->setIcon(sidebarSymbol("info.circle", style()));
    info_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    info_->setCheckable(true);
    // Set before the toggled signal is connected further down. The other way round, restoring the
    // preference would write it back and call refresh() before the widgets it uses exist.
    info_->setChecked(showInfo_);
    info_->setToolTip(tr("Show the file's metadata beside the preview"));
    header->addWidget(info_);
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    header->addWidget(done);
    layout->addLayout(header);
    layout->addWidget(rule());

    area_ = new QHBoxLayout;
    area_->setContentsMargins(0, 0, 0, 0);
    area_->setSpacing(0);
    layout->addLayout(area_, 1);
    layout->addWidget(rule());

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(12, 7, 12, 7);
    footer->setSpacing(3);
    facts_ = caption(QStringLiteral("compactFacts"));
    facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    footer->addWidget(facts_);
    auto* notice = new QHBoxLayout;
    notice->setSpacing(6);
    QLabel* privacy = caption(QStringLiteral("privacyNotice"),
                              tr("The preview copy lives in a temporary folder and is deleted when this window closes."));
    QLabel* lock = symbolLabel("lock.shield", privacy->palette().color(privacy->foregroundRole()), 11, this);
    lock->setObjectName(QStringLiteral("privacySymbol"));
    notice->addWidget(lock);
    notice->addWidget(privacy);
    skipped_ = caption(QStringLiteral("skippedNotice"));
    // Orange, not the caption's secondary colour.
    skipped_->setForegroundRole(QPalette::WindowText);
    colourText(skipped_, statuscolour::orange);
    notice->addWidget(skipped_);
    notice->addStretch();
    footer->addLayout(notice);
    layout->addLayout(footer);

    connect(previous_, &QToolButton::clicked, this, [this] { move(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { move(+1); });
    // Left and Up step back; Right, Down and Space step forward. The step is captured under its
    // own name anew because before C++20 a lambda cannot capture a structured binding directly.
    for (const auto& [key, step] : {std::pair{Qt::Key_Left, -1}, {Qt::Key_Up, -1}, {Qt::Key_Right, +1},
                                    {Qt::Key_Down, +1}, {Qt::Key_Space, +1}}) {
      auto* shortcut = new QShortcut(QKeySequence(key), this);
      connect(shortcut, &QShortcut::activated, this, [this, step = step] { move(step); });
    }
    connect(save_, &QPushButton::clicked, this, &AttachmentPreviewSheet::saveCurrent);
    // Passes on a fresh copy rather than the preview's file, which goes with the sheet while the
    // other program may read it late.
    connect(open, &QPushButton::clicked, this, [this] {
      if (const PreviewSession::Item* item = session_ ? session_->current() : nullptr)
        openFileWithDefaultApplication(this, item->path);
    });
    // The choice is stored at once, so the next sheet opens the same way.
    connect(info_, &QToolButton::toggled, this, [this](bool on) {
      showInfo_ = on;
      model_.window().preferences().setValue(prefkey::previewShowsInfo, on);
      refresh();
    });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it touches nearly all the widgets created above.
    refresh();
  }

  ~AttachmentPreviewSheet() override {
    // While prepare() still runs on a worker the session is the worker's: it stops writing
    // copies, and removes the folder when it lets the session go.
    stopPreparing_.cancel();
    if (session_ && !preparing_) session_->cleanUp();
  }

  // The session is shared because the worker may hold it longer than the sheet lives. It reaches
  // session_ only through the callback, and a null result leaves session_ as it was, so refresh()
  // then finds no item.
  void prepare(std::vector<AttachmentRow> attachments, std::size_t first) {
    auto session = std::make_shared<PreviewSession>();
    preparing_ = true;
    preparePreviewSession(model_, std::move(session), std::move(attachments), first, stopPreparing_, this,
                          [this](std::shared_ptr<PreviewSession> prepared) {
                            preparing_ = false;
                            if (prepared) session_ = std::move(prepared);
                            refresh();
                          });
    // Without an archive nothing is read: the sheet says there is nothing to preview.
    if (!model_.window().hasArchive()) preparing_ = false;
    refresh();
  }

  const PreviewSession* session() const { return preparing_ ? nullptr : session_.get(); }

 private:
  QToolButton* symbolButton(std::string_view symbol, const QString& name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(sidebarSymbol(symbol, style()));
    // Keeps clicks and Tab from moving the keyboard focus onto the step buttons.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  }
  QLabel* caption(const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    QFont font = label->font();
    // Relative to the application's font: 10 pt becomes 8.5 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
  }
  QFrame* rule() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
  }

  // Only the sign of the step counts, one item at a time. Where the index does not change, nothing
  // is redrawn.
  void move(int step) {
    if (!session_ || preparing_) return;
    const std::size_t before = session_->index();
    step < 0 ? session_->previous() : session_->next();
    if (session_->index() != before) refresh();
  }

  void saveCurrent() {
    const PreviewSession::Item* item = session_ && !preparing_ ? session_->current() : nullptr;
    if (!item) return;
    // The row is copied because the file dialog runs its own event loop, and the item pointer need
    // not outlast it. Saving then goes through the model with this row, not by copying the
    // preview's file.
    const AttachmentRow attachment = item->attachment;
    const QString target = QFileDialog::getSaveFileName(this, tr("Save…"), QFileInfo(item->path).fileName());
    if (!target.isEmpty()) model_.saveAttachment(attachment, target);
  }

  // While the session is being prepared the count is 0 and the item null, and everything that
  // depends on an item is disabled, emptied or hidden.
  void refresh() {
    const std::size_t count = session_ && !preparing_ ? session_->items().size() : 0;
    const PreviewSession::Item* item = count > 0 ? session_->current() : nullptr;
    previous_->setEnabled(item && session_->index() > 0);
    // Adding to the index avoids count - 1, which would wrap round at a count of 0. With 3 items,
    // index 2 gives 3 < 3 and the button is off.
    next_->setEnabled(item && session_->index() + 1 < count);
    title_->setText(item ? qtext(item->name) : QString());
    title_->file = item ? item->path : QString();
    // A single attachment needs no position; with three, index 0 reads "1 of 3".
    position_->setVisible(count >= 2);
    if (count >= 2)
      position_->setText(tr("%1 of %2")
                             .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(session_->index() + 1))),
                                  qtext(FormatterCache::shared().count(static_cast<std::int64_t>(count)))));
    size_->setVisible(item);
    save_->setVisible(item);
    if (item) size_->setText(qtext(FormatterCache::shared().bytes(item->attachment.sizeDecoded)));
    const std::size_t skipped = session_ && !preparing_ ? session_->skipped().size() : 0;
    skipped_->setVisible(skipped > 0);
    skipped_->setText(QStringLiteral("• ") + tr("%1 could not be extracted")
                                                 .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(skipped)))));
    // The panel and the line of facts stand in for each other: with an item on show, exactly one
    // of them is visible.
    const bool panel = item && showInfo_;
    facts_->setVisible(item && !panel);
    if (item) facts_->setText(compactFacts(item->attachment));

    // A new item gets a new preview, never the old one updated.
    const QString shownPath = item ? item->path : QString();
    // The path identifies the item on show. Switching the panel on or off gets past this check
    // too, so it rebuilds the preview along with the panel.
    if (content_ && shownPath == shownPath_ && panel == (panel_ != nullptr)) return;
    for (QWidget* old : {content_, panel_}) {
      if (!old) continue;
      area_->removeWidget(old);
      // Hidden at once so that old and new are not seen together, but deleted only from the event
      // loop, since a signal still being handled may have led here.
      old->hide();
      old->deleteLater();
    }
    panel_ = nullptr;
    shownPath_ = shownPath;
    if (preparing_) {
      content_ = makeEmptyPreview(tr("Preparing the preview…"), QString(), this);
    } else if (!item) {
      const QString why = session_ && session_->errorMessage() ? qtext(*session_->errorMessage())
                                                               : QStringLiteral("This attachment could not be extracted.");
      content_ = makeEmptyPreview(tr("Nothing to preview"), why, this, "eye.slash");
    } else {
      // Read when the preview is built, so each new preview starts from the policy in force at
      // that moment.
      const bool opensLinks = model_.effectiveImagePolicy().openLinksEnabled;
      content_ = new FilePreviewView(item->path, item->attachment.mimeType, 0, opensLinks, this);
    }
    area_->addWidget(content_, 1);
    if (panel) {
      panel_ = infoPanel(model_, item->attachment, item->path, this);
      // The sheet is fixed at 1120 wide and this row has no margins or spacing, so 840 remain for
      // the preview.
      panel_->setFixedWidth(280);
      area_->addWidget(panel_);
    }
  }

  // The result is rich text, so the values, which come from the message, are escaped. Both places
  // are filled by a single arg() call; a "%1" inside a value is therefore not taken for a place to
  // fill.
  QString compactFacts(const AttachmentRow& attachment) const {
    QStringList pairs;
    const auto pair = [&](const QString& label, const QString& value) { pairs << QStringLiteral("<b>%1</b> %2").arg(label, value.toHtmlEscaped()); };
    pair(tr("Type"), qtext(attachment.mimeType));
    pair(tr("Size"), qtext(FormatterCache::shared().bytes(attachment.sizeDecoded)));
    if (attachment.isInline) pair(tr("Placement"), QStringLiteral("inline"));
    // The first 24 characters stand for the hash here, and the ellipsis marks the cut.
    if (attachment.contentHash)
      pairs << QStringLiteral("<b>SHA-256</b> <tt>%1…</tt>").arg(qtext(attachment.contentHash->substr(0, 24)).toHtmlEscaped());
    return pairs.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
  }

  // Has to stay declared before stopPreparing_, whose initialiser reaches the window through it:
  // members are initialised in the order of their declaration.
  ReadingModel& model_;
  // Null until the callback of prepare() delivers a session.
  std::shared_ptr<PreviewSession> session_;
  bool preparing_ = false;
  // Cancelled when the sheet closes, or the window lets go of the archive.
  CancellationToken stopPreparing_ = model_.window().archiveWork().child();
  bool showInfo_ = true;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  DragTitle* title_ = nullptr;
  QLabel* position_ = nullptr;
  QLabel* size_ = nullptr;
  QPushButton* save_ = nullptr;
  QToolButton* info_ = nullptr;
  QHBoxLayout* area_ = nullptr;
  QLabel* facts_ = nullptr;
  QLabel* skipped_ = nullptr;
  QWidget* content_ = nullptr;
  // Null whenever no panel is shown; refresh() reads its presence from this.
  QWidget* panel_ = nullptr;
  QString shownPath_;
};

}  // namespace

// Applies to the whole process. Given an empty opener, handToDesktop() falls back on
// QDesktopServices.
void setDefaultApplicationOpener(DefaultApplicationOpener open) { opener() = std::move(open); }

bool handToDesktop(const QUrl& url) {
  if (opener()) return opener()(url);
  return QDesktopServices::openUrl(url);
}

void showAttachmentPreview(QWidget* window, ReadingModel& model, std::vector<AttachmentRow> attachments,
                           std::size_t first) {
  auto* sheet = new AttachmentPreviewSheet(window, model);
  // Has to run before the attachments are moved into prepare(). Only the first one's message is
  // watched, so the list is expected to come from a single message; erasing that message closes
  // the sheet.
  if (!attachments.empty()) model.onErased(attachments.front().messageID, sheet, [sheet] { sheet->reject(); });
  sheet->prepare(std::move(attachments), first);
  sheet->open();
}

// The content arrives later through the callback, which holds the model by reference: the model
// has to live until then.
void openWithDefaultApplication(QWidget* window, ReadingModel& model, const AttachmentRow& attachment) {
  readAttachmentContent(
      model, attachment, PreviewSession::maximumFileBytes, window,
      [window, attachment, &model](std::optional<Bytes> content) {
        // An attachment of no bytes is reported like one that could not be read, and no copy is
        // written.
        if (!content || content->empty()) {
          model.window().setErrorMessage(qtext(translated(VB_TRANSLATE("Vellumbox", "The attachment could not be read."))));
          return;
        }
        const QString copy = openCopy(
            window, attachmentFileName(attachment.displayName(), extensionForMimeType(attachment.mimeType), 0), *content);
        MessageFiles::shared().add(model.window().archivePath(), {attachment.messageID}, copy);
      });
}

// Takes a path instead of an attachment row, and MessageFiles links the new copy to that path
// instead of to a message ID.
void openFileWithDefaultApplication(QWidget* window, const QString& path) {
  using Start = std::optional<std::pair<Bytes, bool>>;
  // Up to 256 MiB: read off the main thread.
  runInBackground(
      *QThreadPool::globalInstance(), window, [path] { return readFileStart(path, PreviewSession::maximumFileBytes); },
      [window, path](BackgroundOutcome<Start> outcome) {
        // The order matters: the value is looked at only after success, and the pair inside it
        // only once it is known to be there. A pair whose flag is set is not opened.
        if (!outcome.succeeded() || !*outcome.value || (*outcome.value)->second) return;
        const QString copy =
            openCopy(window, attachmentFileName(utf8(QFileInfo(path).fileName()), "", 0), (*outcome.value)->first);
        // A copy of a preview's file goes when the message it came from is erased.
        MessageFiles::shared().addCopy(path, copy);
      });
}

}  // namespace vb
