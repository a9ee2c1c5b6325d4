/*
 * Shows an archive's stored image policy in a set of controls and writes it back on Apply. load
 * picks the model, notes the archive's path and fills the controls; after that a toggle runs
 * refresh, which works out afresh what is visible and whether Apply is enabled by comparing the
 * controls with the stored policy. save hands the values to the model and waits for its callback,
 * which calls refresh again. Two pieces of state hold this together: loading_ silences the toggles
 * while the controls are being filled, and loadedArchive_ ties the edits to the archive they were
 * loaded from.
 */
#include "VellumboxApp/Views/Settings/SenderImageSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/InternetAccessDefaults.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

QLabel* secondaryCaption(const QString& text, QWidget* parent) {
  return styledLabel(text, TextStyle::caption, true, parent, true);
}

// An orange caption led by `symbol`, named for the tests and the screenshots.
QWidget* warningLabel(const QString& text, std::string_view symbol, QWidget* parent, const char* name, bool wraps = true) {
  QWidget* row = ledBySymbol(symbol, styledLabel(text, TextStyle::caption, false, parent, wraps), statuscolour::orange, 14,
                             parent);
  row->setObjectName(QString::fromLatin1(name));
  return row;
}

// Only a missing value takes the fallback; one that is present but empty is kept as it is.
QString orDefault(const std::optional<std::string>& value, const std::string& fallback) {
  return qtext(value ? *value : fallback);
}

}  // namespace

// given_ stays as passed in, while load may point model_ at another window's model. Both are
// QPointers, so a model destroyed in the meantime reads as null instead of dangling.
SenderImageSettings::SenderImageSettings(ReadingModel* model, QWidget* parent)
    : QWidget(parent), given_(model), model_(model) {
  setObjectName(QStringLiteral("SenderImageSettings"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  noArchive_ = secondaryCaption(tr("Open an archive to change this — the setting belongs to the archive, not to this computer."),
                       this);
  noArchive_->setObjectName(QStringLiteral("noArchive"));
  outer->addWidget(noArchive_);

  content_ = new QWidget(this);
  outer->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* pickerRow = new QHBoxLayout;
  pickerRow->addWidget(new QLabel(tr("Internet access"), content_), 0, Qt::AlignTop);
  auto* choices = new QVBoxLayout;
  standard_ = new QRadioButton(tr("Standard — as set in the app's settings"), content_);
  standard_->setObjectName(QStringLiteral("standard"));
  own_ = new QRadioButton(tr("Own settings for this archive"), content_);
  own_->setObjectName(QStringLiteral("ownSettings"));
  // The group is exclusive by default: checking one of the two radio buttons unchecks the other,
  // which is why loadSwitches sets just one of them.
  auto* group = new QButtonGroup(this);
  group->addButton(standard_);
  group->addButton(own_);
  choices->addWidget(standard_);
  choices->addWidget(own_);
  pickerRow->addLayout(choices, 1);
  column->addLayout(pickerRow);

  standardMeaning_ = secondaryCaption({}, content_);
  standardMeaning_->setObjectName(QStringLiteral("standardMeaning"));
  column->addWidget(standardMeaning_);

  ownSwitches_ = new QWidget(content_);
  auto* switches = new QVBoxLayout(ownSwitches_);
  switches->setContentsMargins(0, 0, 0, 0);
  const auto addSwitch = [&](const QString& text, const char* name) {
    auto* box = new QCheckBox(text, ownSwitches_);
    box->setObjectName(QString::fromLatin1(name));
    switches->addWidget(box);
    return box;
  };
  remoteContent_ = addSwitch(tr("Load remote images, styles and fonts in messages"), "remoteContent");
  switches->addWidget(secondaryCaption(
      tr("With this on, the reading pane behaves like an ordinary mail client. It is also the largest change anyone "
         "can make to how this archive behaves: nearly all marketing mail carries a tracking pixel whose only purpose "
         "is to report that the message was opened, by whom and when — so reading an archived message becomes "
         "visible to its sender, years after it arrived. Scripts, frames and forms stay blocked whichever way this is "
         "set; none of them are needed to render mail."),
      ownSwitches_));
  openLinks_ = addSwitch(tr("Open links in messages"), "openLinks");
  switches->addWidget(secondaryCaption(
      tr("Links open in your browser rather than inside the reading pane, so an archived message is never replaced "
         "on screen by a live web page. A link in archived mail is as likely to be a phishing attempt as anything "
         "else — it was archived precisely because it arrived."),
      ownSwitches_));
  gravatar_ = addSwitch(tr("Gravatar — the picture a sender registered for their address"), "gravatar");
  bimi_ = addSwitch(tr("BIMI — the logo a sender's domain publishes"), "bimi");
  switches->addWidget(secondaryCaption(
      tr("Both are off until turned on here. Looking a picture up means asking a third party about a correspondent: "
         "Gravatar receives a hash of the address — which an address has far too little entropy to hide — and BIMI "
         "fetches the logo from the sender's own server, which tells that sender you opened their message. Results "
         "are cached, including the absence of a picture, so the same correspondent is never looked up twice."),
      ownSwitches_));
  column->addWidget(ownSwitches_);

  authorisation_ = new QWidget(content_);
  auto* authorisation = new QVBoxLayout(authorisation_);
  authorisation->setContentsMargins(0, 0, 0, 0);
  authorisation->addWidget(warningLabel(tr("This archive is kept under a regime where turning this on has to be "
                                           "authorised: a name and a reason are recorded in the audit chain."),
                                        "exclamationmark.shield", authorisation_, "authorisationNote"));
  // The two fields sit in a widget of their own so that refresh can hide them while the note above
  // them stays.
  authorisationFields_ = new QWidget(authorisation_);
  auto* fields = new QFormLayout(authorisationFields_);
  fields->setContentsMargins(0, 0, 0, 0);
  authorisedBy_ = new QLineEdit(authorisationFields_);
  authorisedBy_->setObjectName(QStringLiteral("authorisedBy"));
  reason_ = new QLineEdit(authorisationFields_);
  reason_->setObjectName(QStringLiteral("reason"));
  reason_->setPlaceholderText(tr("Why this archive may contact a third party for sender pictures"));
  fields->addRow(tr("Authorised by"), authorisedBy_);
  fields->addRow(tr("Reason"), reason_);
  authorisation->addWidget(authorisationFields_);
  column->addWidget(authorisation_);

  storedAuthorisation_ = styledLabel({}, TextStyle::caption2, true, content_, true);
  storedAuthorisation_->setObjectName(QStringLiteral("storedAuthorisation"));
  column->addWidget(storedAuthorisation_);

  auto* applyRow = new QHBoxLayout;
  notApplied_ = warningLabel(tr("Not applied yet"), "exclamationmark.circle", content_, "notApplied", false);
  applyRow->addWidget(notApplied_);
  applyRow->addStretch(1);
  apply_ = new QPushButton(tr("Apply"), content_);
  apply_->setObjectName(QStringLiteral("apply"));
  apply_->setDefault(true);
  applyRow->addWidget(apply_);
  column->addLayout(applyRow);

  // toggled also fires for changes made by code, hence the test of loading_. Going from one radio
  // button to the other fires it for both, so refresh runs twice, which does no harm because it
  // derives everything anew.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{standard_, own_, remoteContent_, openLinks_,
                                                                         gravatar_, bimi_})
    connect(button, &QAbstractButton::toggled, this, [this] {
      if (!loading_) refresh();
    });
  connect(apply_, &QPushButton::clicked, this, &SenderImageSettings::save);
  load();
}

void SenderImageSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  load();
}

// Also false once the model has been destroyed. The other methods ask this before they touch
// model_.
bool SenderImageSettings::hasArchive() const { return model_ && model_->window().hasArchive(); }

// Kept apart from load so that a refused save can put the switches back without touching the name
// and reason. With no archive the default policy fills them.
void SenderImageSettings::loadSwitches() {
  const SenderImagePolicy stored = hasArchive() ? model_->storedImagePolicy() : SenderImagePolicy::defaultPolicy();
  // Without the flag each setChecked that changes a control would run refresh while the others
  // still hold their old values.
  loading_ = true;
  (stored.followsAppDefault ? standard_ : own_)->setChecked(true);
  remoteContent_->setChecked(stored.remoteContentEnabled);
  openLinks_->setChecked(stored.openLinksEnabled);
  gravatar_->setChecked(stored.gravatarEnabled);
  bimi_->setChecked(stored.bimiEnabled);
  loading_ = false;
}

void SenderImageSettings::load() {
  // The model given at construction comes first. If there was none, or it has been destroyed, the
  // most recent window's is asked for, and if that function was not installed the panel has no
  // model and shows the noArchive note.
  model_ = given_ ? given_.data() : mostRecentModel ? mostRecentModel() : nullptr;
  // save compares this path with the open archive's before it writes anything.
  loadedArchive_ = hasArchive() ? model_->window().archivePath() : QString();
  loadSwitches();
  const SenderImagePolicy stored = hasArchive() ? model_->storedImagePolicy() : SenderImagePolicy::defaultPolicy();
  // A name already stored wins over the login name, which is only a suggestion until Apply is
  // pressed. A missing reason leaves its field empty.
  authorisedBy_->setText(orDefault(stored.authorisedBy, utf8(loginUserName())));
  reason_->setText(orDefault(stored.reason, {}));
  refresh();
}

// Under Standard the four switches do not count. With Standard stored, choosing own settings and
// ticking remote images makes this true; going back to Standard makes it false again, although the
// hidden tick is still there.
bool SenderImageSettings::changed() const {
  if (!hasArchive()) return false;
  const SenderImagePolicy stored = model_->storedImagePolicy();
  if (standard_->isChecked() != stored.followsAppDefault) return true;
  if (standard_->isChecked()) return false;
  return remoteContent_->isChecked() != stored.remoteContentEnabled ||
         openLinks_->isChecked() != stored.openLinksEnabled || gravatar_->isChecked() != stored.gravatarEnabled ||
         bimi_->isChecked() != stored.bimiEnabled;
}

// Works from the controls and the stored policy alone, so it can be called at any time outside
// loading. Without an archive it stops after swapping the content for the note, because the rest
// needs model_.
void SenderImageSettings::refresh() {
  const bool archive = hasArchive();
  noArchive_->setVisible(!archive);
  content_->setVisible(archive);
  if (!archive) return;
  const bool needsAuthorisation = model_->imagePolicyNeedsAuthorisation();
  const bool standard = standard_->isChecked();
  standardMeaning_->setVisible(standard);
  // This case has to come before the plain Standard one: under such a regime the application's own
  // switches are not what applies, so listing them would mislead.
  if (standard && needsAuthorisation) {
    standardMeaning_->setText(
        tr("Under this archive's regime, Standard means nothing is fetched and links stay closed: the app's setting is "
           "not an authorisation. To turn anything on, give this archive its own settings, with a name and a reason."));
  } else if (standard) {
    const SenderImagePolicy app = InternetAccessDefaults::policy(model_->window().preferences());
    const auto onOff = [](bool on) { return on ? tr("on") : tr("off"); };
    // The four texts are passed in one arg call, so they are put in by position in a single pass.
    standardMeaning_->setText(tr("Right now that means: remote content %1, links %2, Gravatar %3, BIMI %4. Change the "
                                 "standard for every archive under Settings › Internet.")
                                  .arg(onOff(app.remoteContentEnabled),
                                       app.openLinksEnabled ? tr("open") : tr("closed"), onOff(app.gravatarEnabled),
                                       onOff(app.bimiEnabled)));
  }
  ownSwitches_->setVisible(!standard);
  const bool anyOn = remoteContent_->isChecked() || openLinks_->isChecked() || gravatar_->isChecked() ||
                     bimi_->isChecked();
  authorisation_->setVisible(needsAuthorisation && !standard);
  // Own settings with all four switches off reach nothing, so no name or reason is asked for;
  // ticking the first one brings the fields up.
  authorisationFields_->setVisible(anyOn);

  const SenderImagePolicy stored = model_->storedImagePolicy();
  // Needs both a recorded name and a policy that departs from the default. The text below
  // dereferences authorisedBy and relies on this test.
  const bool showStored = stored.authorisedBy && stored.departsFromDefault();
  storedAuthorisation_->setVisible(showStored);
  if (showStored)
    storedAuthorisation_->setText(tr("Authorised by %1 on %2 — %3")
                                      .arg(qtext(*stored.authorisedBy), qtext(Format::dateOnly(stored.authorisedAt)),
                                           orDefault(stored.reason, {})));
  // changed leaves the name and reason aside, so editing those alone does not enable Apply.
  const bool pending = changed();
  notApplied_->setVisible(pending);
  apply_->setEnabled(pending);
}

void SenderImageSettings::save() {
  if (!hasArchive()) return;
  // The window has opened another archive since: the controls hold the settings of one it
  // no longer shows. They take the open archive's instead, and nothing is written.
  if (model_->window().archivePath() != loadedArchive_) {
    load();
    return;
  }
  // Keeps a second click from sending the same change again while the first is under way. The next
  // refresh decides its state anew.
  apply_->setEnabled(false);
  // The five switches go in by position and are all bool, so a swapped pair would still compile.
  // The order, Gravatar, BIMI, remote content, links, Standard, is not the order on screen.
  model_->setSenderImagePolicy(gravatar_->isChecked(), bimi_->isChecked(), remoteContent_->isChecked(),
                               openLinks_->isChecked(), standard_->isChecked(), authorisedBy_->text(),
                               reason_->text(), [self = QPointer(this)](bool stored) {
                                 // The answer may come after the panel has been destroyed; the
                                 // QPointer is then null and there is nothing left to update.
                                 if (!self) return;
                                 // A refusal puts the switches back; the name and reason keep what was typed.
                                 if (!stored) self->loadSwitches();
                                 // Runs after a success too: the controls are compared with what
                                 // is stored by now, which settles the "Not applied yet" note and
                                 // Apply.
                                 self->refresh();
                               });
}

}  // namespace vb
