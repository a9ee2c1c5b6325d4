// The compliance and policy sheets over the sample archive: the control report, an
// erasure request under review and one that matched nothing, the completeness check, the
// retention review, a new legal hold, the policy sheet's five tabs (one with its warning
// about disposal without encryption) and the class and rule editors.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Compliance/PolicySheet.h"

namespace {

// Presents the sheet through the window, lets `shoot` fill it in and draw it, then closes it.
bool withSheet(vb::ScreenshotSession& session, vb::AppSheet which, const std::function<bool(QDialog*)>& shoot) {
  // The sheet is opened by setting the model's state, not by constructing a dialog, so it exists
  // only after settle() has let the window react. If the window shows none, `shoot` is not called
  // and the result is false.
  vb::ArchiveWindow* window = session.window;
  window->model().setSheet(which);
  vb::ScreenshotSession::settle();
  QDialog* sheet = window->shownSheet();
  if (sheet == nullptr) return false;
  const bool written = shoot(sheet);
  // Reject and settle before returning, so that this sheet is out of the way when the next
  // withSheet() call asks the window for its own.
  sheet->reject();
  vb::ScreenshotSession::settle();
  return written;
}

bool drawn(vb::ScreenshotSession& session, QDialog* sheet, const QString& name) {
  // Callers change fields just before this call; settling first gets those changes into the
  // picture.
  vb::ScreenshotSession::settle();
  return session.saveSheet(sheet, name);
}

bool shootComplianceSheets(vb::ScreenshotSession& session) {
  vb::AppModel& model = session.window->model();
  // Results are joined with &=, which does not short-circuit: a sheet that could not be drawn
  // makes the scene return false, but the sheets after it are still attempted.
  bool written = withSheet(session, vb::AppSheet::controlReport, [&](QDialog* sheet) {
    sheet->findChild<QLineEdit*>(QStringLiteral("role"))->setText(QStringLiteral("Leiterin Finanzen"));
    return drawn(session, sheet, QStringLiteral("ControlReportSheet"));
  });

  written &= withSheet(session, vb::AppSheet::newHold, [&](QDialog* sheet) {
    sheet->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Orchard Street tenancy"));
    sheet->findChild<QLineEdit*>(QStringLiteral("participants"))->setText(QStringLiteral("orchard-estates.ch"));
    // The date range is switched on without setting dates, so the picture shows the dates the
    // sheet itself starts with.
    sheet->findChild<QCheckBox*>(QStringLiteral("useDateRange"))->setChecked(true);
    return drawn(session, sheet, QStringLiteral("NewHoldSheet"));
  });

  // The first listed message with a sender supplies the address, so the review below has at least
  // that message to look for. The string stays empty if no row has a sender.
  std::string address;
  for (const vb::MessageRow& row : model.search().messages())
    if (row.fromAddress && !row.fromAddress->empty()) {
      address = *row.fromAddress;
      break;
    }
  // Three pictures come from one open sheet: before any review, after a review for a sender in the
  // sample, and after one for an address that fits nobody. The order matters, because the first
  // picture needs the sheet untouched.
  written &= withSheet(session, vb::AppSheet::erasureRequest, [&](QDialog* sheet) {
    bool shot = drawn(session, sheet, QStringLiteral("ErasureRequestSheet-empty"));
    auto* participant = sheet->findChild<QLineEdit*>(QStringLiteral("participant"));
    participant->setText(vb::qtext(address));
    sheet->findChild<QPushButton*>(QStringLiteral("review"))->click();
    // The click only starts the review. Its result is ready to draw once the model no longer
    // reports a review in progress.
    vb::ScreenshotSession::settle([&] { return !model.compliance().reviewingErasure(); });
    // The confirmation field is looked up after the review and may be absent, so it is filled only
    // if found.
    if (auto* confirmation = sheet->findChild<QLineEdit*>(QStringLiteral("confirmation")))
      confirmation->setText(QStringLiteral("dispose"));
    shot &= drawn(session, sheet, QStringLiteral("ErasureRequestSheet"));
    // The top-level domain .invalid is reserved and never assigned, so no real correspondent can
    // have this address.
    participant->setText(QStringLiteral("nobody@example.invalid"));
    sheet->findChild<QPushButton*>(QStringLiteral("review"))->click();
    vb::ScreenshotSession::settle([&] { return !model.compliance().reviewingErasure(); });
    shot &= drawn(session, sheet, QStringLiteral("ErasureRequestSheet-noMatches"));
    return shot;
  });

  // Clear any report left from earlier, so that the sheet does not open on an old result.
  model.compliance().setGapReport(std::nullopt);
  written &= withSheet(session, vb::AppSheet::gaps, [&](QDialog* sheet) {
    // The settle in withSheet() does not wait for the search for gaps to end; this one does, so
    // the picture shows a finished check.
    vb::ScreenshotSession::settle([&] { return !model.compliance().findingGaps(); });
    return drawn(session, sheet, QStringLiteral("GapsSheet"));
  });

  written &= withSheet(session, vb::AppSheet::retention, [&](QDialog* sheet) {
    vb::ScreenshotSession::settle([&] { return !model.compliance().reviewingRetention(); });
    return drawn(session, sheet, QStringLiteral("RetentionSheet"));
  });

  written &= withSheet(session, vb::AppSheet::policy, [&](QDialog* dialog) {
    // The cast is unchecked and relies on AppSheet::policy being shown as a PolicySheet; another
    // dialog type there would make the calls below undefined.
    auto* sheet = static_cast<vb::PolicySheet*>(dialog);
    auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("tabs"));
    bool shot = true;
    // The names follow the order of the tabs, since one index picks both: tab 2 is saved as
    // PolicySheet-rules. A tab added or moved in the sheet needs the same change here and in the
    // loop's bound.
    const QString names[] = {QStringLiteral("PolicySheet-disposal"), QStringLiteral("PolicySheet-classes"),
                             QStringLiteral("PolicySheet-rules"), QStringLiteral("PolicySheet-regimes"),
                             QStringLiteral("PolicySheet-organisation")};
    // Chosen before the loop, so that the first tab is already drawn with manual approval
    // selected.
    sheet->findChild<QRadioButton*>(QStringLiteral("manualApproval"))->click();
    for (int tab = 0; tab < 5; ++tab) {
      tabs->setCurrentIndex(tab);
      shot &= drawn(session, sheet, names[tab]);
    }
    // The editor is looked for as a child of the sheet straight after this call, so editClass()
    // has to return while the editor is still open.
    sheet->editClass(sheet->draft().newClass());
    if (auto* editor = sheet->findChild<QDialog*>(QStringLiteral("RetentionClassEditor"))) {
      shot &= drawn(session, editor, QStringLiteral("RetentionClassEditor"));
      editor->reject();
    }
    vb::RetentionRule rule = sheet->draft().newRule();
    rule.name = "Invoices from accounting";
    rule.folders = {"Finance"};
    rule.subjectContains = {"Invoice", "Rechnung"};
    vb::ScreenshotSession::settle();  // the class editor goes first
    sheet->editRule(rule);
    if (auto* editor = sheet->findChild<QDialog*>(QStringLiteral("RetentionRuleEditor"))) {
      shot &= drawn(session, editor, QStringLiteral("RetentionRuleEditor"));
      editor->reject();
    }
    return shot;
  });
  return written;
}

// The scene registers itself as this constant is initialised, so no other code has to call it. The
// unnamed namespace lets other scene files use the same name.
const bool registered = vb::registerScreenshotScene("ComplianceSheets", shootComplianceSheets);

}  // namespace
