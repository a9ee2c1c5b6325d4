/*
 * Lets the user point at a file or folder of mail, shows what was recognised there and starts the
 * import. Every route to a source, whether the panel, the Apple Mail button or a source left
 * pending in the model, ends in apply(), which resets the state and asks for a check. The check's
 * answer arrives in a callback and fills in kind, estimate and access problem. All of this lives
 * in state_, and update() redraws the widgets from it. confirm() passes the source, its kind, a
 * label and a retention class to the model.
 */
#include "VellumboxApp/Views/Sheets/ImportSheet.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "VellumboxApp/Model/ArchiveOpening.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ImportSources.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// Decides whether update() shows the note that messages from such a source are rebuilt from stored
// fields.
bool isOutlook(MailSourceKind kind) {
  return kind == MailSourceKind::olm || kind == MailSourceKind::pst || kind == MailSourceKind::outlookMessage ||
         kind == MailSourceKind::outlookMessageFolder;
}

// Folder and file names that say nothing about whose mail it is.
bool acceptableName(const QString& name) {
  // Compared in lower case, so entries have to be written that way: "INBOX" and "Inbox" both match
  // "inbox". Only whole names count, so "inbox-sales" passes.
  static const std::array<const char*, 18> generic{"cur",       "new",       "tmp",  "mail",     "mails", "messages",
                                                   "inbox",     "maildir",   "mailbox", "mailboxes", "data",  "maildata",
                                                   "v10",       "v9",        "v8",   "v7",       "profiles", "default"};
  // One or two characters are too little for a label, whatever they are.
  if (name.size() < 3) return false;
  const QString lower = name.toLower();
  for (const char* word : generic)
    if (lower == QLatin1String(word)) return false;
  return true;
}

// Qt's own panel, which hands back a folder as one item: "Select" takes the file or the
// folder selected, while double-clicking a folder still opens it.
class SourcePanel final : public QFileDialog {
 public:
  // In ExistingFile mode the stock accept() enters a selected folder and does not return it, which
  // is why accept() is replaced below.
  SourcePanel(QWidget* parent, const QString& caption, const QString& folder) : QFileDialog(parent, caption, folder) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
  }
  // Set only by accept() below. Callers read this and treat an empty value like a cancelled panel.
  QString chosen;

  void accept() override {
    const QStringList selected = selectedFiles();
    // Anything that exists is taken, file or folder alike, and done() closes the panel without the
    // stock handling.
    if (!selected.isEmpty() && QFileInfo::exists(selected.constFirst())) {
      chosen = selected.constFirst();
      done(QDialog::Accepted);
      return;
    }
    // Nothing selected, or a typed name that does not exist: Qt's own handling decides, and chosen
    // stays empty.
    QFileDialog::accept();
  }
};

}  // namespace

// Derives an account label from the path. For "/srv/sales/inbox.mbox" the extension is dropped,
// "inbox" is too generic, and the parent folder gives "sales". For "/srv/sales/Maildir/cur" both
// "cur" and "Maildir" are passed over and the result is again "sales".
QString ImportSheet::suggestedName(const QString& path, MailSourceKind kind) {
  if (kind == MailSourceKind::appleMail || kind == MailSourceKind::appleMailPackage) return QStringLiteral("Apple Mail");
  if (kind == MailSourceKind::thunderbirdProfile) return QStringLiteral("Thunderbird");
  // Only these endings are cut off. A folder called "reports.2019" keeps its full name, since
  // "2019" is not among them.
  static const std::array<const char*, 10> mailExtensions{"mbox", "mbx", "eml", "emlx", "maildir",
                                                          "mh",   "olm", "pst", "ost",  "msg"};
  // Trailing slashes are removed first, because QFileInfo gives an empty file name for
  // "/srv/mail/". A lone "/" is kept.
  QString cleaned = path;
  while (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/'))) cleaned.chop(1);
  const QFileInfo file(cleaned);
  QString candidate = file.fileName();
  const QString extension = file.suffix().toLower();
  for (const char* known : mailExtensions)
    if (extension == QLatin1String(known)) {
      // Drops the last ending only, so "team.2020.mbox" becomes "team.2020".
      candidate = file.completeBaseName();
      break;
    }
  // The generic name remains the answer when none of the folders above it is any better.
  QString result = candidate;
  if (!acceptableName(candidate)) {
    QString folder = file.absolutePath();
    // Looks at no more than three folders upwards; beyond that a name would say little about this
    // mail.
    for (int level = 0; level < 3; ++level) {
      const QString name = QFileInfo(folder).fileName();
      // The root has an empty file name, so the walk ends there.
      if (name.isEmpty() || name == QLatin1String("/")) break;
      if (acceptableName(name)) {
        result = name;
        break;
      }
      folder = QFileInfo(folder).absolutePath();
    }
  }
  // Happens when the path is the root itself, which has no name to offer.
  if (result.isEmpty() || result == QLatin1String("/")) return QStringLiteral("Import");
  return result;
}

// The remedy selects the advice. Where file permissions are the cause, update() also hides the
// button for choosing the folder, in line with the first text.
QString ImportSheet::explanation(const AccessProblem& problem) {
  const QString path = qtext(problem.path);
  if (problem.remedy == AccessProblem::Remedy::filePermissions)
    return tr("%1 cannot be read: its permissions do not allow it. They can be checked in the file manager under "
              "Properties ▸ Permissions.")
        .arg(path);
  return tr("Vellumbox may not read %1. Choose the folder yourself in the Open panel, or allow access to it and check "
            "again.")
      .arg(path);
}

// Creates all widgets, connects them, draws the empty state and only then looks for a pending
// source, since apply() already writes to the widgets.
ImportSheet::ImportSheet(ArchiveSetupModel& model, QWidget* parent)
    : SheetChrome({.title = tr("Import Local Mail"),
                   .subtitle = tr("mbox, Maildir, Apple Mail, Thunderbird profiles, MH folders, Outlook archives (.olm, .pst, .ost) "
                      "and loose .eml files are all recognised automatically."),
                   .confirmTitle = tr("Import"), .onConfirm = [this] { confirm(); }},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("ImportSheet"));
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 6, 0);

  QVBoxLayout* sourceRows = nullptr;
  column->addWidget(section(tr("Source"), form, &sourceRows));
  source_ = new ChosenPathRow(tr("Nothing chosen"), form);
  source_->setObjectName(QStringLiteral("source"));
  QPushButton* choose = source_->chooseButton();
  sourceRows->addWidget(source_);

  detectedRows_ = new QWidget(form);
  auto* detectedForm = new QFormLayout(detectedRows_);
  detectedForm->setContentsMargins(0, 0, 0, 0);
  detected_ = new QLabel(detectedRows_);
  detected_->setObjectName(QStringLiteral("detected"));
  auto* messagesValue = new QWidget(detectedRows_);
  auto* messagesLine = new QHBoxLayout(messagesValue);
  messagesLine->setContentsMargins(0, 0, 0, 0);
  messagesLine->setSpacing(6);
  counting_ = smallSpinner(messagesValue);
  messagesLine->addWidget(counting_);
  messages_ = new QLabel(messagesValue);
  messages_->setObjectName(QStringLiteral("messages"));
  messagesLine->addWidget(messages_, 1);
  detectedForm->addRow(tr("Detected"), detected_);
  // This is row 1 of the form, and update() shows or hides it by that number. A row inserted above
  // it would shift the index.
  detectedForm->addRow(tr("Messages"), messagesValue);
  sourceRows->addWidget(detectedRows_);
  unrecognised_ = ledBySymbol(
      "questionmark.folder",
      styledLabel(tr("Nothing recognisable here. Point at an mbox file, a Maildir, or a folder of messages."),
                  TextStyle::caption, false, form, true),
      statuscolour::orange, 12, form);
  unrecognised_->setObjectName(QStringLiteral("unrecognised"));
  sourceRows->addWidget(unrecognised_);

  auto* appleMail = new QPushButton(tr("Use the Apple Mail store in ~/Library/Mail"), form);
  appleMail->setObjectName(QStringLiteral("useAppleMail"));
  appleMail->setFlat(true);
  // Keeps Return in a text field of the dialog from pressing this button.
  appleMail->setAutoDefault(false);
  appleMail->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
  sourceRows->addWidget(appleMail, 0, Qt::AlignLeft);

  accessNotice_ = new QWidget(form);
  accessNotice_->setObjectName(QStringLiteral("accessNotice"));
  auto* notice = new QVBoxLayout(accessNotice_);
  notice->setContentsMargins(0, 0, 0, 0);
  notice->setSpacing(6);
  accessText_ = styledLabel(QString(), TextStyle::caption, false, accessNotice_, true);
  notice->addWidget(ledBySymbol("lock.shield", accessText_, statuscolour::orange, 12, accessNotice_));
  auto* remedies = new QHBoxLayout();
  remedies->setSpacing(12);
  chooseMyself_ = new QPushButton(tr("Choose the folder myself"), accessNotice_);
  chooseMyself_->setObjectName(QStringLiteral("chooseMyself"));
  auto* checkAgain = new QPushButton(tr("Check Again"), accessNotice_);
  checkAgain->setObjectName(QStringLiteral("checkAgain"));
  for (QPushButton* button : {chooseMyself_, checkAgain}) {
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFont(styledFont(button->font(), TextStyle::caption));
    button->setStyleSheet(QStringLiteral("color: palette(link);"));
    remedies->addWidget(button);
  }
  remedies->addStretch(1);
  notice->addLayout(remedies);
  sourceRows->addWidget(accessNotice_);
  const QColor secondary = form->palette().color(QPalette::PlaceholderText);
  accessNote_ = styledLabel(QString(), TextStyle::caption, true, form, true);
  accessNote_->setObjectName(QStringLiteral("accessNote"));
  accessNoteRow_ = ledBySymbol("tray", accessNote_, secondary, 12, form);
  sourceRows->addWidget(accessNoteRow_);

  QVBoxLayout* outlookRows = nullptr;
  outlookNote_ = section(QString(), form, &outlookRows);
  outlookNote_->setObjectName(QStringLiteral("outlookNote"));
  outlookRows->addWidget(ledBySymbol(
      "info.circle",
      styledLabel(tr("Outlook stores keep fields, not messages. What is imported is rebuilt from them — faithfully, "
                     "with the original headers wherever Outlook kept them — and is marked as a rendering in the "
                     "archive and in every compliance report. Where the mailbox itself is still reachable, collecting "
                     "from the server gives the originals."),
                  TextStyle::caption, true, outlookNote_, true),
      secondary, 12, outlookNote_));
  column->addWidget(outlookNote_);

  QVBoxLayout* classification = nullptr;
  column->addWidget(section(tr("Classification"), form, &classification));
  auto* classForm = new QFormLayout();
  accountName_ = new QLineEdit(form);
  accountName_->setObjectName(QStringLiteral("accountName"));
  retentionClass_ = new QComboBox(form);
  retentionClass_->setObjectName(QStringLiteral("retentionClass"));
  // The visible text is translated, so the identifier is attached as item data; the selection and
  // confirm() work with that alone.
  for (const RetentionClass& retention : RetentionClass::builtIn())
    retentionClass_->addItem(countedFilledText("%@ — %@ year", VB_TRANSLATE_N("Vellumbox", "%@ — %@ years"),
                                               retention.years,
                                               {translated(retention.label), FormatterCache::shared().count(retention.years)}),
                             qtext(retention.identifier));
  // Done before the handler is connected, so showing the default does not count as a choice.
  retentionClass_->setCurrentIndex(retentionClass_->findData(state_.retentionClass));
  classForm->addRow(tr("Account label"), accountName_);
  classForm->addRow(tr("Retention class"), retentionClass_);
  classification->addLayout(classForm);
  column->addStretch(1);
  contentLayout()->addWidget(formScroller(form, 340, this));

  connect(choose, &QPushButton::clicked, this, &ImportSheet::choose);
  connect(appleMail, &QPushButton::clicked, this, &ImportSheet::useAppleMail);
  connect(chooseMyself_, &QPushButton::clicked, this, [this] {
    // The notice holding this button is shown only while there is an access problem; the check
    // guards the dereference.
    if (state_.access) chooseInPanel(qtext(state_.access->path));
  });
  connect(checkAgain, &QPushButton::clicked, this, [this] {
    // A refused Apple Mail store leaves no source behind, so without one the store is located
    // again. Otherwise the same path is checked once more.
    if (state_.source)
      apply(*state_.source);
    else
      useAppleMail();
  });
  // Sent for typing only, not for the setText() in apply(), which sets the state itself.
  connect(accountName_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.accountName = text; });
  connect(retentionClass_, &QComboBox::currentIndexChanged, this,
          [this] { state_.retentionClass = retentionClass_->currentData().toString(); });
  setTabOrder(choose, accountName_);
  setTabOrder(accountName_, retentionClass_);
  update();
  takePending();
}

// Clears what was known about the previous source before the check starts, so the sheet shows
// progress and not old results under a new path.
void ImportSheet::apply(const QString& path) {
  state_.source = path;
  state_.access.reset();
  state_.kind = MailSourceKind::unknown;
  // A negative number means there is no estimate; zero is a real count and is shown.
  state_.estimated = -1;
  state_.counting = true;
  update();
  checkImportSource(model_, this, path, [this, path](const ImportSourceCheck& check) {
    // The source may have changed since this check was started. If A was chosen and then B, the
    // answer for A is dropped here and B's counting state stays as it is.
    if (state_.source != path) return;
    state_.kind = check.kind;
    state_.access = check.problem;
    state_.estimated = check.estimated;
    state_.counting = false;
    // Fills in a label only while there is none, so neither typed text nor an earlier suggestion
    // is replaced. Clearing the field lets the next check suggest one again.
    if (state_.accountName.isEmpty()) {
      state_.accountName = suggestedName(path, state_.kind);
      accountName_->setText(state_.accountName);
    }
    update();
  });
}

// Each outcome sets source, access problem and note so that they do not contradict each other.
// Only a store that was found goes on to apply(), which redraws by itself; the other two fall
// through to update().
void ImportSheet::useAppleMail() {
  const AppleMailReader::MailStoreStatus status = locateAppleMailStore();
  switch (status.kind) {
    case AppleMailReader::MailStoreStatus::Kind::found:
      // Has to be cleared here because apply() leaves the note alone.
      state_.accessNote.reset();
      apply(qtext(status.location.string()));
      return;
    case AppleMailReader::MailStoreStatus::Kind::accessDenied:
      // Only the folder's own permissions keep a reader out here.
      state_.source.reset();
      state_.accessNote.reset();
      state_.access = AccessProblem{status.location.string(), AccessProblem::Remedy::filePermissions};
      break;
    case AppleMailReader::MailStoreStatus::Kind::noMailStore:
      // With the source gone, confirm() has nothing to import, and Check Again would look for the
      // store once more.
      state_.source.reset();
      state_.access.reset();
      state_.accessNote = tr("No Apple Mail store found in ~/Library/Mail on this computer.");
      break;
  }
  update();
}

// Picks up a source that was put into the model before the sheet opened.
void ImportSheet::takePending() {
  const std::optional<QString> pending = model_.pendingImportSource();
  if (!pending) return;
  // Cleared before use, so the same source is not taken a second time by a later sheet.
  model_.setPendingImportSource(std::nullopt);
  apply(*pending);
}

void ImportSheet::choose() {
  SourcePanel panel(this, tr("Import Local Mail"), filepanel::startFolder(model_.window().preferences()));
  panel.setLabelText(QFileDialog::Accept, tr("Select"));
  if (panel.exec() != QDialog::Accepted || panel.chosen.isEmpty()) return;
  // The general panel start folder moves along with this choice; chooseInPanel() leaves it as it
  // was.
  filepanel::remember(model_.window().preferences(), panel.chosen);
  apply(panel.chosen);
}

void ImportSheet::chooseInPanel(const QString& near) {
  const QString mailLibrary = appleMailLibrary();
  // A path inside the mail library opens the panel at the library itself. For any other path it
  // opens one level up, so for "/srv/sales/Maildir" it starts in "/srv/sales", where the folder
  // can be selected.
  const QString start = near.startsWith(mailLibrary) ? mailLibrary : QFileInfo(near).absolutePath();
  SourcePanel panel(this, tr("Choose a Mail Folder"), start);
  if (panel.exec() != QDialog::Accepted || panel.chosen.isEmpty()) return;
  // As with a found store, an old note would otherwise outlast the new source.
  state_.accessNote.reset();
  apply(panel.chosen);
}

void ImportSheet::confirm() {
  if (!state_.source) return;
  // The field may have been emptied after the check, so a label is derived again from the path and
  // the recognised kind.
  const QString account =
      state_.accountName.isEmpty() ? suggestedName(*state_.source, state_.kind) : state_.accountName;
  // Stays empty if the chosen identifier belongs to no built-in class, and the model is then given
  // none.
  std::optional<RetentionClass> retention;
  for (const RetentionClass& builtIn : RetentionClass::builtIn())
    if (qtext(builtIn.identifier) == state_.retentionClass) {
      retention = builtIn;
      break;
    }
  model_.importSource(*state_.source, state_.kind, account, retention);
}

// Redraws everything from state_ and changes nothing in it, so each change of state ends with a
// call to this.
void ImportSheet::update() {
  source_->setPath(state_.source);
  accountName_->setPlaceholderText(state_.source ? QFileInfo(*state_.source).fileName() : QStringLiteral("Import"));
  // Detection results make no sense for a source that could not be read; the access notice takes
  // their place.
  const bool showsDetection = state_.source && !state_.access;
  detectedRows_->setVisible(showsDetection);
  detected_->setText(state_.counting ? tr("looking…") : importSourceLabel(state_.kind));
  // Visible while counting and for any estimate from 0 upwards. With -1 the row is hidden, so the
  // number formatted below is not seen.
  const bool hasMessagesRow = state_.counting || state_.estimated >= 0;
  counting_->setVisible(state_.counting);
  messages_->setForegroundRole(state_.counting ? QPalette::PlaceholderText : QPalette::WindowText);
  messages_->setText(state_.counting ? tr("counting…") : qtext(FormatterCache::shared().count(state_.estimated)));
  if (auto* rows = qobject_cast<QFormLayout*>(detectedRows_->layout())) rows->setRowVisible(1, hasMessagesRow);
  // apply() sets the kind to unknown before the check has answered. Without the test for counting,
  // the warning would appear for every new source until then.
  unrecognised_->setVisible(showsDetection && state_.kind == MailSourceKind::unknown && !state_.counting);
  accessNotice_->setVisible(state_.access.has_value());
  if (state_.access) {
    accessText_->setText(explanation(*state_.access));
    chooseMyself_->setVisible(state_.access->remedy != AccessProblem::Remedy::filePermissions);
  }
  // An access problem takes precedence, so the two messages do not show at once.
  accessNoteRow_->setVisible(!state_.access && state_.accessNote);
  if (state_.accessNote) accessNote_->setText(*state_.accessNote);
  outlookNote_->setVisible(isOutlook(state_.kind));
  // Comes last and is evaluated on every redraw, so the button follows the state without any
  // handler setting it.
  setConfirmDisabled(!state_.confirmEnabled());
}

}  // namespace vb
