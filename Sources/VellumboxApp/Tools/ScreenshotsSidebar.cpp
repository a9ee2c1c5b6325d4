// The sidebar over the sample archive, once as it is and once with smart folders and tags,
// its start view in a window without an archive, and the smart-folder sheet editing a
// nested filter and starting from an account. The folders and tags are shown through the
// window model only; the sample archive keeps none.
#include <QDialog>
#include <QSplitter>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Window/SidebarView.h"
#include "VellumboxApp/Views/Sheets/SmartFolderSheet.h"
#include "VellumboxApp/Model/SessionOrganisation.h"

namespace {

// The id comes from makeNew, and the counts set further down are keyed by it, so a folder has to
// be made before its count.
vb::SmartFolder folder(const std::string& name, const std::string& icon, vb::FilterNode filter) {
  vb::SmartFolder made = vb::SmartFolder::makeNew(0, vb::Date::now());
  made.name = name;
  made.icon = icon;
  made.filter = std::move(filter);
  return made;
}

// The value is text whatever the field is: a word for the subject, "1MB" for a size, "90" for a
// number of days.
vb::FilterCondition rule(vb::FilterField field, vb::FilterOperator op, const std::string& value) {
  return vb::FilterCondition{vb::UUID::random(), field, op, value};
}

bool shootSidebar(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  QWidget* sidebar = window->splitter()->widget(0);
  vb::ScreenshotSession::settle();
  bool written = session.write(sidebar, QStringLiteral("SidebarView"));

  // These are copies, taken before the shared state is overwritten below, and the end of the scene
  // puts them back. References would show the sample folders instead of the real ones by then.
  const std::vector<vb::SmartFolder> folders = model.organisation().smartFolders();
  const auto counts = model.organisation().smartFolderCounts();
  const std::vector<vb::ArchiveTag> tags = model.organisation().tags();
  using Field = vb::FilterField;
  using Op = vb::FilterOperator;
  // The nested group gives the sheet something to indent: the subject and the date must both
  // match, and one of the two inner rules is enough. A recent invoice of 3 MB without a PDF would
  // pass through the size rule.
  const vb::SmartFolder invoices =
      folder("Invoices to check", "banknote",
             vb::FilterNode::allOf({rule(Field::subject, Op::contains, "invoice"),
                                    vb::FilterNode::anyOf({rule(Field::attachmentType, Op::contains, "pdf"),
                                                           rule(Field::size, Op::greaterThan, "1MB")}),
                                    rule(Field::sentDate, Op::inLastDays, "90")}));
  const vb::SmartFolder large = folder("Large attachments", "paperclip",
                                       vb::FilterNode::allOf({rule(Field::hasAttachment, Op::isTrue, "")}));
  vb::SessionOrganisation& shared = model.session()->organisation();
  shared.setSmartFolders({invoices, large});
  shared.setSmartFolderCounts({{invoices.id, vb::SmartFolderCount{42, true, vb::Date::now(), 0, false}},
                              {large.id, vb::SmartFolderCount{1280, true, vb::Date::now(), 0, true}}});
  shared.setTags({vb::ArchiveTag{1, "Contract", "blue", {}, 12}, vb::ArchiveTag{2, "Tax 2024", "green", {}, 1340},
                  vb::ArchiveTag{3, "Urgent", "red", {}, 0}});
  vb::ScreenshotSession::settle();
  written &= session.write(sidebar, QStringLiteral("SidebarView-organised"));

  // The sheet is drawn only after its preview has a value, so the wait tests for both. Clearing
  // the sheet in the model and settling again lets the next call start without the previous sheet
  // in the window.
  const auto shootSheet = [&](const QString& name) {
    vb::ScreenshotSession::settle([&] {
      auto* sheet = dynamic_cast<vb::SmartFolderSheet*>(window->shownSheet());
      return sheet != nullptr && sheet->preview().has_value();
    });
    if (QDialog* sheet = window->shownSheet()) written &= session.saveSheet(sheet, name);
    model.setSheet(std::nullopt);
    vb::ScreenshotSession::settle();
  };
  model.organisation().editSmartFolder(invoices);
  shootSheet(QStringLiteral("SmartFolderSheet"));
  const std::vector<vb::AccountRow>& accounts = model.accounts().accounts();
  // The seed needs a name even when the archive has no accounts, so a fixed one stands in for the
  // first account's.
  const std::string account = accounts.empty() ? std::string("Sample office") : accounts.front().name;
  model.organisation().newSmartFolderSeededWithAccount(account);
  shootSheet(QStringLiteral("SmartFolderSheet-seeded"));

  // A window without an archive: the start view, with the sample archive among the recent.
  {
    // The view refers to the blank model, so the model is declared first and outlives it: the
    // block destroys them in reverse order.
    vb::AppModel blank(model.preferences());
    vb::SidebarView start(blank, {}, nullptr);
    start.resize(260, sidebar->height());
    start.show();
    vb::ScreenshotSession::settle();
    written &= session.write(&start, QStringLiteral("SidebarView-start"));
  }

  // The organisation is shared by the session, so the scene undoes its changes here, together with
  // the edited folder and the seed that the two sheets left in the window model.
  shared.setSmartFolders(folders);
  shared.setSmartFolderCounts(counts);
  shared.setTags(tags);
  model.organisation().setEditingSmartFolder(std::nullopt);
  model.organisation().setSmartFolderSeed(std::nullopt);
  vb::ScreenshotSession::settle();
  return written;
}

const bool registered = vb::registerScreenshotScene("Sidebar", shootSidebar);

}  // namespace
