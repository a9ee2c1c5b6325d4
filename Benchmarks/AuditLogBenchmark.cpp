// AuditLogBenchmark [--entries <n>] [--keep <archive folder>]
//
// The audit log screen over a journal of a million entries (or <n>) on the offscreen
// platform: how long the main thread was blocked at most, and how often for more than
// 16 ms, while the screen came up with its first rows, while its filter menu first opened,
// while the filter changed, while a search ran and while the list was scrolled from top to
// bottom; and how long each took until its rows were shown. The journal is written through the engine's AuditJournal into
// a fresh archive, which --keep leaves behind (an existing one is reused).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Compliance/AuditLogView.h"

using namespace vb;
using Clock = std::chrono::steady_clock;

namespace {

// The busy kinds of entry a long-lived archive collects, with details of every shape. None
// claims a stored message or a seal, which the archive would look for on opening.
void writeJournal(const std::filesystem::path& archiveFolder, long entries) {
  {
    setenv("VELLUMBOX_NO_TIMESTAMP", "1", 1);
    auto archive = MailArchive::create(archiveFolder, "Benchmark", RetentionPolicy(), CompressionEffort::fast);
    archive->close();
  }
  AuditJournal journal(archiveFolder / "chain" / "journal.jsonl");
  const AuditAction actions[] = {AuditAction::messageRead,       AuditAction::messageRead,
                                 AuditAction::searchPerformed,   AuditAction::messageExported,
                                 AuditAction::tagApplied,        AuditAction::syncStarted,
                                 AuditAction::syncFinished,      AuditAction::noteAdded,
                                 AuditAction::retentionApplied,  AuditAction::integrityVerified};
  journal.beginBatch();
  for (long i = journal.count(); i < entries; ++i) {
    const AuditAction action = actions[i % std::size(actions)];
    AuditEntry::Details details{{"folder", "INBOX/Clients/" + std::to_string(i % 97)},
                                {"digest", std::to_string(i * 7919) + "a7f3c2"}};
    if (i % 50 == 0) details["criteria"] = R"({"participants":["anna@example.org"],"searchTerms":["lease"]})";
    journal.append(action, "message " + std::to_string(i), std::move(details), "office@host");
    if (i % 100000 == 0) std::cerr << "journal: " << i << " entries\n";
  }
  journal.endBatch();
}

// The main thread's longest stretches away from its event loop while `done` is not yet true.
struct Phase {
  std::string name;
  double untilDone = 0;  // ms
  double longest = 0;    // ms
  long over16 = 0;
};

Phase measure(const std::string& name, const std::function<void()>& start, const std::function<bool()>& done) {
  Phase phase{name};
  const auto begin = Clock::now();
  auto last = Clock::now();
  const auto lap = [&] {
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last).count();
    phase.longest = std::max(phase.longest, ms);
    if (ms > 16.0) ++phase.over16;
    last = now;
  };
  start();
  lap();
  while (!done() && Clock::now() - begin < std::chrono::seconds(300)) {
    QApplication::processEvents(QEventLoop::AllEvents, 2);
    lap();
  }
  // A few more turns: what the result sets off on the main thread counts too.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    lap();
  }
  phase.untilDone = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  return phase;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  long entries = 1000000;
  std::filesystem::path folder;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--entries") entries = parseInteger<long>(argv[++i]).value_or(entries);
    else if (option == "--keep") folder = argv[++i];
  }
  const bool keep = !folder.empty();
  if (!keep) folder = std::filesystem::temp_directory_path() / ("vellumbox-auditlog-" + std::to_string(getpid()) + ".vellumbox");
  if (!std::filesystem::exists(folder)) {
    const auto start = Clock::now();
    writeJournal(folder, entries);
    std::cout << "journal of " << entries << " entries written in "
              << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
  }

  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  model.open(qtext(folder.string()));
  while (model.isOpening()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!model.archive()) {
    std::cerr << "could not open " << folder << ": " << utf8(model.errorMessage().value_or(QString())) << "\n";
    return 1;
  }
  model.threadPool().waitForDone();
  QApplication::processEvents();

  // The window is up before the screen comes, as when the sidebar switches to it; its
  // toolbar's search field stands in for what the window has drawn before, so that the
  // screen is not charged with what a process pays once for its first text and styled field.
  QWidget window;
  window.resize(640, 900);
  auto* toolbarSearch = new QLineEdit(QStringLiteral("Search"), &window);
  toolbarSearch->setClearButtonEnabled(true);
  window.show();
  QApplication::processEvents();
  AuditLogView* view = nullptr;
  std::vector<Phase> phases;
  const auto loaded = [&] { return !model.compliance().loadingAuditLog() && view && view->rows()->rowCount() > 0; };
  phases.push_back(measure("first rows shown", [&] {
    view = new AuditLogView(model.compliance(), &window);
    view->resize(640, 900);
    view->show();
  }, loaded));

  // The filter menu is made when it first opens.
  QMenu* menu = view->findChild<QToolButton*>(QStringLiteral("filter"))->menu();
  phases.push_back(measure("filter menu opened", [&] { menu->popup(window.mapToGlobal(QPoint(10, 10))); },
                           [&] { return menu->isVisible(); }));
  menu->hide();
  QAction* integrity = nullptr;
  for (QAction* item : menu->actions())
    if (item->text().startsWith(QStringLiteral("All Integrity"))) integrity = item;
  phases.push_back(measure("filter changed to a category", [&] { integrity->trigger(); }, loaded));
  phases.push_back(measure("filter changed to an action", [&] {
    model.compliance().setAuditFilter(AuditFilter{AuditAction::tagApplied});
  }, loaded));
  auto* search = view->findChild<QLineEdit*>(QStringLiteral("search"));
  phases.push_back(measure("search over the newest entries", [&] {
    model.compliance().setAuditFilter(AuditFilter{});
    search->setText(QStringLiteral("Clients/42"));
    emit search->returnPressed();
  }, loaded));

  // Scrolled a third of the view per frame, drawn into a pixmap as the offscreen platform
  // may skip repaints.
  QListView* list = view->list();
  QScrollBar* bar = list->verticalScrollBar();
  QPixmap canvas(list->viewport()->size());
  Phase scroll{"scrolled top to bottom"};
  const auto scrollStart = Clock::now();
  for (int frame = 0; frame < 100000; ++frame) {
    const auto start = Clock::now();
    bar->setValue(bar->value() + window.height() / 3);
    QApplication::processEvents();
    list->viewport()->render(&canvas);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    scroll.longest = std::max(scroll.longest, ms);
    if (ms > 16.0) ++scroll.over16;
    if (bar->value() >= bar->maximum() && !view->rows()->canFetchMore({})) break;
  }
  scroll.untilDone = std::chrono::duration<double, std::milli>(Clock::now() - scrollStart).count();
  phases.push_back(scroll);

  std::cout << "journal: " << model.archive()->journal().count() << " entries; list: " << view->rows()->rowCount()
            << " rows of " << model.compliance().auditEntries().size() << " loaded\n";
  bool blocked = false;
  for (const Phase& phase : phases) {
    std::cout << phase.name << ": " << phase.untilDone << " ms in all, main thread blocked at most " << phase.longest
              << " ms, " << phase.over16 << " times over 16 ms\n";
    blocked |= phase.longest > 16.0;
  }
  std::cout << (blocked ? "SLOW: the main thread was blocked for more than 16 ms\n"
                        : "the main thread was never blocked for more than 16 ms\n");
  model.close();
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
