// vellumbox-screenshots <folder> [language]: makes a seeded sample archive in <folder> and
// writes a PNG of every window and sheet the application has, named after the view, drawn
// offscreen. It is how a change to a screen is reviewed (scripts/screenshots).
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Views/AboutDialog.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/ArchiveToolbar.h"
#include "VellumboxApp/Views/ArchiveWindow.h"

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

std::map<std::string, vb::ScreenshotScene>& scenes() {
  static std::map<std::string, vb::ScreenshotScene> registered;
  return registered;
}

}  // namespace

namespace vb {

bool registerScreenshotScene(const char* name, ScreenshotScene scene) {
  scenes().emplace(name, std::move(scene));
  return true;
}

bool ScreenshotSession::write(const QPixmap& picture, const QString& name) const {
  const QString file = into.filePath(name + QStringLiteral(".png"));
  if (!picture.save(file)) {
    std::fprintf(stderr, "screenshots: could not write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

bool ScreenshotSession::save(QWidget* widget) const { return write(widget->grab(), widget->objectName()); }

bool ScreenshotSession::saveOver(QWidget* over, const QPoint& at, const QString& name) const {
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  painter.drawPixmap(at, over->grab());
  painter.end();
  return write(picture, name);
}

bool ScreenshotSession::saveSheet(QWidget* sheet, const QString& name) const {
  const QPoint at((window->width() - sheet->width()) / 2, window->toolbar()->geometry().bottom());
  return saveOver(sheet, at, name);
}

void ScreenshotSession::settle(const std::function<bool()>& waitFor) {
  for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
  for (int waited = 0; waitFor && !waitFor() && waited < 100; ++waited) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
  }
  for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
}

}  // namespace vb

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
  vb::ScreenshotSession session{window, into};
  vb::ScreenshotSession::settle();
  written &= session.save(window);

  vb::AboutDialog about(window);
  about.show();
  vb::ScreenshotSession::settle();
  written &= session.save(&about);
  about.hide();

  window->model().open(vb::qtext((folder / "Sample.vellumbox").string()));
  // The figures of the status bar, the list's count and the shown message arrive from the
  // background.
  vb::ScreenshotSession::settle([&] {
    vb::AppModel& model = window->model();
    return model.stats().messages > 0 && model.detail() && model.threadPool().activeThreadCount() == 0;
  });
  written &= session.write(window->grab(), QStringLiteral("ArchiveWindow-open"));

  for (auto& [name, scene] : scenes()) {
    if (!scene(session)) {
      std::fprintf(stderr, "screenshots: the scene %s failed\n", name.c_str());
      written = false;
    }
    vb::ScreenshotSession::settle();
  }
  return written ? 0 : 1;
}

