/*
 * Holds an edited copy of one smart folder in a window-modal dialog; the model is first written to
 * in save(), which builds the folder from the members. load() takes the starting values from the
 * model and puts them into the controls. A change in the filter tree reaches treeChanged(), which
 * redraws the editors when the shape changed and restarts the preview timer. When the timer fires,
 * runPreview() asks for a count, and updateFooter() shows whatever answer is still current. The
 * editors work directly on root_, so it has to outlive them.
 */
#include "VellumboxApp/Views/Sheets/SmartFolderSheet.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ViewReads.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"
#include "VellumboxApp/Views/Sheets/SmartFolderEditors.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Window/SmartFolderTree.h"

namespace vb {

namespace {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  return line;
}

QLabel* statusLabel(double scale, QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  // Mailbox names and filter texts end up here; with the default automatic format, one that looks
  // like markup would be rendered as HTML.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Spaces and tabs only: a line break counts as content here, as it does for the archive's
// own check, which then refuses the name.
bool blankName(const QString& name) {
  // all_of() is true for no characters at all, so an empty name is blank too.
  return std::all_of(name.begin(), name.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

SmartFolderSheet::SmartFolderSheet(OrganisationModel& model, QWidget* parent)
    : QDialog(parent), model_(model), root_(smartfoldertree::blankRoot()) {
  setObjectName(QStringLiteral("SmartFolderSheet"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(tr("Smart Folder"));
  setFixedSize(width, height);
  // Single shot, and restarted by each change of the tree: only a pause of the full interval leads
  // to a count.
  previewTimer_.setSingleShot(true);
  previewTimer_.setInterval(previewDelayMilliseconds);
  connect(&previewTimer_, &QTimer::timeout, this, &SmartFolderSheet::runPreview);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(16, 16, 16, 16);
  header->setSpacing(12);
  iconButton_ = new QToolButton(this);
  iconButton_->setObjectName(QStringLiteral("icon"));
  iconButton_->setFixedSize(34, 28);
  iconButton_->setIconSize(QSize(18, 18));
  iconButton_->setAutoRaise(true);
  iconButton_->setPopupMode(QToolButton::InstantPopup);
  iconButton_->setToolTip(tr("Choose an icon"));
  auto* icons = new QMenu(iconButton_);
  // Each action keeps a copy of the view, not of its characters; these belong to the static list
  // SmartFolder::icons, so they are still there when the action is triggered.
  for (std::string_view symbol : SmartFolder::icons)
    icons->addAction(sidebarSymbol(symbol, style()), qtext(symbol), this, [this, symbol] {
      icon_ = std::string(symbol);
      iconButton_->setIcon(sidebarSymbol(icon_, style()));
    });
  iconButton_->setMenu(icons);
  header->addWidget(iconButton_);
  nameField_ = new QLineEdit(this);
  nameField_->setObjectName(QStringLiteral("name"));
  nameField_->setPlaceholderText(tr("Smart folder name"));
  QFont nameFont = nameField_->font();
  nameFont.setWeight(QFont::Medium);
  nameField_->setFont(nameFont);
  // textEdited() reports typing only, so the setText() in load() does not come back through here.
  connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
    name_ = text;
    updateConfirm();
  });
  header->addWidget(nameField_, 1);
  sortChoice_ = new QComboBox(this);
  sortChoice_->setObjectName(QStringLiteral("sort"));
  sortChoice_->setFixedWidth(150);
  // The items stand in the order of allSorts, so an item's index is also the position of its sort
  // order; load() and the handler below both rely on it.
  for (SearchQuery::Sort sort : SearchQuery::allSorts) sortChoice_->addItem(qtext(filtertext::sortLabel(sort)));
  connect(sortChoice_, &QComboBox::activated, this,
          [this](int index) { sort_ = SearchQuery::allSorts[static_cast<std::size_t>(index)]; });
  header->addWidget(sortChoice_);
  column->addLayout(header);
  column->addWidget(divider(this));

  treeArea_ = new QScrollArea(this);
  treeArea_->setObjectName(QStringLiteral("filterTree"));
  treeArea_->setWidgetResizable(true);
  treeArea_->setFrameShape(QFrame::NoFrame);
  // A bar that is always there keeps the editors' width steady when the tree grows past the
  // visible height.
  treeArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(treeArea_, 1);
  column->addWidget(divider(this));

  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(16, 16, 16, 16);
  auto* status = new QVBoxLayout();
  status->setSpacing(2);
  countLine_ = statusLabel(0.85, this);
  countLine_->setObjectName(QStringLiteral("countLine"));
  mailboxLine_ = statusLabel(0.8, this);
  mailboxLine_->setObjectName(QStringLiteral("mailboxLine"));
  mailboxLine_->setForegroundRole(QPalette::PlaceholderText);
  filterLine_ = statusLabel(0.8, this);
  filterLine_->setObjectName(QStringLiteral("filterLine"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSizeF(filterLine_->font().pointSizeF());
  filterLine_->setFont(mono);
  filterLine_->setForegroundRole(QPalette::PlaceholderText);
  // Room for two lines and 2 pixels more: a line spacing of 15 gives 32. The metrics depend on the
  // font, so the fixed-width font has to be set before this.
  for (QLabel* line : {mailboxLine_, filterLine_}) {
    line->setWordWrap(true);
    line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
  }
  status->addWidget(countLine_);
  status->addWidget(mailboxLine_);
  status->addWidget(filterLine_);
  footer->addLayout(status, 1);
  footer->addSpacing(12);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  // Push buttons in a dialog are auto-default; Cancel would otherwise take over the Return key
  // from the confirm button while it has the focus.
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  footer->addWidget(cancel);
  confirm_ = new QPushButton(this);
  confirm_->setObjectName(QStringLiteral("confirm"));
  confirm_->setDefault(true);
  connect(confirm_, &QPushButton::clicked, this, &SmartFolderSheet::save);
  footer->addWidget(confirm_);
  column->addLayout(footer);

  load();
  nameField_->setFocus();
}

// Members are destroyed before the QWidget base deletes its children, so editors left to the base
// would outlive root_. takeWidget() hands the holder's ownership to the caller, hence the delete.
SmartFolderSheet::~SmartFolderSheet() { delete treeArea_->takeWidget(); }

// A folder being edited takes precedence over a seed. With neither, the blank root and the
// members' default values stand, and the empty existing_ makes save() create a folder.
void SmartFolderSheet::load() {
  if (const std::optional<SmartFolder>& editing = model_.editingSmartFolder()) {
    existing_ = editing;
    name_ = qtext(editing->name);
    icon_ = editing->icon;
    sort_ = editing->sort;
    root_ = smartfoldertree::rootFor(editing->filter);
  } else if (const std::optional<FilterNode>& seed = model_.smartFolderSeed()) {
    root_ = smartfoldertree::seededRoot(*seed);
  }
  nameField_->setText(name_);
  iconButton_->setIcon(sidebarSymbol(icon_, style()));
  const auto sortAt = std::find(SearchQuery::allSorts.begin(), SearchQuery::allSorts.end(), sort_);
  sortChoice_->setCurrentIndex(static_cast<int>(sortAt - SearchQuery::allSorts.begin()));
  confirm_->setText(existing_ ? tr("Save") : tr("Create"));
  showTree();
  schedulePreview();
}

// Builds a new set of editors from root_. Clearing the flag first lets the next change of shape
// queue another redraw.
void SmartFolderSheet::showTree() {
  redrawPending_ = false;
  // Read before the old holder goes; setValue() later limits it to the new range if the tree has
  // become shorter.
  const int scrolled = treeArea_->verticalScrollBar()->value();
  auto* holder = new QWidget();
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(new GroupEditor(root_, root_.id, 0, model_,
                                    [this](bool reshaped) { treeChanged(reshaped); }, holder));
  // The holder is stretched to the view's height; the stretch takes up the surplus, so a short
  // tree stays at the top.
  layout->addStretch(1);
  treeArea_->setWidget(holder);  // deletes the editors drawn before
  treeArea_->verticalScrollBar()->setValue(scrolled);
}

// A change of a value alone leaves the editors in place, and with them the focus and cursor.
// Several changes of shape before the event loop runs again share one redraw, through
// redrawPending_.
void SmartFolderSheet::treeChanged(bool reshaped) {
  if (reshaped && !redrawPending_) {
    redrawPending_ = true;
    // Later: the control that reported the change belongs to the editors being replaced.
    QTimer::singleShot(0, this, [this] {
      if (redrawPending_) showTree();
    });
  }
  schedulePreview();
}

// Restarts the wait and invalidates a count still under way, so that its answer for the former
// tree is dropped in runPreview(). With changes at 0, 100 and 200 ms, one count starts at 450 ms.
void SmartFolderSheet::schedulePreview() {
  previewTimer_.stop();
  previews_.invalidate();
  // pruned() gives nothing when the tree has no usable rule. There is nothing to count then, and
  // the former result must not stay on show.
  if (!FilterNode(root_).pruned()) {
    preview_.reset();
    breakdown_.clear();
  } else {
    previewTimer_.start();
  }
  updateFooter();
  updateConfirm();
}

// The generation number ties an answer to its request: if the tree changes or another count starts
// meanwhile, isCurrent() fails and the late answer changes nothing.
void SmartFolderSheet::runPreview() {
  const unsigned long long generation = previews_.next();
  if (!model_.window().hasArchive()) {
    preview_.reset();
    breakdown_.clear();
    updateFooter();
    return;
  }
  previewSmartFolder(model_, FilterNode(root_), previewCap, breakdownLimit, this,
                     [this, generation](std::optional<SmartFolderPreview> preview) {
                       if (!previews_.isCurrent(generation)) return;
                       // Without a result indexGap_ keeps its old value; updateFooter() does not
                       // read it unless there is a count.
                       if (preview) {
                         preview_ = preview->count;
                         breakdown_ = std::move(preview->breakdown);
                         indexGap_ = preview->indexGap;
                       } else {
                         preview_.reset();
                         breakdown_.clear();
                       }
                       updateFooter();
                     });
}

// Shows only the last part of each path. In "Work/Q1" the last slash is at 4, so mid(5) gives
// "Q1"; without a slash lastIndexOf() gives -1 and mid(0) keeps the whole name.
QString SmartFolderSheet::mailboxLine(const std::vector<CatalogMailboxes::MailboxCount>& breakdown) {
  QStringList entries;
  for (const CatalogMailboxes::MailboxCount& entry : breakdown) {
    const QString path = qtext(entry.mailbox);
    entries << path.mid(path.lastIndexOf(u'/') + 1) + u' ' + QString::number(entry.count);
  }
  return entries.join(QStringLiteral("  \u00B7  "));
}

// Chooses between three states in this order: a refused save, no count yet, and a count. The first
// two return early, since the mailbox and filter lines are hidden then.
void SmartFolderSheet::updateFooter() {
  const bool previewing = !failure_ && preview_;
  mailboxLine_->setVisible(previewing && !breakdown_.empty());
  filterLine_->setVisible(previewing);
  QFont countFont = countLine_->font();
  countFont.setWeight(previewing ? QFont::Medium : QFont::Normal);
  countLine_->setFont(countFont);
  // Starts from the dialog's palette each time, so that a colour set for an earlier state does not
  // linger.
  QPalette colours = palette();
  if (failure_) {
    colours.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x1E));
    countLine_->setPalette(colours);
    countLine_->setText(*failure_);
    return;
  }
  if (!preview_) {
    colours.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    countLine_->setPalette(colours);
    countLine_->setText(tr("Add a rule to see how many messages match"));
    return;
  }
  countLine_->setPalette(palette());
  const QString label = qtext(preview_->label());
  QString count = preview_->count == 1 ? tr("One message matches") : tr("%1 messages match").arg(label);
  // Words the search index could not find: the folder may hold more.
  if (indexGap_ != SearchIndexGap::none) count += QStringLiteral(" \u00B7 ") + qtext(searchindextext::aside(indexGap_));
  countLine_->setText(count);
  mailboxLine_->setText(mailboxLine(breakdown_));
  // The tool tip has the full paths, which tell apart mailboxes whose last parts are the same.
  QStringList help;
  for (const CatalogMailboxes::MailboxCount& entry : breakdown_)
    help << qtext(entry.mailbox) + QStringLiteral(": ") + QString::number(entry.count);
  mailboxLine_->setToolTip(help.join(u'\n'));
  filterLine_->setText(qtext(filtertext::described(FilterNode(root_))));
}

// Depends on both the name and the tree, so typing a name and changing the tree each call it.
void SmartFolderSheet::updateConfirm() {
  confirm_->setEnabled(!blankName(name_) && FilterNode(root_).pruned().has_value());
}

// An existing folder is changed as a copy, which keeps the fields this sheet does not edit. A new
// one is made with the current number of folders: with three stored, makeNew() receives 3.
void SmartFolderSheet::save() {
  SmartFolder folder =
      existing_
          ? *existing_
          : SmartFolder::makeNew(static_cast<std::int64_t>(model_.smartFolders().size()), Date::now());
  folder.name = utf8(name_);
  folder.icon = icon_;
  folder.sort = sort_;
  folder.filter = FilterNode(root_);
  // Checked here as well as for the button, since save() is public and can be called without it. A
  // refusal leaves the sheet open with the reason in the footer.
  if (!folder.filter.pruned()) {
    failure_ = OrganisationModel::noUsableRulesMessage();
    updateFooter();
    return;
  }
  model_.saveSmartFolder(folder);
  accept();
}

}  // namespace vb
