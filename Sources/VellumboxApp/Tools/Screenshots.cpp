// vellumbox-screenshots <folder> [language]: makes a seeded sample archive in <folder> and
// writes a PNG of every window and sheet the application has, named after the view, drawn
// offscreen. It is how a change to a screen is reviewed (scripts/screenshots).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/Window/AboutDialog.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Model/OrganisationModel.h"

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

// Whether part of a control lies beyond the side of its window (a sheet is a window of its
// own) or of a parent that clips it: a person cannot reach what is cut off there (no sheet
// scrolls sideways).
bool cutAtTheSide(QWidget* control) {
  QWidget* root = control->window();
  const int left = control->mapTo(root, QPoint(0, 0)).x();
  const int right = left + control->width();
  for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
    const int parentLeft = parent == root ? 0 : parent->mapTo(root, QPoint(0, 0)).x();
    if (left < parentLeft || right > parentLeft + parent->width()) return true;
    if (parent == root) break;
  }
  return false;
}

// The texts a person reads in `root` and its visible children, one a line, rich text as
// plain text; a list's rows stop after the first hundred. A control cut off at the side is
// listed once more, marked "✂ ".
QStringList shownTexts(QWidget* root) {
  QStringList texts;
  const auto add = [&texts](const QString& text) {
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    if (!plain.trimmed().isEmpty()) texts << plain.simplified();
  };
  QList<QWidget*> widgets{root};
  widgets << root->findChildren<QWidget*>();
  add(root->windowTitle());
  for (QWidget* widget : widgets) {
    if (widget != root && !widget->isVisibleTo(root)) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) add(label->text());
    if (auto* text = dynamic_cast<vb::WrappedTextView*>(widget)) add(text->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      add(button->text());
      if (widget->width() > 0 && cutAtTheSide(widget)) texts << QStringLiteral("✂ ") + button->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) add(group->title());
    if (auto* field = qobject_cast<QLineEdit*>(widget)) add(field->placeholderText());
    if (auto* choice = qobject_cast<QComboBox*>(widget)) add(choice->currentText());
    if (auto* tabs = qobject_cast<QTabBar*>(widget))
      for (int index = 0; index < tabs->count(); ++index) add(tabs->tabText(index));
    if (auto* menu = qobject_cast<QMenu*>(widget))
      for (QAction* action : menu->actions()) add(action->text());
    if (auto* list = qobject_cast<QAbstractItemView*>(widget); list && list->model()) {
      const QAbstractItemModel* model = list->model();
      for (int column = 0; column < model->columnCount(); ++column)
        add(model->headerData(column, Qt::Horizontal).toString());
      for (int row = 0; row < std::min(model->rowCount(), 100); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
          add(model->index(row, column).data().toString());
    }
  }
  return texts;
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

bool ScreenshotSession::write(QWidget* widget, const QString& name) const {
  return write(widget->grab(), name) && writeTexts({widget}, name);
}

bool ScreenshotSession::writeTexts(std::initializer_list<QWidget*> widgets, const QString& name) const {
  QStringList lines;
  for (QWidget* widget : widgets) lines << shownTexts(widget);
  QFile file(into.filePath(name + QStringLiteral(".txt")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "screenshots: could not write %s\n", file.fileName().toLocal8Bit().constData());
    return false;
  }
  file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
  return true;
}

bool ScreenshotSession::save(QWidget* widget) const { return write(widget, widget->objectName()); }

bool ScreenshotSession::saveOver(QWidget* over, const QPoint& at, const QString& name) const {
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  painter.drawPixmap(at, over->grab());
  painter.end();
  return write(picture, name) && writeTexts({window, over}, name);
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
  // The archive's shared figures are read again once the first reads have landed, and the
  // pane is drawn anew when they land: idle twice over is idle.
  const auto opened = [&] {
    vb::AppModel& model = window->model();
    return model.organisation().stats().messages > 0 && model.reading().detail() &&
           model.threadPool().activeThreadCount() == 0 && model.session()->threadPool().activeThreadCount() == 0;
  };
  vb::ScreenshotSession::settle(opened);
  vb::ScreenshotSession::settle(opened);
  written &= session.write(window, QStringLiteral("ArchiveWindow-open"));

  for (auto& [name, scene] : scenes()) {
    if (!scene(session)) {
      std::fprintf(stderr, "screenshots: the scene %s failed\n", name.c_str());
      written = false;
    }
    vb::ScreenshotSession::settle();
  }
  return written ? 0 : 1;
}

