// vellumbox-screenshots <folder> [language]: makes a seeded sample archive in <folder> and
// writes a PNG of every window and sheet the application has, named after the view, drawn
// offscreen. It is how a change to a screen is reviewed (scripts/screenshots).
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Views/AboutDialog.h"

namespace {

// The same messages on every run: 300 of the office-mailbox shape from seed 7.
void makeSampleArchive(const std::filesystem::path& folder) {
  if (std::filesystem::exists(folder / "archive.json")) return;
  auto archive = vb::MailArchive::create(folder, "Sample", vb::RetentionPolicy(), vb::CompressionEffort::balanced);
  vb::MailArchive::IngestOptions options("Sample office", "synthetic", std::nullopt, std::nullopt, std::nullopt,
                                         std::nullopt);
  archive->ingestAll(vb::SyntheticCorpus::realisticMailbox(300, 7), options);
  archive->close();
}

bool save(QWidget* widget, const QDir& into) {
  const QString file = into.filePath(widget->objectName() + QStringLiteral(".png"));
  if (!widget->grab().save(file)) {
    std::fprintf(stderr, "screenshots: could not write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Usage: vellumbox-screenshots <folder> [language: de, fr, it, es, en]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("VELLUMBOX_NO_TIMESTAMP", "1", 1);  // the sample archive asks no time-stamp authority
  const std::filesystem::path folder = argv[1];
  try {
    std::filesystem::create_directories(folder);
    makeSampleArchive(folder / "Sample.vellumbox");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screenshots: the sample archive could not be made: %s\n", error.what());
    return 1;
  }

  QApplication app(argc, argv);
  // Preferences of their own, so the user's stay untouched.
  vb::SettingsStore preferences(vb::qtext((folder / "preferences.json").string()));
  const std::string language = argc == 3 ? argv[2] : "en";
  const std::optional<vb::AppLanguage> chosen = vb::appLanguageFromRaw(language);
  if (!chosen || chosen == vb::AppLanguage::system) {
    std::fprintf(stderr, "screenshots: unknown language %s\n", language.c_str());
    return 2;
  }
  vb::chooseAppLanguage(preferences, *chosen);
  vb::Application application(preferences);
  const QDir into(vb::qtext(folder.string()));

  bool written = true;
  vb::ArchiveWindow* window = application.openBlankWindow();
  QApplication::processEvents();
  written &= save(window, into);

  vb::AboutDialog about(window);
  about.show();
  QApplication::processEvents();
  written &= save(&about, into);
  return written ? 0 : 1;
}
