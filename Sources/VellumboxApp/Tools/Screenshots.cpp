// vellumbox-screenshots <folder> [language]: makes a seeded sample archive in <folder> and
// writes a PNG of every window and sheet the application has, named after the view, drawn
// offscreen. It is how a change to a screen is reviewed (scripts/screenshots).
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Views/AboutDialog.h"
#include "VellumboxApp/Views/ArchiveToolbar.h"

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

bool write(const QPixmap& picture, const QString& name, const QDir& into) {
  const QString file = into.filePath(name + QStringLiteral(".png"));
  if (!picture.save(file)) {
    std::fprintf(stderr, "screenshots: could not write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

bool save(QWidget* widget, const QDir& into) { return write(widget->grab(), widget->objectName(), into); }

void settle() {
  for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
}

// The window with a window-modal dialog or an open menu drawn over it where it stands.
bool saveOver(QWidget* window, QWidget* over, const QPoint& at, const QString& name, const QDir& into) {
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  painter.drawPixmap(at, over->grab());
  painter.end();
  return write(picture, name, into);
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
  settle();
  written &= save(window, into);

  vb::AboutDialog about(window);
  about.show();
  settle();
  written &= save(&about, into);
  about.hide();

  window->model().open(vb::qtext((folder / "Sample.vellumbox").string()));
  // The figures of the status bar arrive from the background.
  for (int waited = 0; waited < 100 && window->model().stats().messages == 0; ++waited) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  settle();
  written &= write(window->grab(), QStringLiteral("ArchiveWindow-open"), into);

  for (QAction* entry : window->menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (menu == nullptr) continue;
    const QPoint at = window->menuBar()->actionGeometry(entry).bottomLeft() + window->menuBar()->pos();
    menu->popup(window->mapToGlobal(at));
    settle();
    written &= saveOver(window, menu, at, QStringLiteral("ArchiveWindow-menu-") + menu->objectName(), into);
    menu->hide();
  }

  vb::ActivityState activity;
  activity.title = "Importing mail from Thunderbird";
  activity.detail = "Inbox — 1,240 of 3,980 messages";
  activity.isIndeterminate = false;
  activity.fraction = 0.31;
  activity.canCancel = true;
  window->model().setActivity(activity);
  settle();
  written &= write(window->grab(), QStringLiteral("ActivityBanner"), into);
  window->model().setActivity(std::nullopt);

  // A window-modal alert drawn where it opens, below the toolbar.
  const auto saveAlert = [&](const char* objectName, const QString& name) {
    settle();
    if (auto* alert = window->findChild<QDialog*>(QString::fromLatin1(objectName))) {
      const QPoint at((window->width() - alert->width()) / 2, window->toolbar()->geometry().bottom());
      written &= saveOver(window, alert, at, name, into);
      alert->reject();
    }
    settle();
  };
  window->model().setConfirmRebuildCatalog(true);
  saveAlert("rebuildConfirmation", QStringLiteral("RebuildConfirmation"));
  window->model().setErrorTitle(QStringLiteral("Could not open the archive"));
  window->model().setErrorMessage(QStringLiteral("The folder /srv/mail/Old.vellumbox cannot be read."));
  saveAlert("errorAlert", QStringLiteral("ErrorAlert"));
  return written ? 0 : 1;
}
