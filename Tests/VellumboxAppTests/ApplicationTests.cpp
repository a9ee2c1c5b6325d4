// The Qt layers on the offscreen platform: the settings file, the interface language
// across a restart, the compiled translations, the About box and the blank window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string_view>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Support/ProgressPhrase.h"
#include "VellumboxApp/Views/Window/AboutDialog.h"

namespace vb {
namespace {

// Exercises the application's Qt layer: settings written to a file, the interface language, number
// formats, the About box, and starting and quitting. A restart is played by building a second
// settings store on the same file. Choosing a language only saves it, and the separate install
// step puts it into effect, so tests call the two in that order. The installed language, the
// formatter's locale and the open windows belong to the whole process, which is why the fixture
// clears them after each test. The last test needs no fixture, as it runs the program as a process
// of its own.
class ApplicationLayer : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so a language or window left behind cannot change the result
  // of the next one.
  void TearDown() override {
    removeInterfaceLanguage();
    FormatterCache::shared().setLocale("en_US");
    // Menus and dialogs are windows too, and go with the window that owns them.
    QList<QPointer<QWidget>> windows;
    // The windows are collected first and deleted afterwards. If deleting one takes another with
    // it, its QPointer turns null, and deleting null does nothing.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->parentWidget() == nullptr) windows << widget;
    for (const QPointer<QWidget>& window : windows) delete window.data();
  }
  QString settingsFile() const { return qtext((scratch_.path() / "preferences.json").string()); }

 private:
  testing::ScratchFolder scratch_{"app"};
};

TEST_F(ApplicationLayer, SettingsKeepTheirTypesInTheFile) {
  {
    // The first store is synced and destroyed before the second one reads, so the values below
    // come from the file and not from memory.
    SettingsStore store(settingsFile());
    store.setValue(prefkey::reopenLastArchive, false);
    // The text "true" sits next to a real boolean on purpose: a reader that guessed types from the
    // text would return the wrong kind here.
    store.setValue(prefkey::personDisplay, std::string("true"));
    store.setValue(prefkey::pageSize, std::int64_t{500});
    store.setValue(prefkey::messageFontSize, 14.5);
    // The umlaut checks that paths outside ASCII survive the way through the file, and the two
    // entries that their order does.
    store.setValue(prefkey::recentArchives, std::vector<std::string>{"/srv/Büro.vellumbox", "/srv/B.vellumbox"});
    store.sync();
  }
  // The paths of the archives opened lately are nobody else's business.
  for (const auto& [path, mode] : {std::pair{settingsFile(), 0600u}, {QFileInfo(settingsFile()).absolutePath(), 0700u}}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits that stat reports along with the permissions: 0100600 for
    // a regular file becomes 0600.
    EXPECT_EQ(info.st_mode & 0777, mode) << path.toStdString();
  }
  SettingsStore reread(settingsFile());
  EXPECT_EQ(reread.value(prefkey::reopenLastArchive), PreferenceValue(false));
  EXPECT_EQ(reread.value(prefkey::personDisplay), PreferenceValue(std::string("true")));
  EXPECT_EQ(readInteger(reread, prefkey::pageSize), 500);
  EXPECT_EQ(readDouble(reread, prefkey::messageFontSize), 14.5);
  EXPECT_EQ(readStrings(reread, prefkey::recentArchives),
            (std::vector<std::string>{"/srv/Büro.vellumbox", "/srv/B.vellumbox"}));
  EXPECT_FALSE(reopensLastArchive(reread));
  reread.remove(prefkey::pageSize);
  // A removed key reads as no value at all, not as zero.
  EXPECT_FALSE(reread.value(prefkey::pageSize));
}

TEST_F(ApplicationLayer, TheLanguageChoiceAppliesFromTheNextStart) {
  {
    SettingsStore store(settingsFile());
    // With no choice saved, the system's list decides, and en-US is matched by its language part.
    EXPECT_EQ(installInterfaceLanguage(store, {QStringLiteral("en-US")}), QStringLiteral("en"));
    chooseAppLanguage(store, AppLanguage::german);
    // The running interface stays as it started.
    EXPECT_EQ(translated("No archive"), "No archive");
    store.sync();
  }
  // A new store on the same file plays the next start of the program.
  SettingsStore restarted(settingsFile());
  EXPECT_EQ(currentAppLanguage(restarted), AppLanguage::german);
  // The saved choice wins over the system's French.
  EXPECT_EQ(installInterfaceLanguage(restarted, {QStringLiteral("fr-CH")}), QStringLiteral("de"));
  EXPECT_EQ(translated("No archive"), "Kein Archiv");
  EXPECT_EQ(label(AppLanguage::system), "Systemsprache");

  chooseAppLanguage(restarted, AppLanguage::system);
  // Back on the system setting, the list passed in counts again. Installing a second time also has
  // to replace the German texts already loaded.
  EXPECT_EQ(installInterfaceLanguage(restarted, {QStringLiteral("it-CH")}), QStringLiteral("it"));
  EXPECT_EQ(translated("No archive"), "Nessun archivio");
}

// Numbers read the way the interface language writes them, whatever the system's region;
// the region only counts where the system speaks that language.
TEST_F(ApplicationLayer, NumbersAreWrittenTheWayTheInterfaceLanguageWritesThem) {
  struct Case {
    const char* language;
    const char* system;
    const char* share;
    const char* size;
  };
  // The region is kept only where the languages agree: German on a Swiss German system writes
  // 34.2, while Italian on the same system ignores that region and writes 34,2.
  const Case cases[] = {{"es", "en_US", "34,2 %", "6,8"}, {"fr", "en_GB", "34,2 %", "6,8"},
                        {"it", "de_CH", "34,2 %", "6,8"}, {"de", "en_US", "34,2 %", "6,8"},
                        {"de", "de_CH", "34.2 %", "6.8"}, {"en", "de_DE", "34.2 %", "6.8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " on " + c.system);
    FormatterCache::shared().setLocale(
        utf8(interfaceLocale(QString::fromLatin1(c.language), QLocale(QString::fromLatin1(c.system))).name()));
    EXPECT_EQ(Format::percent(34.2), c.share);
    // Only the three leading characters are compared, which leaves the unit out. Units are powers
    // of 1000: 6,800,000 bytes give 6.8, whereas powers of 1024 would give 6.5.
    EXPECT_EQ(FormatterCache::shared().bytes(6'800'000).substr(0, 3), c.size);
  }
  FormatterCache::shared().setLocale("en_US");
}

// Every text of the tables exists in every language, and a translation never changes the
// placeholders its English text carries.
TEST_F(ApplicationLayer, EveryLanguageTranslatesTheTables) {
  SettingsStore store(settingsFile());
  struct Expected {
    AppLanguage language;
    const char* archived;
    const char* unknownSender;
    const char* seals;
  };
  const Expected expected[] = {
      {AppLanguage::german, "Nachricht archiviert", "(unbekannter Absender)", "Siegel werden geprüft"},
      {AppLanguage::french, "Message archivé", "(expéditeur inconnu)", "Contrôle des sceaux"},
      {AppLanguage::italian, "Messaggio archiviato", "(mittente sconosciuto)", "Controllo dei sigilli"},
      {AppLanguage::spanish, "Mensaje archivado", "(remitente desconocido)", "Comprobando los sellos"},
      {AppLanguage::english, "Message archived", "(unknown sender)", "Checking the seals"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(rawValue(e.language)));
    chooseAppLanguage(store, e.language);
    // The list of system languages can stay empty because the saved choice decides.
    installInterfaceLanguage(store, {});
    EXPECT_EQ(label(AuditAction::messageIngested), e.archived);
    EXPECT_EQ(format(PersonDisplay::name, std::nullopt, std::nullopt), e.unknownSender);
    // Only the wording before the dash is translated. The count "3 of 9" comes out unchanged in
    // every language.
    EXPECT_EQ(ProgressPhrase::localised(std::string("Checking the seals \u2014 3 of 9")),
              std::string(e.seals) + " \u2014 3 of 9");
    // English is left out since its label equals the English text by definition. Elsewhere
    // equality is taken as a missing translation, so a new action needs a different wording in
    // each language.
    if (e.language != AppLanguage::english) {
      for (AuditAction action : auditaction::allCases)
        EXPECT_NE(label(action), englishLabel(action)) << englishLabel(action);
    }
    RetentionPolicy policy;
    policy.financialYearEndMonth = 6;
    const std::string counting = Format::retentionCounting(policy);
    // Finding the number shows that a value was filled in, and the absence of a percent sign that
    // no placeholder was left over.
    EXPECT_NE(counting.find("10"), std::string::npos) << counting;
    EXPECT_EQ(counting.find('%'), std::string::npos) << counting;
  }
}

TEST_F(ApplicationLayer, AboutBoxShowsVersionCreditsAndCopyright) {
  SettingsStore store(settingsFile());
  chooseAppLanguage(store, AppLanguage::french);
  installInterfaceLanguage(store, {});
  AboutDialog about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("À propos de Vellumbox"));
  const QString version = about.findChild<QLabel*>(QStringLiteral("version"))->text();
  // Only the start is compared, so what follows the opening bracket may change between builds.
  EXPECT_TRUE(version.startsWith(QStringLiteral("Version 1.0.0 ("))) << utf8(version);
  const QString credits = about.findChild<QLabel*>(QStringLiteral("credits"))->text();
  EXPECT_TRUE(credits.contains(QStringLiteral("<a href=\"https://brackenfield.ch\">brackenfield.ch</a>")));
  EXPECT_TRUE(credits.contains(QStringLiteral("Brackenfield AG \u00B7 ")));  // the maker itself is no link
  // Counting the opening tags makes sure that the one link checked above is the only one.
  EXPECT_EQ(credits.count(QStringLiteral("<a ")), 1);
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("copyright"))->text(), qtext(Branding::copyright()));
}

// Starts the application as the program does, finds the blank window and quits.
TEST_F(ApplicationLayer, StartsWithTheBlankWindowAndQuits) {
  SettingsStore store(settingsFile());
  Application application(store);
  ArchiveWindow* window = application.openBlankWindow();
  QString seenTitle;
  // A timer of zero fires once exec runs the event loop, when the window can be seen. The captured
  // locals stay valid because exec returns before they go out of scope.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QStringLiteral("ArchiveWindow") && widget->isVisible())
        seenTitle = widget->windowTitle();
    window->close();  // the last window: the application quits
  });
  QTimer guard;  // fires only when closing the last window failed to quit
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  // The guard allows ten seconds and then ends the loop with 1, so a hang becomes a failed
  // comparison with 0 below.
  guard.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  // The title stays empty if no visible window of that name was found, so this also checks that
  // the window was shown.
  EXPECT_EQ(seenTitle, QStringLiteral("No archive"));
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

// Without a display, or with one the environment names that is not there, the program says
// so in one line that names the command-line tool and ends with status 1: no abort, no core,
// no advice to reinstall.
TEST(ApplicationStart, ADisplayThatIsMissingOrCannotBeReachedIsRefusedInOneLine) {
  // A local X server keeps its socket under the display's number. Counting up from 177 to the
  // first number without a socket gives a display that cannot be reached on this machine.
  int unused = 177;
  while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) ++unused;
  // A null display leaves the variable unset, an empty one sets it to nothing, and the word
  // "unused" is replaced by the free number, such as :177.
  const struct {
    const char* display;
    const char* says;
    const char* platform = nullptr;
    const char* never = nullptr;
  } cases[] = {{nullptr, "no display"},
               {"", "no display"},
               {"unused", "cannot be reached"},
               // A platform without its plugin is the cause, not the display the environment names.
               {"unused", "the display platform \"wayland\" (QT_QPA_PLATFORM=wayland) cannot be used", "wayland", "DISPLAY="}};
  for (const auto& shape : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the platform or display of the test run and could start
    // normally instead of refusing.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) environment.remove(QString::fromLatin1(name));
    if (shape.platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(shape.platform));
    // Tests the pointer and not the text, which keeps the unset and the empty variable apart.
    if (shape.display)
      environment.insert(QStringLiteral("DISPLAY"), std::string_view(shape.display) == "unused"
                                                        ? QStringLiteral(":%1").arg(unused)
                                                        : QString::fromLatin1(shape.display));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VB_APP_PATH), {});
    // A program that starts after all would keep running, so the wait of 60 seconds ends in a
    // failure here.
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    SCOPED_TRACE(errors.toStdString());
    // The exit code means something only after a normal exit. A crash or an abort is caught by
    // this line.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Skipping empty parts drops the piece after the final line break. The assertion also guards
    // the calls to front below.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(QString::fromLatin1(shape.says)));
    if (shape.never) EXPECT_FALSE(lines.front().contains(QString::fromLatin1(shape.never)));
    EXPECT_TRUE(lines.front().contains(QStringLiteral("`vellumbox`")));
  }
}

}  // namespace
}  // namespace vb
