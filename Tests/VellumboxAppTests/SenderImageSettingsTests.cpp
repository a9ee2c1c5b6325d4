// The per-archive internet access panel on real archives: what it loads, when "Apply" is
// offered, what it stores (and journals), and how a refusal puts the switches back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "MailCore/LocalHostName.h"
#include "ModelDrain.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Views/Settings/SenderImageSettings.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Runs the panel against a real archive in a scratch folder. The archive is created and closed
// first, then opened through the model, and the panel is built on that model's reading part, so a
// test has to call open before it touches any control.
class SenderImageSettingsTest : public ::testing::Test {
 protected:
  void open(std::set<ComplianceRegime> regimes) {
    archivetest::disableTimestamps();
    const fs::path folder = scratch.path() / "Mail.vellumbox";
    MailArchive::create(folder, "Mail",
                        RetentionPolicy(std::move(regimes), RetentionClass::businessCorrespondence(),
                                        RetentionClass::builtIn(), false, false, 1000),
                        CompressionEffort::balanced)
        ->close();
    testing::openAndWait(*model, qtext(folder.string()));
    ASSERT_TRUE(model->archive());
    testing::drain(*model);
    panel = std::make_unique<SenderImageSettings>(&model->reading());
    panel->show();
  }

  template <class Widget>
  Widget* child(const char* name) {
    // The lookup goes by object name and widget type together, so a wrong type gives null just as
    // a wrong name does. The name is put in the failure message because the callers use the result
    // at once.
    auto* found = panel->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // isVisibleTo asks whether the widget would be visible if the panel were, so the answer does not
  // depend on what the screen shows.
  bool shown(const char* name) { return child<QWidget>(name)->isVisibleTo(panel.get()); }
  // A click on a disabled button does nothing in Qt, so this stores only when the panel offers
  // Apply. The drain lets the work started by the click finish before the test looks at the
  // archive, the status line or the controls.
  void apply() {
    child<QPushButton>("apply")->click();
    testing::drain(*model);
  }

  // Members are destroyed in reverse order: the panel goes before the model it points into, the
  // model before its preferences, and the scratch folder last.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(preferences);
  std::unique_ptr<SenderImageSettings> panel;
};

TEST_F(SenderImageSettingsTest, StandardIsExplainedFromTheAppsOwnSetting) {
  // The preference is set before the panel exists. It must show up in the explanation of Standard
  // as "remote content on", while the archive's own four switches stay off.
  preferences.setValue(prefkey::internetRemoteContent, true);
  open({ComplianceRegime::swissGeBueV});
  EXPECT_TRUE(child<QRadioButton>("standard")->isChecked());
  for (const char* name : {"remoteContent", "openLinks", "gravatar", "bimi"}) EXPECT_FALSE(child<QCheckBox>(name)->isChecked());
  EXPECT_EQ(child<QLineEdit>("authorisedBy")->text(), qtext(currentUserName()));
  EXPECT_TRUE(child<QLineEdit>("reason")->text().isEmpty());
  EXPECT_EQ(child<QLabel>("standardMeaning")->text(),
            QStringLiteral("Right now that means: remote content on, links closed, Gravatar off, BIMI off. Change the "
                           "standard for every archive under Settings \u203A Internet."));
  EXPECT_FALSE(child<QPushButton>("apply")->isEnabled());
  EXPECT_FALSE(shown("notApplied"));
}

TEST_F(SenderImageSettingsTest, ApplyIsOfferedOnlyForARealChangeAndStoresIt) {
  open({ComplianceRegime::swissGeBueV});
  child<QRadioButton>("ownSettings")->setChecked(true);
  EXPECT_TRUE(child<QPushButton>("apply")->isEnabled());
  EXPECT_TRUE(shown("notApplied"));
  EXPECT_FALSE(shown("authorisationNote"));  // no authorising regime
  // Going back to the stored choice leaves nothing to apply, so the button is disabled again.
  child<QRadioButton>("standard")->setChecked(true);
  EXPECT_FALSE(child<QPushButton>("apply")->isEnabled());
  // A reason alone is no change to the policy.
  child<QLineEdit>("reason")->setText(QStringLiteral("only the reason"));
  EXPECT_FALSE(panel->changed());

  child<QRadioButton>("ownSettings")->setChecked(true);
  child<QCheckBox>("openLinks")->setChecked(true);
  apply();
  // Open links on its own fetches nothing when a message is opened, hence this status line;
  // Gravatar further down brings the other one.
  EXPECT_EQ(model->statusLine(), QStringLiteral("Nothing is fetched when a message is opened"));
  SenderImagePolicy stored = model->archive()->senderImagePolicy();
  EXPECT_FALSE(stored.followsAppDefault);
  EXPECT_TRUE(stored.openLinksEnabled);
  EXPECT_FALSE(stored.authorisedBy);  // no regime asks for one
  // Once stored, the controls and the archive agree again.
  EXPECT_FALSE(child<QPushButton>("apply")->isEnabled());

  child<QCheckBox>("gravatar")->setChecked(true);
  apply();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Opening a message may now fetch from other servers"));
  // The reading model already answers with the new policy, without the archive being opened again.
  EXPECT_TRUE(model->reading().effectiveImagePolicy().gravatarEnabled);
  child<QRadioButton>("standard")->setChecked(true);
  apply();
  EXPECT_EQ(model->statusLine(), QStringLiteral("This archive follows the app's standard for reaching the internet"));
  // The whole policy is compared, so it is not enough that followsAppDefault is back on.
  EXPECT_EQ(model->archive()->senderImagePolicy(), SenderImagePolicy::defaultPolicy());
}

TEST_F(SenderImageSettingsTest, AnAuthorisingRegimeNeedsANameAndAReason) {
  open({ComplianceRegime::euGDPR});
  // Only the first 45 characters are compared, which ends just after the "n" that follows "means".
  EXPECT_EQ(child<QLabel>("standardMeaning")->text().left(45),
            QStringLiteral("Under this archive's regime, Standard means n"));
  child<QRadioButton>("ownSettings")->setChecked(true);
  EXPECT_TRUE(shown("authorisationNote"));
  // Choosing own settings brings up the note, but the reason field waits until Gravatar is
  // switched on.
  EXPECT_FALSE(child<QLineEdit>("reason")->isVisibleTo(panel.get()));
  child<QCheckBox>("gravatar")->setChecked(true);
  EXPECT_TRUE(child<QLineEdit>("reason")->isVisibleTo(panel.get()));

  // The name is already filled in with the current user, so the missing reason alone causes the
  // refusal.
  apply();  // no reason given
  ASSERT_TRUE(model->errorMessage());
  EXPECT_EQ(*model->errorMessage(),
            QStringLiteral("Turning this on needs a name and a reason \u2014 both go into the audit chain."));
  // The refusal puts the controls back to what the archive has stored, which is still Standard.
  EXPECT_TRUE(child<QRadioButton>("standard")->isChecked());
  EXPECT_FALSE(child<QCheckBox>("gravatar")->isChecked());
  EXPECT_EQ(child<QLineEdit>("authorisedBy")->text(), qtext(currentUserName()));

  // The old message is cleared so that the check after the second attempt can only see a new one.
  // The switches have to be set again too, because the refusal reset them.
  model->setErrorMessage(std::nullopt);
  child<QRadioButton>("ownSettings")->setChecked(true);
  child<QCheckBox>("gravatar")->setChecked(true);
  child<QLineEdit>("authorisedBy")->setText(QStringLiteral("Dana Reviewer"));
  child<QLineEdit>("reason")->setText(QStringLiteral("Client asked for logos"));
  apply();
  EXPECT_FALSE(model->errorMessage());
  EXPECT_TRUE(shown("storedAuthorisation"));
  // The text is checked from both ends because the date in the middle changes from run to run.
  EXPECT_TRUE(child<QLabel>("storedAuthorisation")->text().startsWith(QStringLiteral("Authorised by Dana Reviewer on ")));
  EXPECT_TRUE(child<QLabel>("storedAuthorisation")->text().endsWith(QStringLiteral(" \u2014 Client asked for logos")));

  child<QRadioButton>("standard")->setChecked(true);
  apply();
  EXPECT_FALSE(shown("storedAuthorisation"));
}

TEST(SenderImageSettingsWithoutArchive, SaysTheSettingBelongsToAnArchive) {
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  SenderImageSettings panel(&model.reading());
  panel.show();
  EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("noArchive"))->isVisibleTo(&panel));
  EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("apply"))->isVisibleTo(&panel));
}

// Without a model of its own the panel takes the most recent window's when it loads, and
// Apply never writes the controls into an archive the window opened since.
TEST_F(SenderImageSettingsTest, WithoutAModelOfItsOwnItWritesOnlyTheArchiveItShows) {
  open({});
  // The hook is static and captures this fixture, so it is cleared at the end of the test; left
  // set, it would point into a destroyed object.
  SenderImageSettings::mostRecentModel = [this] { return &model->reading(); };
  SenderImageSettings borrowed(nullptr);
  borrowed.show();
  // QAbstractButton is the common base of radio buttons, check boxes and push buttons, so one
  // lookup serves them all.
  const auto control = [&](const char* name) { return borrowed.findChild<QAbstractButton*>(QString::fromLatin1(name)); };
  EXPECT_FALSE(borrowed.findChild<QWidget*>(QStringLiteral("noArchive"))->isVisibleTo(&borrowed));
  control("ownSettings")->setChecked(true);
  control("gravatar")->setChecked(true);
  EXPECT_TRUE(borrowed.changed());

  const fs::path other = scratch.path() / "Other.vellumbox";
  MailArchive::create(other, "Other",
                      RetentionPolicy({}, RetentionClass::businessCorrespondence(), RetentionClass::builtIn(), false,
                                      false, 1000),
                      CompressionEffort::balanced)
      ->close();
  // The same model now moves to another archive while the panel still holds unsaved choices made
  // for the first one.
  testing::openAndWait(*model, qtext(other.string()));
  ASSERT_EQ(model->archiveName(), QStringLiteral("Other"));
  control("apply")->click();
  testing::drain(*model);
  // The click must not carry Gravatar over: Other keeps the default policy it was created with.
  EXPECT_EQ(model->archive()->senderImagePolicy(), SenderImagePolicy::defaultPolicy());
  EXPECT_TRUE(control("standard")->isChecked()) << "the controls show the open archive's settings";
  SenderImageSettings::mostRecentModel = nullptr;
}

}  // namespace
}  // namespace vb
