/*
 * Shows the members of a container in a list on the left and a preview of the chosen one on the
 * right. The constructor builds both halves and starts the inspection in the background; loaded()
 * stores its result in inspection_ and fills the list. Choosing a row runs select(), which unpacks
 * the member to a file, and showInner(), which rebuilds the right half around a FilePreviewView
 * one level deeper, so a container inside a container can be browsed too. Rows carry only a path,
 * while selected_ and the entry pointers refer into inspection_.entries, so they hold only as long
 * as that vector is not replaced.
 */
#include "VellumboxApp/Views/Previews/PreviewContainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/FileNameOrder.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Previews/PreviewDocuments.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// The row's text is a shortened name with details, so the full path that identifies the member is
// kept under this role.
constexpr int pathRole = Qt::UserRole + 1;

QString detailsLine(const ContainerEntry& entry) {
  QStringList parts;
  if (!entry.isDirectory) {
    parts << qtext(FormatterCache::shared().bytes(entry.size));
    // Shown only when packing saved something: 1000 bytes stored in 250 give "25%", and the cast
    // cuts fractions, so 2 of 3 bytes give "66%". The two tests together also mean the size is at
    // least 2, so the division is never by zero.
    if (entry.compressedSize >= 1 && entry.compressedSize < entry.size)
      parts << QStringLiteral("%1%").arg(static_cast<std::int64_t>(static_cast<double>(entry.compressedSize) /
                                                                   static_cast<double>(entry.size) * 100.0));
  }
  if (entry.modified) parts << qtext(Format::shortDate(entry.modified));
  return parts.join(QStringLiteral("   "));
}

// Members dragged out become files: unpacked into the view's private folder when the drag
// starts; a member that cannot be unpacked carries nothing.
class MemberList final : public QListWidget {
 public:
  using Materialise = std::function<QString(const QListWidgetItem*)>;
  // The list knows nothing of containers: it asks the callback for a file path per item, and an
  // empty string means there is none. DragOnly lets members out but accepts no drops.
  MemberList(Materialise materialise, QWidget* parent) : QListWidget(parent), materialise_(std::move(materialise)) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
  }

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    QList<QUrl> files;
    for (const QListWidgetItem* item : items)
      if (const QString file = materialise_(item); !file.isEmpty()) files << QUrl::fromLocalFile(file);
    auto* data = new QMimeData;
    data->setUrls(files);
    return data;
  }

 private:
  Materialise materialise_;
};

}  // namespace

// filename_ is taken from path_, because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so path_ must stay declared before filename_.
ContainerPreviewView::ContainerPreviewView(std::shared_ptr<const Bytes> data, QString path, int depth, bool opensLinks,
                                           QWidget* parent)
    : QWidget(parent),
      data_(std::move(data)),
      path_(std::move(path)),
      filename_(QFileInfo(path_).fileName()),
      depth_(depth),
      opensLinks_(opensLinks) {
  setObjectName(QStringLiteral("ContainerPreviewView"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setChildrenCollapsible(false);
  layout->addWidget(split);

  auto* left = new QWidget(split);
  left->setMinimumWidth(240);
  left->setMaximumWidth(420);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  auto* header = new QVBoxLayout;
  header->setContentsMargins(10, 10, 10, 10);
  header->setSpacing(4);
  auto* titleRow = new QHBoxLayout;
  kindLabel_ = new QLabel(qtext(translated(std::string(label(ContainerKind::unknown)))), left);
  kindLabel_->setObjectName(QStringLiteral("containerKind"));
  QFont medium = kindLabel_->font();
  medium.setWeight(QFont::Medium);
  kindLabel_->setFont(medium);
  titleRow->setSpacing(6);
  titleRow->addWidget(symbolLabel("shippingbox", kindLabel_->palette().color(QPalette::WindowText), 14, left));
  titleRow->addWidget(kindLabel_);
  titleRow->addStretch();
  systemFiles_ = new QCheckBox(tr("System files"), left);
  systemFiles_->setObjectName(QStringLiteral("systemFiles"));
  // Stays hidden until loaded() finds a metadata entry for it to act on.
  systemFiles_->hide();
  titleRow->addWidget(systemFiles_);
  header->addLayout(titleRow);
  count_ = new QLabel(left);
  count_->setObjectName(QStringLiteral("containerCount"));
  count_->setForegroundRole(QPalette::PlaceholderText);
  count_->setFont(styledFont(count_->font(), TextStyle::caption));
  header->addWidget(count_);
  // Notes and member names come from the file: never read as rich text.
  note_ = new QLabel(left);
  note_->setTextFormat(Qt::PlainText);
  note_->setObjectName(QStringLiteral("containerNote"));
  note_->setWordWrap(true);
  note_->setForegroundRole(QPalette::PlaceholderText);
  note_->setFont(styledFont(note_->font(), TextStyle::caption2));
  header->addWidget(note_);
  leftLayout->addLayout(header);
  auto* rule = new QFrame(left);
  rule->setFrameShape(QFrame::HLine);
  leftLayout->addWidget(rule);

  // Three pages: progress, members, and a note for when there are none. The first one added is the
  // current one, so progress shows until fillList() picks another.
  listStack_ = new QStackedWidget(left);
  auto* progress = new QProgressBar(listStack_);
  // An empty range makes this a busy indicator, as the inspection reports no progress.
  progress->setRange(0, 0);
  progress->setMaximumWidth(120);
  auto* progressPage = new QWidget(listStack_);
  auto* progressLayout = new QVBoxLayout(progressPage);
  progressLayout->addWidget(progress, 0, Qt::AlignCenter);
  listStack_->addWidget(progressPage);
  // Only extractable members are unpacked for a drag; for others the empty string makes mimeData()
  // leave them out.
  list_ = new MemberList(
      [this](const QListWidgetItem* item) {
        const ContainerEntry* entry = entryOf(item);
        return entry && entry->extractable ? materialise(*entry) : QString();
      },
      listStack_);
  list_->setObjectName(QStringLiteral("containerMembers"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  listStack_->addWidget(list_);
  // An empty container, or one that could only be described: the box symbol over the words.
  listNotePage_ = new QWidget(listStack_);
  auto* noteColumn = new QVBoxLayout(listNotePage_);
  noteColumn->setContentsMargins(20, 20, 20, 20);
  noteColumn->setSpacing(10);
  noteColumn->addStretch(1);
  QLabel* box = symbolLabel("shippingbox", palette().color(QPalette::PlaceholderText), 26, listNotePage_);
  noteColumn->addWidget(box, 0, Qt::AlignHCenter);
  listTitle_ = styledLabel(tr("Nothing inside"), TextStyle::title3, true, listNotePage_);
  listTitle_->setAlignment(Qt::AlignCenter);
  noteColumn->addWidget(listTitle_);
  listNote_ = styledLabel(QString(), TextStyle::caption, true, listNotePage_, true);
  listNote_->setObjectName(QStringLiteral("containerListNote"));
  listNote_->setAlignment(Qt::AlignCenter);
  noteColumn->addWidget(listNote_);
  noteColumn->addStretch(1);
  listStack_->addWidget(listNotePage_);
  leftLayout->addWidget(listStack_, 1);
  split->addWidget(left);

  auto* right = new QWidget(split);
  inner_ = new QVBoxLayout(right);
  inner_->setContentsMargins(0, 0, 0, 0);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({300, 600});

  // Only the rows change: the list is filled again from the inspection already held, and the
  // preview on the right stays as it is.
  connect(systemFiles_, &QCheckBox::toggled, this, [this](bool on) {
    showMetadata_ = on;
    fillList();
  });
  // The current item can be null when the list loses its rows; the right half then keeps what it
  // shows.
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) select(utf8(item->data(pathRole).toString()));
  });
  connect(list_, &QWidget::customContextMenuRequested, this, &ContainerPreviewView::contextMenu);
  showInner();

  // Listing gzip and bzip2 means unpacking the whole stream: never on the main thread.
  runInBackground(
      *QThreadPool::globalInstance(), this,
      [data = data_, name = utf8(filename_)] { return inspectContainer(*data, name); },
      [this](BackgroundOutcome<ContainerInspection> outcome) {
        // A failed inspection is passed on as an empty one, so the view leaves the progress page
        // and shows the note page. The background lambda has its own share of the bytes and a copy
        // of the name, and so does not touch the view.
        loaded(outcome.succeeded() ? std::move(*outcome.value) : ContainerInspection{});
      });
}

ContainerPreviewView::~ContainerPreviewView() = default;

QString ContainerPreviewView::materialise(const ContainerEntry& entry) {
  // Both callers, the drag and select(), take an empty path to mean that the member could not be
  // unpacked.
  const QString written = unpacked_.materialise(entry);
  // A member is a copy of a part of its container: it goes when the message the container came from is erased.
  MessageFiles::shared().addCopy(path_, written);
  return written;
}

// Runs once, for the single inspection the constructor starts. There are no rows and no selection
// before it, so replacing inspection_ leaves no index or pointer into old entries.
void ContainerPreviewView::loaded(ContainerInspection inspection) {
  inspection_ = std::move(inspection);
  loading_ = false;
  kindLabel_->setText(qtext(translated(std::string(label(inspection_.kind)))));
  const bool anyMetadata = std::any_of(inspection_.entries.begin(), inspection_.entries.end(),
                                       [](const ContainerEntry& entry) { return entry.isMetadata(); });
  systemFiles_->setVisible(anyMetadata);
  fillList();
}

// Folders and system files are left out, even while the list shows them. A negative size adds
// nothing, and the sum stops at the largest 64-bit value: if only 10 are left below it and a
// member claims 20, the total becomes that maximum instead of overflowing.
QString ContainerPreviewView::countLine() const {
  std::int64_t files = 0, total = 0;
  for (const ContainerEntry& entry : inspection_.entries) {
    if (entry.isDirectory || entry.isMetadata()) continue;
    ++files;
    // A hostile listing can claim sizes that add up beyond any file system.
    total = entry.size > 0 && total > std::numeric_limits<std::int64_t>::max() - entry.size
                ? std::numeric_limits<std::int64_t>::max()
                : total + std::max<std::int64_t>(entry.size, 0);
  }
  const QString bytes = qtext(FormatterCache::shared().bytes(total));
  return files == 1 ? tr("One file · %1 unpacked").arg(bytes) : tr("%1 files · %2 unpacked").arg(files).arg(bytes);
}

// Returns pointers into inspection_.entries rather than copies, for use at once. Members whose
// names compare equal keep the order of the listing, because the sort is stable.
std::vector<const ContainerEntry*> ContainerPreviewView::visibleEntries() const {
  std::vector<const ContainerEntry*> rows;
  for (const ContainerEntry& entry : inspection_.entries)
    if (showMetadata_ || !entry.isMetadata()) rows.push_back(&entry);
  std::stable_sort(rows.begin(), rows.end(), [](const ContainerEntry* a, const ContainerEntry* b) {
    return compareFileNames(a->path, b->path) < 0;
  });
  return rows;
}

void ContainerPreviewView::fillList() {
  const bool hasEntries = !inspection_.entries.empty();
  count_->setVisible(hasEntries);
  count_->setText(countLine());
  note_->setVisible(hasEntries && inspection_.note.has_value());
  note_->setText(qtext(translated(inspection_.note.value_or(""))));
  // Both clear() and the setCurrentItem() below would emit currentItemChanged, and each refill
  // would then unpack the selected member again and rebuild its preview. The blocker lasts until
  // the function returns.
  const QSignalBlocker quiet(list_);
  list_->clear();
  if (!hasEntries) {
    // With a note, the note alone explains the missing list; "Nothing inside" appears only when
    // there is none.
    listTitle_->setVisible(!inspection_.note);
    listNote_->setText(inspection_.note ? qtext(translated(*inspection_.note))
                                        : tr("The archive is empty, or its listing could not be read."));
    listStack_->setCurrentWidget(listNotePage_);
    return;
  }
  for (const ContainerEntry* entry : visibleEntries()) {
    // A folder listed as "reports/" has no last component of its own.
    const std::string name = entry->name().empty() ? entry->path : entry->name();
    QString text = qtext(name) + QLatin1Char('\n') + detailsLine(*entry);
    if (!entry->extractable && !entry->isDirectory) text += QStringLiteral("   ") + tr("cannot be opened here");
    auto* item = new QListWidgetItem(text, list_);
    item->setData(pathRole, qtext(entry->path));
    item->setToolTip(qtext(entry->path));
    // A member's symbol says what kind of file it is, by its name, as an attachment's does.
    // In the accent colour, a system file's in the secondary one.
    const QIcon symbol = entry->isDirectory ? style()->standardIcon(QStyle::SP_DirIcon)
                                            : fileSymbolIcon(ReadingModel::fileSymbolName(name, ""), style());
    // Asking for the pixmap at the screen's pixel ratio keeps the symbol sharp on a high-density
    // display.
    QPixmap tinted = symbol.pixmap(QSize(16, 16), devicePixelRatioF());
    {
      // The inner block ends the painter before the pixmap goes into an icon.
      QPainter painter(&tinted);
      // SourceIn keeps the symbol's transparency and replaces its colour, so the fill below tints
      // the shape and not the square around it.
      painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
      painter.fillRect(tinted.rect(), palette().color(entry->isMetadata() ? QPalette::PlaceholderText : QPalette::Highlight));
    }
    item->setIcon(QIcon(tinted));
    if (entry->isMetadata()) item->setForeground(palette().color(QPalette::PlaceholderText));
    // Restores the highlight after a refill by comparing addresses, not names. If the selected
    // member is a system file that is now hidden, no row is current, yet its preview stays.
    if (selected_ && &inspection_.entries[*selected_] == entry) list_->setCurrentItem(item);
  }
  listStack_->setCurrentWidget(list_);
}

// Leaves one of three states for showInner() to read: a failure text, a path to the unpacked file,
// or neither. Everything is cleared first, so nothing of the previous member survives, and no path
// or an unknown one ends in the "Select a file" page.
void ContainerPreviewView::select(const std::optional<std::string>& path) {
  innerFailure_.reset();
  innerPath_.clear();
  selected_.reset();
  if (path) {
    const auto found = std::find_if(inspection_.entries.begin(), inspection_.entries.end(),
                                    [&](const ContainerEntry& entry) { return entry.path == *path; });
    if (found != inspection_.entries.end()) {
      selected_ = static_cast<std::size_t>(found - inspection_.entries.begin());
      // The second test assigns innerPath_ before checking it: on success the path stays for
      // showInner(), on failure it is empty and the reason is looked up.
      if (!found->extractable)
        innerFailure_ = tr("This member is stored with a method the app cannot read, or it is encrypted.");
      else if (innerPath_ = materialise(*found); innerPath_.isEmpty())
        innerFailure_ = extractionFailure(*found);
    }
  }
  showInner();
}

// Besides building the message, this may change the left half: a reason for stopping becomes the
// listing's note if it has none yet.
QString ContainerPreviewView::extractionFailure(const ContainerEntry& entry) {
  const std::optional<std::string> stop = entry.extractionStop();
  if (!stop) return tr("The member could not be extracted.");
  // The listing and its members share one budget of work: once spent, the listing says so.
  if (!inspection_.note) {
    // Stored as well as shown, because fillList() sets the label from inspection_; otherwise the
    // note would disappear when system files are switched on or off.
    inspection_.note = *stop;
    note_->setText(qtext(translated(*stop)));
    note_->setVisible(true);
  }
  return tr("The member could not be extracted.") + QLatin1Char(' ') + qtext(translated(*stop));
}

void ContainerPreviewView::showInner() {
  if (innerContent_) {
    inner_->removeWidget(innerContent_);
    // deleteLater() frees the old content only once control is back in the event loop. Until then
    // it is still a child widget, and without hide() it would be painted along with the new one.
    innerContent_->hide();
    innerContent_->deleteLater();
  }
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The order matters: after a failure selected_ is still set, so the failure has to be tested
  // before the selection.
  if (innerFailure_) {
    layout->addWidget(makeEmptyPreview(tr("Cannot open this member"), *innerFailure_, content));
  } else if (selected_ && !innerPath_.isEmpty()) {
    const ContainerEntry& entry = inspection_.entries[*selected_];
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(8);
    auto* name = new QLabel(qtext(entry.name()), content);
    name->setTextFormat(Qt::PlainText);
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    header->addWidget(name);
    auto* size = new QLabel(qtext(FormatterCache::shared().bytes(entry.size)), content);
    size->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(size);
    header->addStretch();
    auto* save = new QPushButton(tr("Save…"), content);
    save->setObjectName(QStringLiteral("saveMember"));
    // The button keeps the index, not a reference to the entry. `this->` is needed because the
    // local `save` is the button and hides the method.
    connect(save, &QPushButton::clicked, this, [this, index = *selected_] { this->save(inspection_.entries[index]); });
    header->addWidget(save);
    layout->addLayout(header);
    auto* rule = new QFrame(content);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    // A view at exactly deepestPreview still previews its members, one level further down; a view
    // past it offers only the Save button above. This bounds how far containers within containers
    // are opened.
    if (depth_ > deepestPreview)
      layout->addWidget(makeEmptyPreview(tr("Nested too deeply"), tr("Save this out to look inside it."), content), 1);
    else
      layout->addWidget(new FilePreviewView(innerPath_, utf8(containerMemberMimeType(entry.name())), depth_ + 1, opensLinks_, content),
                        1);
  } else {
    layout->addWidget(makeEmptyPreview(tr("Select a file"), tr("Pick something on the left to look inside it."), content));
  }
  // Remembered so that the next call can take it down; the right half holds one content widget at
  // a time.
  innerContent_ = content;
  inner_->addWidget(content);
}

// Accepts null, so callers can pass what itemAt() returns. The first entry with the row's path is
// taken, as in select(), and the pointer refers into inspection_.entries.
const ContainerEntry* ContainerPreviewView::entryOf(const QListWidgetItem* item) const {
  if (!item) return nullptr;
  const std::string path = utf8(item->data(pathRole).toString());
  for (const ContainerEntry& entry : inspection_.entries)
    if (entry.path == path) return &entry;
  return nullptr;
}

void ContainerPreviewView::contextMenu(const QPoint& at) {
  QListWidgetItem* item = list_->itemAt(at);
  const ContainerEntry* entry = entryOf(item);
  // A click below the last row has no item and so no entry, and opens no menu.
  if (!entry) return;
  QMenu menu(this);
  if (entry->extractable) {
    menu.addAction(tr("Save…"), this, [this, entry] { save(*entry); });
    // As a click on the row: the row is selected, and the selection shows the member.
    menu.addAction(tr("Preview"), this, [this, item, path = entry->path] {
      // Setting the item that is already current emits no signal, so select() is called directly,
      // which also tries a failed member again. For another row the change of the current item
      // calls select() by itself.
      if (list_->currentItem() == item)
        select(path);
      else
        list_->setCurrentItem(item);
    });
  }
  menu.addAction(tr("Copy Name"), this, [path = entry->path] { QApplication::clipboard()->setText(qtext(path)); });
  // The position arrives in the viewport's coordinates, not the list's, so it is the viewport that
  // maps it to the screen.
  menu.exec(list_->viewport()->mapToGlobal(at));
}

void ContainerPreviewView::save(const ContainerEntry& entry) {
  const QString target = QFileDialog::getSaveFileName(this, tr("Save…"), containerMemberFileName(entry));
  // A cancelled dialog gives an empty name and ends quietly, as a successful save does; only a
  // save that was tried and failed reaches the warning.
  if (target.isEmpty() || saveContainerMember(entry, target)) return;
  QMessageBox::warning(this, tr("Could not save the file"), tr("The member could not be unpacked or written there."));
}

}  // namespace vb
