/*
 * Builds the export sheet and hands the finished choices to ExportModel. The constructor fills the
 * widgets from the preferences and connects them. From then on a change goes into a member or a
 * preference, and update() derives texts, visibility and the confirm button from the current
 * state. fillScopes() rebuilds the message choices whenever the window's counts change. confirm()
 * reads the widgets and starts either the portable export or one of the formats that formatOf()
 * names. The choice tables and the enum share one order, because positions are used as indexes
 * throughout.
 */
#include "VellumboxApp/Views/Sheets/ExportSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/ExportFileNameSection.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// The texts stored under the exportFormat preference, in the order of ExportChoice and allChoices.
// Changing a text makes a stored choice unreadable, and the sheet then opens on the portable
// format. A new format needs an entry at the same position in all three tables here and in
// allChoices.
constexpr std::array<const char*, 5> choiceRawValues{"portable", "mbox", "maildir", "eml", "pdf"};

// Labels and explanations, looked up in the interface language when shown.
constexpr std::array<const char*, 5> choiceLabels{
    VB_TRANSLATE("Vellumbox", "Portable HTML — browsable and searchable anywhere"),
    VB_TRANSLATE("Vellumbox", "mbox (mboxrd) — one file per mailbox"),
    VB_TRANSLATE("Vellumbox", "Maildir — one file per message, in cur/new/tmp"),
    VB_TRANSLATE("Vellumbox", "Individual .eml files — one per message"),
    VB_TRANSLATE("Vellumbox", "PDF — one file per message, to read without a mail client")};
// Indexed by update() with the numeric value of the current choice, so the third text has to be
// the one for Maildir.
constexpr std::array<const char*, 5> choiceExplanations{
    VB_TRANSLATE("Vellumbox",
                 "A single index.html that reads and searches the whole export with no server and nothing installed, "
                 "alongside the original .eml files and the attachments."),
    VB_TRANSLATE("Vellumbox",
                 "The format Thunderbird, Apple Mail and most migration tools import. `From ` lines inside messages "
                 "are quoted the mboxrd way, so nothing is corrupted by the concatenation."),
    VB_TRANSLATE("Vellumbox",
                 "One file per message in cur/new/tmp. What Dovecot and most Linux mail servers read directly."),
    VB_TRANSLATE("Vellumbox",
                 "One RFC 5322 file per message, opened by every mail client and by the file manager's preview. The "
                 "plainest option, and the largest on disk."),
    VB_TRANSLATE("Vellumbox",
                 "One PDF per message, for the file that goes to somebody who will not open a mail client. Each page "
                 "carries the archive it came from and the message's SHA-256, so the rendering can be tied back to "
                 "the bytes — which the .eml export beside it holds.")};

// Matches the whole text exactly and maps its position to the choice: "pdf" stands at index 4 and
// gives allChoices[4]. Empty or unknown text gives nothing, and the caller supplies the default.
std::optional<ExportSheet::ExportChoice> choiceFromRaw(const std::string& text) {
  for (std::size_t index = 0; index < choiceRawValues.size(); ++index)
    if (text == choiceRawValues[index]) return ExportSheet::allChoices[index];
  return std::nullopt;
}

// Compares with the raw value of each handling, so no second table has to be kept in step here.
// Text that matches none gives nothing.
std::optional<MessageReport::ImageHandling> imagesFromRaw(const std::string& text) {
  for (const MessageReport::ImageHandling handling : MessageReport::allImageHandlings)
    if (text == vb::rawValue(handling)) return handling;
  return std::nullopt;
}

// The folder last chosen, while it still exists.
std::optional<QString> rememberedFolder(const PreferenceStore& preferences) {
  const QString path = qtext(readString(preferences, prefkey::lastExportFolder));
  // Asked anew on each call, since a folder can be deleted or its drive unmounted between two
  // exports. A path that now names a plain file is turned down as well.
  if (path.isEmpty() || !QFileInfo(path).isDir()) return std::nullopt;
  return path;
}

QLabel* secondaryNote(const QString& text, QWidget* parent) {
  return styledLabel(text, TextStyle::caption, true, parent, true);
}

}  // namespace

// Indexes the table with the enum value, which holds only while both keep the same order.
std::string_view ExportSheet::rawValue(ExportChoice choice) { return choiceRawValues[static_cast<std::size_t>(choice)]; }

// An empty result is how confirm() recognises the portable export, which goes through a call of
// its own. The switch has no default, so a compiler can warn when a new choice is left out.
std::optional<ExportFormat> ExportSheet::formatOf(ExportChoice choice) {
  switch (choice) {
    case ExportChoice::portable: return std::nullopt;
    case ExportChoice::mbox: return ExportFormat::mboxrd;
    case ExportChoice::maildir: return ExportFormat::maildir;
    case ExportChoice::eml: return ExportFormat::eml;
    case ExportChoice::pdf: return ExportFormat::pdf;
  }
  // Reached only by a value outside the enumerators.
  return std::nullopt;
}

// Stored values are put into the widgets before any signal is connected, so restoring them writes
// nothing back to the preferences. The confirm callback captures the sheet while it is still being
// built, which is fine because it is only stored at this point.
ExportSheet::ExportSheet(ExportModel& model, const SearchModel& search, const OrganisationModel& organisation,
                         QWidget* parent)
    : SheetChrome({.title = tr("Export"),
                   .subtitle = tr("Messages are written out byte-for-byte as received, with an index an examiner can read without "
                      "this app."),
                   .confirmTitle = tr("Export"), .onConfirm = [this] { confirm(); }},
                  parent),
      model_(model),
      search_(search),
      organisation_(organisation) {
  setObjectName(QStringLiteral("ExportSheet"));
  // The handlers below capture this reference, so the store has to outlive the sheet.
  PreferenceStore& preferences = model_.window().preferences();
  choice_ = choiceFromRaw(readString(preferences, prefkey::exportFormat)).value_or(ExportChoice::portable);
  // Stays empty when no folder is remembered or it is gone; update() then keeps the confirm button
  // disabled.
  destination_ = rememberedFolder(preferences);

  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 6, 0);
  destinationRow_ = new ChosenPathRow(tr("No destination chosen"), form);
  destinationRow_->setObjectName(QStringLiteral("destination"));
  QPushButton* choose = destinationRow_->chooseButton();
  column->addWidget(destinationRow_);

  auto* rows = new QFormLayout();
  format_ = new QComboBox(form);
  format_->setObjectName(QStringLiteral("format"));
  // Items are added in table order, so an item's index is the numeric value of its choice. Both
  // setCurrentIndex() below and the change handler rely on that.
  for (const char* label : choiceLabels) format_->addItem(qtext(translated(label)));
  format_->setCurrentIndex(static_cast<int>(choice_));
  rows->addRow(tr("Format"), format_);
  column->addLayout(rows);
  explanation_ = styledLabel(QString(), TextStyle::caption, true, form, true);
  explanation_->setObjectName(QStringLiteral("formatExplanation"));
  column->addWidget(explanation_);
  auto* scopeRows = new QFormLayout();
  scopePicker_ = new QComboBox(form);
  scopePicker_->setObjectName(QStringLiteral("scope"));
  scopeRows->addRow(tr("Messages"), scopePicker_);
  column->addLayout(scopeRows);

  QVBoxLayout* pictureRows = nullptr;
  pictures_ = section(tr("Pictures"), form, &pictureRows);
  pictures_->setObjectName(QStringLiteral("pictures"));
  auto* pictureForm = new QFormLayout();
  images_ = new QButtonGroup(pictures_);
  auto* imageOptions = new QVBoxLayout();
  // Indexed by the numeric value of the handling, so the labels follow the order of that enum.
  const QString imageLabels[] = {tr("Include them"), tr("Leave them out"),
                                 tr("Include them, and fetch what the message links to")};
  for (const MessageReport::ImageHandling handling : MessageReport::allImageHandlings) {
    auto* option = new QRadioButton(imageLabels[static_cast<std::size_t>(handling)], pictures_);
    option->setObjectName(qtext(vb::rawValue(handling)));
    // The button's id is the handling's numeric value. The toggle handler and confirm() use it as
    // an index into allImageHandlings, which therefore has to list the handlings in enum order.
    images_->addButton(option, static_cast<int>(handling));
    imageOptions->addWidget(option);
  }
  // Fetching reaches every server the selection links to: it is chosen anew each time,
  // never taken over from an earlier export.
  MessageReport::ImageHandling rememberedImages =
      imagesFromRaw(readString(preferences, prefkey::exportPDFImages)).value_or(MessageReport::ImageHandling::included);
  // The toggle handler below does not store this value either; the check covers a preference that
  // holds it all the same.
  if (rememberedImages == MessageReport::ImageHandling::includingLinked)
    rememberedImages = MessageReport::ImageHandling::included;
  // One button is checked from the start and the group is exclusive, so checkedId() does not
  // return -1, which confirm() could not use as an index.
  images_->button(static_cast<int>(rememberedImages))->setChecked(true);
  pictureForm->addRow(tr("Pictures in the message"), imageOptions);
  pictureRows->addLayout(pictureForm);
  fetchWarning_ = ledBySymbol(
      "exclamationmark.triangle",
      styledLabel(tr("Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail "
                     "then reports that the message was rendered, when, and from which address — and a picture that is "
                     "no longer there simply will not appear. The export is recorded in the journal as having done "
                     "this."),
                  TextStyle::caption, false, pictures_, true),
      statuscolour::orange, 12, pictures_);
  fetchWarning_->setObjectName(QStringLiteral("fetchWarning"));
  pictureRows->addWidget(fetchWarning_);
  noFetchNote_ = secondaryNote(
      tr("A signature block, a scanned receipt, the chart a paragraph refers to — kept, they are part of what the "
         "message said. Left out, the files are a fraction of the size, which is what a binder of four thousand "
         "messages usually wants. Either way nothing is fetched: only the pictures the message itself carried are "
         "drawn."),
      pictures_);
  noFetchNote_->setObjectName(QStringLiteral("noFetchNote"));
  pictureRows->addWidget(noFetchNote_);
  column->addWidget(pictures_);

  QVBoxLayout* attachmentRows = nullptr;
  attachments_ = section(tr("Attachments"), form, &attachmentRows);
  attachments_->setObjectName(QStringLiteral("attachments"));
  attachFiles_ = new QCheckBox(tr("Embed attachments in the PDFs"), attachments_);
  attachFiles_->setObjectName(QStringLiteral("attachFiles"));
  attachFiles_->setChecked(readBool(preferences, prefkey::exportPDFAttachFiles));
  attachmentRows->addWidget(attachFiles_);
  attachmentRows->addWidget(secondaryNote(
      tr("The attachments become part of the PDF: clicking an attachment's name in the message header opens it, and "
         "PDF viewers with an attachments list show them there too. Each PDF grows by the size of its attachments."),
      attachments_));
  column->addWidget(attachments_);

  // The section gets the preference store itself. confirm() later reads the pattern from there and
  // not from this widget.
  fileNames_ = new ExportFileNameSection(preferences, form);
  column->addWidget(fileNames_);

  QVBoxLayout* portableRows = nullptr;
  portable_ = section(tr("Portable HTML"), form, &portableRows);
  portable_->setObjectName(QStringLiteral("portable"));
  auto* portableForm = new QFormLayout();
  title_ = new QLineEdit(qtext(readString(preferences, prefkey::exportPortableTitle)), portable_);
  title_->setObjectName(QStringLiteral("title"));
  portableForm->addRow(tr("Title shown in the viewer"), title_);
  portableRows->addLayout(portableForm);
  attachmentFiles_ = new QCheckBox(tr("Include attachment files"), portable_);
  attachmentFiles_->setObjectName(QStringLiteral("includeAttachmentFiles"));
  attachmentFiles_->setChecked(readBool(preferences, prefkey::exportPortableAttachmentFiles));
  portableRows->addWidget(attachmentFiles_);
  auto* inlineRow = new QHBoxLayout();
  auto* inlineLabel = new QLabel(portable_);
  inlineMB_ = new QSpinBox(portable_);
  inlineMB_->setObjectName(QStringLiteral("inlineMB"));
  // The range comes before the value because a spin box clamps to its current range, 0 to 99 by
  // default: a stored 500 would otherwise become 99. With the range in place, a stored 5 shows as
  // 10 and a stored 5000 as 2000.
  inlineMB_->setRange(10, 2000);
  inlineMB_->setSingleStep(50);
  inlineMB_->setValue(static_cast<int>(readInteger(preferences, prefkey::exportPortableInlineMB)));
  // Read back from the spin box and not from the preference, so the label names the clamped
  // number.
  inlineLabel->setText(tr("Inline up to %1 MB of message text").arg(inlineMB_->value()));
  inlineRow->addWidget(inlineLabel, 1);
  inlineRow->addWidget(inlineMB_);
  portableRows->addLayout(inlineRow);
  portableRows->addWidget(secondaryNote(tr("Also written: reimport-manifest.json, for putting the messages back on an "
                                           "IMAP server with their mailboxes, flags and delivery times."),
                                        portable_));
  portableRows->addWidget(secondaryNote(tr("Best for exports up to a few thousand messages: the page carries its text "
                                           "and its search index inside it."),
                                        portable_));
  zip_ = new QCheckBox(tr("Also write a .zip for sending"), portable_);
  zip_->setObjectName(QStringLiteral("alsoZip"));
  zip_->setChecked(readBool(preferences, prefkey::exportPortableZip));
  portableRows->addWidget(zip_);
  zipNote_ = secondaryNote(tr("The folder is what you open; the .zip is what you send. A .sha256 is written beside it, "
                              "so whoever receives it can check that what arrived is what left."),
                           portable_);
  zipNote_->setObjectName(QStringLiteral("zipNote"));
  portableRows->addWidget(zipNote_);
  column->addWidget(portable_);

  QVBoxLayout* evidenceRows = nullptr;
  evidence_ = section(tr("Evidence"), form, &evidenceRows);
  evidence_->setObjectName(QStringLiteral("evidence"));
  includeEvidence_ = new QCheckBox(tr("Include the compliance report, audit journal and seals"), evidence_);
  includeEvidence_->setObjectName(QStringLiteral("includeEvidence"));
  includeEvidence_->setChecked(readBool(preferences, prefkey::exportIncludeEvidence));
  evidenceRows->addWidget(includeEvidence_);
  readmeNote_ = secondaryNote(tr("The export folder gets README.txt explaining how to verify the hash chain and the "
                                 "Ed25519 seals with standard tools."),
                              evidence_);
  readmeNote_->setObjectName(QStringLiteral("readmeNote"));
  evidenceRows->addWidget(readmeNote_);
  column->addWidget(evidence_);
  column->addStretch(1);
  contentLayout()->addWidget(formScroller(form, 400, this));

  // The selection is offered first and preselected; without one, the scope last chosen.
  if (!model_.window().selectedMessageIDs().empty()) {
    scope_ = ExportScope::selection;
  } else {
    const auto remembered = exportScopeFromRaw(readString(preferences, prefkey::exportScope));
    // A remembered "selection" is refused, since fillScopes() offers no such entry while nothing
    // is selected. Missing or unknown text leads to the current view too.
    scope_ = remembered && *remembered != ExportScope::selection ? *remembered : ExportScope::currentView;
  }
  // Needs scope_ to be settled, because it selects the entry that matches it.
  fillScopes();

  connect(choose, &QPushButton::clicked, this, &ExportSheet::choose);
  connect(format_, &QComboBox::currentIndexChanged, this, [this, &preferences](int index) {
    choice_ = allChoices[static_cast<std::size_t>(index)];
    preferences.setValue(prefkey::exportFormat, std::string(rawValue(choice_)));
    // Only these two formats show the file name section. It is settled before update() makes it
    // visible, so the pattern field is already in the right state when it appears.
    if (choice_ == ExportChoice::eml || choice_ == ExportChoice::pdf) fileNames_->settle();
    update();
  });
  // activated is sent for a choice made by the user, not for changes made in code, so refilling
  // the list cannot alter scope_ or the preference.
  connect(scopePicker_, &QComboBox::activated, this, [this, &preferences] {
    scope_ = static_cast<ExportScope>(scopePicker_->currentData().toInt());
    // A selection belongs to this window at this moment, so it is not remembered. The preference
    // keeps the last of the other scopes.
    if (scope_ != ExportScope::selection) preferences.setValue(prefkey::exportScope, std::string(vb::rawValue(scope_)));
  });
  // One click reports two changes, the old button going off and the new one coming on. Only the
  // second is handled, so the choice is stored and drawn once.
  connect(images_, &QButtonGroup::idToggled, this, [this, &preferences](int id, bool on) {
    if (!on) return;
    const MessageReport::ImageHandling images = MessageReport::allImageHandlings[static_cast<std::size_t>(id)];
    // Choosing to fetch linked pictures leaves the earlier stored handling in place, and the next
    // sheet starts from that one.
    if (images != MessageReport::ImageHandling::includingLinked)
      preferences.setValue(prefkey::exportPDFImages, std::string(vb::rawValue(images)));
    update();
  });
  // No update() here, because nothing else in the sheet depends on this box.
  connect(attachFiles_, &QCheckBox::toggled, this,
          [&preferences](bool on) { preferences.setValue(prefkey::exportPDFAttachFiles, on); });
  // Stored on every edit by the user, so the title is kept even if the sheet is then cancelled.
  connect(title_, &QLineEdit::textEdited, this,
          [&preferences](const QString& text) { preferences.setValue(prefkey::exportPortableTitle, utf8(text)); });
  connect(attachmentFiles_, &QCheckBox::toggled, this,
          [&preferences](bool on) { preferences.setValue(prefkey::exportPortableAttachmentFiles, on); });
  // Captures the label by pointer. Label and spin box are both children of the portable section
  // and go away together.
  connect(inlineMB_, &QSpinBox::valueChanged, this, [inlineLabel, &preferences](int value) {
    inlineLabel->setText(tr("Inline up to %1 MB of message text").arg(value));
    preferences.setValue(prefkey::exportPortableInlineMB, std::int64_t{value});
  });
  connect(zip_, &QCheckBox::toggled, this, [this, &preferences](bool on) {
    preferences.setValue(prefkey::exportPortableZip, on);
    update();
  });
  connect(includeEvidence_, &QCheckBox::toggled, this, [this, &preferences](bool on) {
    preferences.setValue(prefkey::exportIncludeEvidence, on);
    update();
  });
  // The counts follow the window while the sheet is open.
  connect(&search_, &SearchModel::totalMatchesChanged, this, &ExportSheet::fillScopes);
  connect(&organisation_, &OrganisationModel::statsChanged, this, &ExportSheet::fillScopes);
  // The example file name is worked out for the first listed message, so a new list needs a new
  // sample.
  connect(&search_, &SearchModel::messagesChanged, this, &ExportSheet::update);
  // Everything was created visible and without a destination or explanation text; this first pass
  // brings the widgets in line with the restored choices.
  update();
}

// Rebuilds the entries with fresh counts and keeps scope_ as it is. Each entry carries its scope
// as item data, because its position depends on whether there is a selection.
void ExportSheet::fillScopes() {
  // Clearing and refilling move the current entry, and the box stays silent while that happens.
  const QSignalBlocker quiet(scopePicker_);
  FormatterCache& format = FormatterCache::shared();
  scopePicker_->clear();
  const auto selected = static_cast<std::int64_t>(model_.window().selectedMessageIDs().size());
  // Without a selection this entry is left out and the current view moves up from index 1 to index
  // 0.
  if (selected > 0)
    scopePicker_->addItem(countedText("The %1 selected", VB_TRANSLATE_N("Vellumbox", "The %1 selected"), selected),
                          static_cast<int>(ExportScope::selection));
  scopePicker_->addItem(tr("What this view shows (%1)").arg(qtext(format.count(search_.totalMatches()))),
                        static_cast<int>(ExportScope::currentView));
  scopePicker_->addItem(tr("The whole archive (%1)").arg(qtext(format.count(organisation_.stats().messages))),
                        static_cast<int>(ExportScope::everything));
  // Looks the entry up by its scope and not by position, for the reason above.
  scopePicker_->setCurrentIndex(scopePicker_->findData(static_cast<int>(scope_)));
}

// Stores the path as given. Whether the folder still exists is asked when it is next read back
// through rememberedFolder().
void ExportSheet::setDestination(const QString& folder) {
  destination_ = folder;
  model_.window().preferences().setValue(prefkey::lastExportFolder, utf8(folder));
  update();
}

void ExportSheet::choose() {
  // Opens at the last export folder while it exists, otherwise at the general start folder for
  // panels.
  QFileDialog panel(this, tr("Export To"),
                    rememberedFolder(model_.window().preferences()).value_or(filepanel::startFolder(model_.window().preferences())));
  panel.setFileMode(QFileDialog::Directory);
  panel.setOption(QFileDialog::ShowDirsOnly);
  panel.setLabelText(QFileDialog::Accept, tr("Export Here"));
  // Cancelling leaves the earlier destination and the remembered folder untouched.
  if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
  setDestination(panel.selectedFiles().constFirst());
}

// Splits into two calls with different settings: the portable export takes the title, the inline
// limit and the .zip option, the others take evidence, file names, pictures and attachments.
void ExportSheet::confirm() {
  // Repeats the condition that disables the button, because the destination is dereferenced below.
  if (!destination_) return;
  PreferenceStore& preferences = model_.window().preferences();
  const std::optional<ExportFormat> format = formatOf(choice_);
  if (!format) {
    model_.exportPortable(*destination_, scope_, title_->text(), attachmentFiles_->isChecked(), inlineMB_->value(),
                          zip_->isChecked());
    return;
  }
  // The picture and attachment settings go along for every format here, although update() shows
  // their sections for PDF only. The name pattern comes from the preferences.
  model_.exportMessages(*destination_, *format, scope_, includeEvidence_->isChecked(),
                        ExportNaming{readString(preferences, prefkey::exportNamePattern)},
                        MessageReport::allImageHandlings[static_cast<std::size_t>(images_->checkedId())],
                        attachFiles_->isChecked());
}

// Works from the current members and widget states alone and stores no choice, so it may be called
// after any change and as often as needed.
void ExportSheet::update() {
  destinationRow_->setPath(destination_);
  explanation_->setText(qtext(translated(choiceExplanations[static_cast<std::size_t>(choice_)])));
  const bool pdf = choice_ == ExportChoice::pdf;
  pictures_->setVisible(pdf);
  // The two notes exclude each other. Both sit inside the pictures section, so for formats other
  // than PDF they stay hidden with it whatever is set here.
  const bool fetches = images_->checkedId() == static_cast<int>(MessageReport::ImageHandling::includingLinked);
  fetchWarning_->setVisible(fetches);
  noFetchNote_->setVisible(!fetches);
  attachments_->setVisible(pdf);
  fileNames_->setVisible(pdf || choice_ == ExportChoice::eml);
  const std::vector<MessageRow>& rows = search_.messages();
  // An empty list gives no sample. The extension is "eml" for every format but PDF, which matters
  // only while the section is visible.
  fileNames_->setSample(rows.empty() ? std::nullopt : std::optional(rows.front()), pdf ? "pdf" : "eml");
  portable_->setVisible(choice_ == ExportChoice::portable);
  zipNote_->setVisible(zip_->isChecked());
  // The portable section and this one never show together: confirm() passes the evidence setting
  // only to the other formats.
  evidence_->setVisible(choice_ != ExportChoice::portable);
  readmeNote_->setVisible(includeEvidence_->isChecked());
  // This has to follow every change of destination_, which is why setDestination() ends in
  // update().
  setConfirmDisabled(!destination_);
}

}  // namespace vb
