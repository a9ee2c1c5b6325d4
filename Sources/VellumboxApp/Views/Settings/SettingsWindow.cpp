/*
 * Builds the settings dialog, six tabs over one PreferenceStore, with no draft and no Apply.
 * Helpers tie a control to a key: they read the stored value, set the control, and connect it
 * last, so that building a pane writes nothing and a later change is stored at once. Labels that
 * depend on a setting read it back from the store, not from the control, and therefore have to be
 * updated after the write. The store is held by reference and keys as plain pointers, so both must
 * outlive the window.
 */
#include "VellumboxApp/Views/Settings/SettingsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/ArchiveRef.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"

namespace vb {

namespace {

// Stands in for a correspondent in the sample line of the Reading pane. Both texts are read as
// Latin-1, so they must stay within it.
constexpr const char* sampleName = "Lea Brunner";
constexpr const char* sampleAddress = "lea.brunner@example.ch";

// A pane: a scrolling column of titled sections, each a box of controls with their
// explanations under them.
class Pane {
 public:
  // A builder that lives on the stack of the method making a pane. It holds plain pointers, so
  // nothing is destroyed when it goes out of scope; the scroll area has no parent until the tab
  // widget takes it.
  explicit Pane(const char* name) : scroll_(new QScrollArea) {
    scroll_->setObjectName(QString::fromLatin1(name));
    // Lets the content follow the width of the scroll area, so that long explanations wrap instead
    // of scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 12, 16, 12);
    column_->setSpacing(12);
    scroll_->setWidget(content);
  }

  // The box owns the layout returned here, and the pane's content owns the box. Callers add their
  // controls to that layout and need not give them a parent.
  QVBoxLayout* section(const QString& title) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(6);
    column_->addWidget(box);
    return layout;
  }

  // To be called once, after the last section: the stretch takes the spare height and keeps the
  // sections at the top, and a section added later would land below it.
  QWidget* finish() {
    column_->addStretch(1);
    return scroll_;
  }

 private:
  QScrollArea* scroll_;
  QVBoxLayout* column_;
};

// An explanation under a control: smaller, dimmed, wrapped rather than cut.
QLabel* addExplanation(QVBoxLayout* into, const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  // Fixed to plain text so that a translation containing a tag or an ampersand is shown as written
  // and not guessed to be rich text.
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  // Relative to the inherited size, so it follows the desktop's font: 10 points become 9.
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  label->setForegroundRole(QPalette::PlaceholderText);
  into->addWidget(label);
  return label;
}

// The key doubles as the object name. The stored value is set before the connection is made, so
// showing it does not write it back. The handler keeps the store by reference and only the pointer
// to the key; both have to live as long as the box.
QCheckBox* boundSwitch(PreferenceStore& store, const char* key, const QString& text, QVBoxLayout* into) {
  auto* box = new QCheckBox(text);
  box->setObjectName(QString::fromLatin1(key));
  box->setChecked(readBool(store, key));
  QObject::connect(box, &QCheckBox::toggled, box, [&store, key](bool on) { store.setValue(key, on); });
  into->addWidget(box);
  return box;
}

// A picker whose items stand for stored values; a stored value that is none of them
// selects nothing.
QComboBox* boundChoice(PreferenceStore& store, const char* key, const QString& title,
                       const std::vector<std::pair<QString, PreferenceValue>>& items, QVBoxLayout* into) {
  auto* row = new QFormLayout;
  auto* choice = new QComboBox;
  choice->setObjectName(QString::fromLatin1(key));
  // The type of the item's value decides how the preference is read: integers through readInteger,
  // strings through readString. A value of another type matches nothing and could not be shown as
  // the current one.
  const auto isCurrent = [&](const PreferenceValue& value) {
    if (std::holds_alternative<std::int64_t>(value)) return std::get<std::int64_t>(value) == readInteger(store, key);
    if (std::holds_alternative<std::string>(value)) return std::get<std::string>(value) == readString(store, key);
    return false;
  };
  // Stays -1 when no item matches, and the first match wins. With page sizes of 100, 200, 500,
  // 1000 and 2000, a stored 300 leaves the picker blank, and the 300 stays stored until the user
  // picks something.
  int selected = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    choice->addItem(items[i].first);
    if (selected < 0 && isCurrent(items[i].second)) selected = static_cast<int>(i);
  }
  choice->setCurrentIndex(selected);
  // Connected after setCurrentIndex, so the initial selection is not written. The items are
  // captured by copy because the caller's vector is gone when the user makes a choice, and the
  // index is checked because a picker without a selection reports -1.
  QObject::connect(choice, &QComboBox::currentIndexChanged, choice, [&store, key, items](int index) {
    if (index >= 0 && index < static_cast<int>(items.size())) store.setValue(key, items[static_cast<std::size_t>(index)].second);
  });
  row->addRow(title, choice);
  into->addLayout(row);
  return choice;
}

// Without digit grouping, whatever the language: 1000 gives "1000".
QString plainNumber(std::int64_t value) { return QString::number(value); }

}  // namespace

SettingsWindow::SettingsWindow(PreferenceStore& preferences, QWidget* parent)
    : QDialog(parent), preferences_(preferences) {
  setObjectName(QStringLiteral("SettingsWindow"));
  setWindowTitle(tr("Settings"));
  setFixedSize(fixedWidth, fixedHeight);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("settingsTabs"));
  tabs->setDocumentMode(true);
  // The order of the tabs is also the index into the help articles further down. A pane that is
  // added or moved needs the same change in that list. addTab takes ownership of the pane.
  tabs->addTab(generalPane(), QIcon::fromTheme(QStringLiteral("preferences-system")), tr("General"));
  tabs->addTab(readingPane(), QIcon::fromTheme(QStringLiteral("mail-read")), tr("Reading"));
  tabs->addTab(internetPane(), QIcon::fromTheme(QStringLiteral("network-workgroup")), tr("Internet"));
  tabs->addTab(syncPane(), QIcon::fromTheme(QStringLiteral("view-refresh")), tr("Sync"));
  tabs->addTab(newArchivesPane(), QIcon::fromTheme(QStringLiteral("folder-new")), tr("New Archives"));
  tabs->addTab(aboutPane(), QIcon::fromTheme(QStringLiteral("help-about")), tr("About"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs, 1);
  // Settings apply as they change: Close is the one button there is.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("settingsButtons"));
  buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
  buttons->setContentsMargins(12, 0, 12, 10);
  // Close has the reject role in a button box, so its click arrives as rejected and not as
  // accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // F1 explains what the shown tab is about: where archives live, how searching works,
  // how mail is collected, what a new archive promises, who helps.
  HelpWindow::openWithF1(this, [tabs] {
    // One article for each tab, by position: tab 3, Sync, opens "scheduled-collection". The list
    // has to keep the length and order of the tabs above.
    static const std::array<const char*, 6> articles{"archive-on-disk",      "searching", "archive-on-disk",
                                                     "scheduled-collection", "audit-chain", "brackenfield"};
    // Read when the article is asked for, so it follows the tab then shown. The range check covers
    // -1, the index when no tab is current, and any tab beyond the list.
    const int tab = tabs->currentIndex();
    return tab >= 0 && tab < static_cast<int>(articles.size()) ? QString::fromLatin1(articles[static_cast<std::size_t>(tab)])
                                                                : QStringLiteral("archive-on-disk");
  });
}

// Keeps at most one window that was opened this way. Closing deletes it, which clears the
// QPointer, and the next call builds a new one from the stored values. While one exists, the store
// and parent passed in are not used.
void SettingsWindow::showFor(PreferenceStore& preferences, QWidget* parent) {
  static QPointer<SettingsWindow> shown;
  if (!shown) {
    shown = new SettingsWindow(preferences, parent);
    shown->setAttribute(Qt::WA_DeleteOnClose);
  }
  // show does nothing for a window already visible, so raising and activating it are what bring it
  // forward on a second call.
  shown->show();
  shown->raise();
  shown->activateWindow();
}

// A stored value that is neither of the two tested here, an unknown one included, gives the name
// alone.
QString SettingsWindow::sampleCorrespondent(const std::string& personDisplay) {
  const QString name = QString::fromLatin1(sampleName), address = QString::fromLatin1(sampleAddress);
  if (personDisplay == "nameAndAddress") return name + QStringLiteral(" <") + address + QLatin1Char('>');
  if (personDisplay == "address") return address;
  return name;
}

// Splits the stored list at commas, trims each piece and drops the blank ones. The set removes
// duplicates and sorts: "b, a,,b" gives a and b. Names are not checked against the known regimes.
std::set<std::string> SettingsWindow::selectedRegimes(const std::string& stored) {
  std::set<std::string> pieces;
  std::stringstream reader(stored);
  for (std::string piece; std::getline(reader, piece, ',');) {
    const auto first = piece.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) continue;
    // The piece has at least one character that is not blank, so the search from the end always
    // finds one. For " b " both positions are 1 and the length is 1 - 1 + 1 = 1.
    pieces.insert(piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1));
  }
  return pieces;
}

// Rewrites the whole list in sorted order and without blanks: "b, a" with c turned on becomes
// "a,b,c". Turning on a name already there or off one that is absent leaves the set as it was, and
// names this window has no box for are kept.
std::string SettingsWindow::toggledRegimes(const std::string& stored, const std::string& regime, bool on) {
  std::set<std::string> pieces = selectedRegimes(stored);
  if (on)
    pieces.insert(regime);
  else
    pieces.erase(regime);
  std::string joined;
  // No piece is empty, so joined is empty only before the first one, and that is the only piece
  // without a comma in front.
  for (const std::string& piece : pieces) joined += (joined.empty() ? "" : ",") + piece;
  return joined;
}

// Besides plain switches this pane has two controls with follow-up work: the language picker,
// which brings up an offer to relaunch, and the folder for new archives, whose label is rewritten
// after each change.
QWidget* SettingsWindow::generalPane() {
  Pane pane("GeneralSettings");
  QVBoxLayout* language = pane.section(tr("Language"));
  std::vector<std::pair<QString, PreferenceValue>> languages;
  for (AppLanguage case_ : applanguage::allCases)
    languages.emplace_back(qtext(label(case_)), std::string(rawValue(case_)));
  QComboBox* picker = boundChoice(preferences_, prefkey::appLanguage, tr("Language"), languages, language);
  auto* restart = new QWidget;
  restart->setObjectName(QStringLiteral("restartNote"));
  auto* restartRow = new QHBoxLayout(restart);
  restartRow->setContentsMargins(0, 0, 0, 0);
  restartRow->setSpacing(10);
  auto* restartText = new QLabel(tr("The rest of the interface changes on the next launch."));
  restartText->setWordWrap(true);
  restartText->setForegroundRole(QPalette::PlaceholderText);
  restartRow->addWidget(ledBySymbol("arrow.clockwise", restartText, restartText->palette().color(QPalette::PlaceholderText),
                                    restartText->fontInfo().pixelSize(), restart),
                        1);
  auto* relaunch = new QPushButton(tr("Relaunch Now"));
  relaunch->setObjectName(QStringLiteral("relaunch"));
  restartRow->addWidget(relaunch);
  // A child hidden explicitly stays hidden when its window is shown, so the note appears only
  // after a language has been picked.
  restart->hide();
  language->addWidget(restart);
  // The choice itself is stored by the picker; it applies from the next start.
  connect(picker, &QComboBox::currentIndexChanged, restart, &QWidget::show);
  const auto relaunchNow = [restartText] {
    // The new instance waits until this one has let go of its archives and its name on
    // the session bus; the program and its arguments are passed as arguments, never as
    // shell text. This one quits only once the new one is on its way.
    QStringList arguments{QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\" \"$@\""),
                          QCoreApplication::applicationFilePath()};
    // After -c the shell takes the next argument as $0, so exec replaces the shell with this
    // program, and "$@" is empty because no further arguments are passed. The process is detached
    // so that it survives this one. The result says whether the shell could be started; if not,
    // the note changes its text and the application keeps running.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments)) {
      restartText->setText(tr("Vellumbox could not start again by itself. Quit it and open it again."));
      return;
    }
    // The windows are sent their close events before the event loop is told to end.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
  };
  // With no job running the relaunch starts at once. Otherwise it depends on the answer to a
  // question that does not block this handler.
  connect(relaunch, &QPushButton::clicked, this, [this, relaunchNow] {
    if (!WindowContext::anyWindowRunsAJob()) {
      relaunchNow();
      return;
    }
    // Quitting stops a running import or export: the user decides, knowing what stays.
    auto* ask = new QMessageBox(QMessageBox::Warning, tr("A job is still running"),
                                tr("Relaunching stops it now. What it has finished stays in the archive, and a "
                                   "stopped import is recorded as cancelled; you can start it again afterwards."),
                                QMessageBox::Cancel, this);
    ask->setObjectName(QStringLiteral("relaunchWhileBusy"));
    QPushButton* confirm = ask->addButton(tr("Relaunch Now"), QMessageBox::DestructiveRole);
    // Return therefore leaves the job running; relaunching takes a deliberate click.
    ask->setDefaultButton(QMessageBox::Cancel);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    // finished fires however the box is closed, so the clicked button is compared with the one
    // added here: Cancel and Escape end without a relaunch. The box is deleted only after this
    // signal, so it can still be asked.
    connect(ask, &QMessageBox::finished, this, [ask, confirm, relaunchNow] {
      if (ask->clickedButton() == confirm) relaunchNow();
    });
    // open returns at once, which is why the box is created on the heap and deletes itself on
    // closing.
    ask->open();
  });

  QVBoxLayout* launch = pane.section(tr("On launch"));
  boundSwitch(preferences_, prefkey::reopenLastArchive, tr("Open the most recent archive at launch"), launch);
  addExplanation(launch, tr("A launch with nothing to open puts the last archive you used into the empty window "
                         "instead of leaving it empty."));

  QVBoxLayout* importing = pane.section(tr("Importing"));
  boundSwitch(preferences_, prefkey::archivesFilesThatAreNotMail, tr("Archive files that are not mail"), importing);
  addExplanation(importing,
              tr("A folder handed over for archiving often has more in it than mail: a PDF, a photo, a note. Left off, "
                 "those are counted and named in the import report instead of being archived as messages with no "
                 "sender and no date. Turned on, they are archived exactly as they are, which is what you want when "
                 "nothing may be left behind."));

  QVBoxLayout* where = pane.section(tr("Where new archives go"));
  auto* folderRow = new QHBoxLayout;
  auto* folder = new QLabel;
  folder->setObjectName(QStringLiteral("defaultArchiveFolderText"));
  folder->setMinimumWidth(200);
  // With its width ignored, a long path cannot ask for more room than the fixed-size window has.
  // The label takes what the buttons leave, but no less than its minimum of 200.
  folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* choose = new QPushButton(tr("Choose…"));
  auto* clear = new QPushButton(tr("Clear"));
  clear->setObjectName(QStringLiteral("clearDefaultArchiveFolder"));
  folderRow->addWidget(folder, 1);
  folderRow->addWidget(choose);
  folderRow->addWidget(clear);
  where->addLayout(folderRow);
  // Takes the path from the store, so it has to run after a write. An empty path is shown dimmed
  // as "Ask each time" and hides Clear, since there is nothing to clear.
  const auto showFolder = [this, folder, clear] {
    const QString path = qtext(readString(preferences_, prefkey::defaultArchiveFolder));
    folder->setForegroundRole(path.isEmpty() ? QPalette::PlaceholderText : QPalette::WindowText);
    const QString shown = path.isEmpty() ? tr("Ask each time") : path;
    folder->setToolTip(path);
    // Cut in the middle, so the start of the path and the folder's own name both stay readable;
    // the tooltip has it in full. A label reporting less than 200 is treated as 200 wide.
    folder->setText(folder->fontMetrics().elidedText(shown, Qt::ElideMiddle, std::max(folder->width(), 200)));
    clear->setVisible(!path.isEmpty());
  };
  showFolder();
  connect(choose, &QPushButton::clicked, this, [this, showFolder] {
    const QString current = qtext(readString(preferences_, prefkey::defaultArchiveFolder));
    // Opens at the folder already chosen, or at the general start folder when there is none.
    QFileDialog panel(this, tr("Folder for New Archives"),
                      current.isEmpty() ? filepanel::startFolder(preferences_) : current);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setLabelText(QFileDialog::Accept, tr("Use This Folder"));
    // Cancelling leaves the stored folder alone. The list is tested before front is called on it,
    // which would be undefined on an empty one.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    preferences_.setValue(prefkey::defaultArchiveFolder, utf8(panel.selectedFiles().front()));
    showFolder();
  });
  connect(clear, &QPushButton::clicked, this, [this, showFolder] {
    preferences_.setValue(prefkey::defaultArchiveFolder, std::string());
    showFolder();
  });
  addExplanation(where, tr("An archive grows to the size of the mail it holds. Put it somewhere with room, and somewhere "
                        "that is backed up — the archive is the record, and this app does not keep a second copy."));
  return pane.finish();
}

// Two settings here come with a live sample, the form of names in lists and the text size of
// messages. Both samples are redrawn from the store after the control has written to it.
QWidget* SettingsWindow::readingPane() {
  Pane pane("ReadingSettings");
  QVBoxLayout* people = pane.section(tr("People in lists"));
  std::vector<std::pair<QString, PreferenceValue>> displays;
  for (PersonDisplay case_ : {PersonDisplay::name, PersonDisplay::nameAndAddress, PersonDisplay::address})
    displays.emplace_back(qtext(label(case_)), std::string(rawValue(case_)));
  QComboBox* display = boundChoice(preferences_, prefkey::personDisplay, tr("Show"), displays, people);
  auto* sample = new QLabel;
  sample->setObjectName(QStringLiteral("personSample"));
  QFont sampleFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  sampleFont.setPointSize(11);
  sample->setFont(sampleFont);
  sample->setForegroundRole(QPalette::PlaceholderText);
  people->addWidget(sample);
  const auto showSample = [this, sample] {
    sample->setText(sampleCorrespondent(readString(preferences_, prefkey::personDisplay)));
  };
  showSample();
  // The order matters: boundChoice has already connected the handler that stores the choice, and
  // Qt runs handlers in the order they were connected. Connected earlier, the sample would show
  // the previous choice.
  connect(display, &QComboBox::currentIndexChanged, sample, showSample);
  addExplanation(people, tr("A display name is chosen by the sender, so it is neither unique nor reliable — two firms can "
                         "both appear as “Buchhaltung”, and a name can be anyone's. Showing the address as well is "
                         "what lets someone tell them apart."));

  QVBoxLayout* searching = pane.section(tr("Searching"));
  boundSwitch(preferences_, prefkey::liveSearch, tr("Search as you type"), searching);
  addExplanation(searching, tr("On a very large archive this runs a query on every keystroke. Turn it off and searches "
                            "run when you press Return."));
  std::vector<std::pair<QString, PreferenceValue>> pageSizes;
  // The loop variable is std::int64_t so that each value is held as the integer type that
  // boundChoice tests for when it looks for the current item.
  for (std::int64_t size : {100, 200, 500, 1000, 2000}) pageSizes.emplace_back(plainNumber(size), size);
  boundChoice(preferences_, prefkey::pageSize, tr("Messages per page"), pageSizes, searching);

  QVBoxLayout* messages = pane.section(tr("Messages"));
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(tr("Text size")));
  auto* smallest = new QLabel(QStringLiteral("11"));
  smallest->setFont(styledFont(smallest->font(), TextStyle::caption2));
  auto* largest = new QLabel(QStringLiteral("18"));
  largest->setFont(smallest->font());
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QString::fromLatin1(prefkey::messageFontSize));
  slider->setRange(11, 18);
  slider->setSingleStep(1);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  // Clamped first, then cut to a whole number for the slider: 13.7 shows as 13 and 24 as 18. This
  // happens before the connection below, so the stored size stays as it is until the slider is
  // moved.
  slider->setValue(static_cast<int>(std::clamp(readDouble(preferences_, prefkey::messageFontSize), 11.0, 18.0)));
  sizeRow->addWidget(smallest);
  sizeRow->addWidget(slider, 1);
  sizeRow->addWidget(largest);
  messages->addLayout(sizeRow);
  auto* sampleRow = new QHBoxLayout;
  auto* sizeSample = new QLabel(tr("Sample at this size"));
  auto* sizeText = new QLabel;
  sizeText->setObjectName(QStringLiteral("messageFontSizeText"));
  sizeText->setForegroundRole(QPalette::PlaceholderText);
  sizeText->setFont(withMonospacedDigits(styledFont(sizeText->font(), TextStyle::caption)));
  sampleRow->addWidget(sizeSample);
  sampleRow->addStretch(1);
  sampleRow->addWidget(sizeText);
  messages->addLayout(sampleRow);
  // The sample is drawn within the slider's range while the number gives the stored size: a stored
  // 24 reads "24 pt" beside a sample at 18.
  const auto showSize = [this, sizeSample, sizeText] {
    const double size = readDouble(preferences_, prefkey::messageFontSize);
    QFont font = sizeSample->font();
    font.setPointSizeF(std::clamp(size, 11.0, 18.0));
    sizeSample->setFont(font);
    // Converting infinity or a NaN to an integer is undefined, so such a value counts as 0.
    // Fractions are cut off, not rounded: 12.9 reads as 12.
    const double whole = std::isfinite(size) ? std::trunc(size) : 0;
    sizeText->setText(tr("%1 pt").arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(whole)))));
  };
  showSize();
  // The slider counts whole points, but the size is stored as a double because it is read back
  // with readDouble. It is written before showSize runs, which reads the store.
  connect(slider, &QSlider::valueChanged, this, [this, showSize](int value) {
    preferences_.setValue(prefkey::messageFontSize, static_cast<double>(value));
    showSize();
  });
  boundSwitch(preferences_, prefkey::previewShowsInfo, tr("Show file details beside attachment previews"), messages);
  return pane.finish();
}

// Four independent switches, each stored as soon as it is toggled. No name or reason is asked for
// here; that belongs to the panel of a single archive.
QWidget* SettingsWindow::internetPane() {
  Pane pane("InternetSettings");
  QVBoxLayout* standard = pane.section(QString());
  addExplanation(standard, tr("The standard for every archive: a new archive starts with it and follows it until its own "
                           "settings say otherwise. An archive kept under GDPR or SEC 17a-4 does not follow it — "
                           "there, reaching the internet has to be authorised by name in the archive itself."));
  QVBoxLayout* messages = pane.section(tr("Messages"));
  boundSwitch(preferences_, prefkey::internetRemoteContent, tr("Load remote images, styles and fonts in messages"),
              messages);
  addExplanation(messages, tr("Nearly all marketing mail carries a tracking pixel, so with this on, reading an archived "
                           "message becomes visible to its sender — years after it arrived. Scripts, frames and forms "
                           "stay blocked either way."));
  boundSwitch(preferences_, prefkey::internetOpenLinks, tr("Open links in messages"), messages);
  addExplanation(messages, tr("Links open in your browser, never inside the reading pane. A link in archived mail is as "
                           "likely to be a phishing attempt as anything else."));
  QVBoxLayout* pictures = pane.section(tr("Sender pictures"));
  boundSwitch(preferences_, prefkey::internetGravatar,
              tr("Gravatar — the picture a sender registered for their address"), pictures);
  boundSwitch(preferences_, prefkey::internetBIMI, tr("BIMI — the logo a sender's domain publishes"), pictures);
  addExplanation(pictures, tr("Both ask a third party about a correspondent: Gravatar receives a hash of the address, and "
                           "BIMI fetches the logo from the sender's own server, which tells that sender the message "
                           "was opened."));
  return pane.finish();
}

// What is typed here goes into the store as plain text. The pane neither parses the list of
// mailboxes nor checks the client IDs.
QWidget* SettingsWindow::syncPane() {
  Pane pane("SyncDefaultsSettings");
  // A text field that stores every edit as typed.
  const auto boundText = [this](const char* key, const QString& title, QFormLayout* rows) {
    auto* field = new QLineEdit(qtext(readString(preferences_, key)));
    field->setObjectName(QString::fromLatin1(key));
    // textEdited fires for the user's own edits only, unlike textChanged, so text set by code is
    // not written back. Each keystroke is stored, half-typed values included.
    connect(field, &QLineEdit::textEdited, this,
            [this, key](const QString& text) { preferences_.setValue(key, utf8(text)); });
    rows->addRow(title, field);
    return field;
  };
  QVBoxLayout* start = pane.section(tr("What a new account starts with"));
  auto* skipRow = new QFormLayout;
  boundText(prefkey::defaultExcludedMailboxes, tr("Skip these mailboxes"), skipRow);
  start->addLayout(skipRow);
  boundSwitch(preferences_, prefkey::archiveJunk, tr("Include Junk and Spam by default"), start);
  addExplanation(start, tr("A genuine message that landed in Junk is exactly the one an incomplete archive would be "
                        "judged on. Left off by default because most Junk is not correspondence — but it is one tick, "
                        "and the mailbox picker always shows the folder."));
  QVBoxLayout* fetching = pane.section(tr("Fetching"));
  std::vector<std::pair<QString, PreferenceValue>> batches;
  for (std::int64_t size : {10, 25, 50, 100}) batches.emplace_back(plainNumber(size), size);
  boundChoice(preferences_, prefkey::defaultBatchSize, tr("Messages per batch"), batches, fetching);
  addExplanation(fetching, tr("Larger batches are faster on a good connection and lose more work when one drops."));
  QVBoxLayout* moves = pane.section(tr("Mailbox moves"));
  boundSwitch(preferences_, prefkey::trackMailboxMoves, tr("Notice when messages leave a mailbox"), moves);
  addExplanation(moves, tr("Mail gets filed and moved. With this on, each sync asks the server which messages a mailbox "
                        "holds now, so the mailbox listing matches it. Nothing is removed from the archive — a message "
                        "that moved keeps its history, and the reading pane shows where it used to be."));
  QVBoxLayout* signIn = pane.section(tr("Signing in with Google and Microsoft"));
  auto* clientRows = new QFormLayout;
  // The placeholder only shows the form of an ID. It is not the field's text, so an untouched
  // field stores nothing.
  boundText(prefkey::googleClientID, tr("Google client ID"), clientRows)
      ->setPlaceholderText(QStringLiteral("1234567890-abc.apps.googleusercontent.com"));
  boundText(prefkey::microsoftClientID, tr("Microsoft client ID"), clientRows)
      ->setPlaceholderText(QStringLiteral("00000000-0000-0000-0000-000000000000"));
  signIn->addLayout(clientRows);
  addExplanation(signIn, tr("Signing in to Gmail or Outlook.com in the browser needs a client ID that you register "
                         "for this program with Google or Microsoft; the help article on signing in to Gmail says how. "
                         "Without one, such accounts sign in with an app password."));
  return pane.finish();
}

// The regime boxes share a single preference, a comma-separated list, so they cannot use
// boundSwitch, which gives each box a key of its own.
QWidget* SettingsWindow::newArchivesPane() {
  Pane pane("ArchiveDefaultsSettings");
  QVBoxLayout* regimes = pane.section(tr("Regimes ticked when creating an archive"));
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  for (ComplianceRegime regime : allComplianceRegimes) {
    // Copied into a string because the handler below keeps it for as long as the box exists.
    const std::string raw(rawValue(regime));
    auto* box = new QCheckBox(qtext(label(regime, language)));
    box->setObjectName(qtext(raw));
    // The set holds a name once or not at all, so the count is 1 or 0.
    box->setChecked(selectedRegimes(readString(preferences_, prefkey::defaultRegimes)).count(raw) == 1);
    // The list is read from the store again at each toggle and not captured once, so ticking a
    // second box keeps the first: "a" becomes "a,b", and unticking a then leaves "b". A list
    // captured when the pane was built would undo the other boxes' changes.
    connect(box, &QCheckBox::toggled, this, [this, raw](bool on) {
      preferences_.setValue(prefkey::defaultRegimes,
                            toggledRegimes(readString(preferences_, prefkey::defaultRegimes), raw, on));
    });
    regimes->addWidget(box);
  }
  QVBoxLayout* retention = pane.section(tr("Minimum retention"));
  std::vector<std::pair<QString, PreferenceValue>> years;
  // The formatted count is only the label; the number itself is what gets stored and compared.
  for (std::int64_t count : {6, 7, 10, 11})
    years.emplace_back(tr("%1 years").arg(qtext(FormatterCache::shared().count(count))), count);
  boundChoice(preferences_, prefkey::defaultRetentionYears, tr("Keep for at least"), years, retention);
  QVBoxLayout* disposal = pane.section(tr("Disposal"));
  auto* never = new QLabel(tr("Nothing is ever deleted automatically"));
  never->setFont(styledFont(never->font(), TextStyle::callout));
  // Created without a parent; adding the row to the layout gives it one. It is a statement and not
  // a control, so no key belongs to it.
  QWidget* neverRow = ledBySymbol("lock.shield", never, never->palette().color(QPalette::WindowText), 14, nullptr);
  neverRow->setObjectName(QStringLiteral("nothingDeletedAutomatically"));
  disposal->addWidget(neverRow);
  addExplanation(disposal, tr("There is no setting here for automatic disposal because there is no such mode. An elapsed "
                           "retention period is permission to dispose, never an instruction: disposal takes a named "
                           "approval, a reason and a typed confirmation, on a list someone has looked at. This is set "
                           "per archive, in the archive."));
  return pane.finish();
}

// Made without Pane: a plain column that does not scroll and stores nothing. Its texts come from
// Branding and from what is found beside the application.
QWidget* SettingsWindow::aboutPane() {
  auto* pane = new QWidget;
  pane->setObjectName(QStringLiteral("AboutSettings"));
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(14);
  const auto divider = [column] {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);
  };
  // The label has no parent yet, so each result has to go into a layout, which then gives it an
  // owner.
  const auto dimmed = [](const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFont(styledFont(label->font(), TextStyle::caption));
    return label;
  };

  auto* identity = new QHBoxLayout;
  identity->setSpacing(12);
  auto* icon = new QLabel;
  icon->setPixmap(QApplication::windowIcon().pixmap(56, 56));
  identity->addWidget(icon);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  auto* product = new QLabel(qtext(Branding::productName));
  QFont productFont = product->font();
  productFont.setPointSizeF(productFont.pointSizeF() * 1.5);
  productFont.setWeight(QFont::DemiBold);
  product->setFont(productFont);
  names->addWidget(product);
  names->addWidget(dimmed(tr("Version %1 (%2)").arg(qtext(Branding::version()), qtext(Branding::build()))));
  identity->addLayout(names);
  identity->addStretch(1);
  column->addLayout(identity);
  divider();

  auto* maker = new QVBoxLayout;
  maker->setSpacing(4);
  auto* vendor = new QLabel(qtext(Branding::vendor));
  const QFont vendorFont = styledFont(vendor->font(), TextStyle::callout, QFont::Medium);
  vendor->setFont(vendorFont);
  maker->addWidget(vendor);
  // Both texts are escaped because they go into markup, where an ampersand or a quote would break
  // the link. They are filled in by one arg call: with two calls in a row, a "%20" inside the
  // address would be taken for a place marker.
  auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                              .arg(qtext(Branding::websiteURL).toHtmlEscaped(), qtext(Branding::website).toHtmlEscaped()));
  // The label opens the link in the browser by itself, so no handler is connected.
  site->setOpenExternalLinks(true);
  site->setFont(styledFont(site->font(), TextStyle::callout));
  maker->addWidget(site);
  maker->addWidget(dimmed(qtext(Branding::copyright())));
  column->addLayout(maker);
  divider();
  column->addWidget(dimmed(tr("Mail archiving that satisfies Swiss GeBüV/OR 957–958f, German GoBD, EU GDPR and SEC "
                              "17a-4 at the same time.")));

  // The command-line tool installed beside the application.
  const QFileInfo tool(QCoreApplication::applicationDirPath() + QStringLiteral("/vellumbox"));
  // Both tests are needed, since a directory can count as executable too. Without the tool the
  // whole section, its divider included, is left out.
  if (tool.isFile() && tool.isExecutable()) {
    divider();
    auto* heading = new QLabel(tr("Command-line tool"));
    heading->setFont(vendorFont);
    column->addWidget(heading);
    column->addWidget(dimmed(tr("The same archive, scriptable: sync, export, verify, query. Scheduled collection runs "
                                "this.")));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* show = new QPushButton(tr("Show in File Manager"));
    auto* copy = new QPushButton(tr("Copy Path"));
    // Copied into both handlers, because tool is a local that is gone when a button is clicked.
    const QString path = tool.absoluteFilePath();
    connect(show, &QPushButton::clicked, pane, [path] { ArchiveWindow::reveal(path); });
    connect(copy, &QPushButton::clicked, pane, [path] { QGuiApplication::clipboard()->setText(path); });
    for (QPushButton* button : {show, copy}) {
      button->setFont(styledFont(button->font(), TextStyle::caption));
      buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
  }
  // Takes the spare height, so the column stays at the top whether or not the tool's section is
  // there.
  column->addStretch(1);
  return pane;
}

}  // namespace vb
