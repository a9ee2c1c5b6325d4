// The message list over the sample archive: rows with every mark, a multiple selection with
// its context menu, the notes and tag chips beside a message, and the new-tag sheet.
#include <QDialog>
#include <QMenu>
#include <QPainter>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/List/MessageListModel.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/Reading/MessageNotesView.h"

namespace {

// Filings with the server's flags for the first rows, so that every mark shows once.
void showMarks(vb::AppModel& model) {
  const std::vector<vb::MessageRow>& rows = model.search().messages();
  const std::vector<std::set<std::string>> flags = {
      {}, {"\\Seen", "\\Flagged"}, {"\\Seen", "\\Answered"}, {"\\Seen"}, {"\\Draft"},
      {"\\Seen", "\\Deleted"}, {"\\Seen", "\\Flagged", "\\Answered"}, {}};
  std::map<std::int64_t, vb::Catalog::Filing> filings = model.search().mailboxOfMessage();
  for (std::size_t at = 0; at < rows.size() && at < flags.size(); ++at)
    filings[rows[at].id] = {at % 3 == 0 ? "INBOX" : "INBOX/Projects", static_cast<std::int64_t>(at % 3), flags[at]};
  model.search().setMailboxOfMessage(filings);
}

bool shootMessageList(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  vb::ScreenshotSession::settle([&] { return !model.search().messages().empty(); });
  auto* view = dynamic_cast<vb::MessageListView*>(window->findChild<QWidget*>(QStringLiteral("MessageListView")));
  if (!view || model.search().messages().size() < 6) return false;
  bool written = true;

  showMarks(model);
  model.setSelectedMessageIDs({model.search().messages()[0].id});
  vb::ScreenshotSession::settle();
  written &= session.write(window, QStringLiteral("MessageList"));

  const std::vector<vb::MessageRow>& listed = model.search().messages();
  model.setSelectedMessageIDs({listed[1].id, listed[2].id, listed[4].id});
  vb::ScreenshotSession::settle();
  vb::MessageList* list = view->list();
  QMenu* menu = list->contextMenuFor(2);
  const QPoint at = list->visualRect(list->rows()->index(2)).center();
  menu->popup(list->mapToGlobal(at));
  vb::ScreenshotSession::settle();
  written &= session.saveOver(menu, list->mapTo(window, at), QStringLiteral("MessageContextMenu"));
  menu->close();

  // The pictures under the pointer while one and while three messages are dragged, three
  // times their size on the window's background, so that shadows and edges can be judged.
  const qreal scale = 3;
  QPixmap one = vb::messageDragPicture(std::nullopt, scale), three = vb::messageDragPicture(3, scale);
  one.setDevicePixelRatio(1);  // drawn at its full pixel size
  three.setDevicePixelRatio(1);
  QPixmap dragged(one.width() + three.width(), one.height());
  dragged.fill(window->palette().color(QPalette::Window));
  {
    QPainter painter(&dragged);
    painter.drawPixmap(0, 0, one);
    painter.drawPixmap(one.width(), 0, three);
  }
  written &= session.write(dragged, QStringLiteral("MessageDragPicture"));

  // The notes beside the shown message, with one note the first time the sample is used.
  const vb::MessageRow shown = model.search().messages()[1];
  model.setSelectedMessageIDs({shown.id});
  bool read = false, hasNotes = false;
  model.reading().loadNotes(shown.id, window, [&](std::vector<vb::MessageNote> notes) {
    hasNotes = !notes.empty();
    read = true;
  });
  vb::ScreenshotSession::settle([&] { return read; });
  if (!hasNotes) {
    bool added = false;
    model.reading().addNote(shown.id,
                  QStringLiteral("Forwarded to counsel on 12 March; keep with the Orchard disclosure bundle."), window,
                  [&] { added = true; });
    vb::ScreenshotSession::settle([&] { return added; });
  }
  // The section as the reading pane shows it, under the message.
  auto* notes = dynamic_cast<vb::MessageNotesView*>(window->findChild<QWidget*>(QStringLiteral("MessageNotesView")));
  if (!notes) return false;
  notes->reload();
  vb::ScreenshotSession::settle([&] { return !notes->notes().empty(); });
  model.organisation().setTagsForSelection({{1, "Orchard matter", "green", {}, 0},
                                            {2, "Disclosed", "orange", {}, 0},
                                            {3, "Privileged", "red", {}, 0},
                                            {4, "Board minutes", "purple", {}, 0},
                                            {5, "Follow up", "grey", {}, 0}});
  vb::ScreenshotSession::settle();
  written &= session.save(notes);

  model.organisation().beginNewTag({model.search().messages()[1], model.search().messages()[2], model.search().messages()[4]});
  model.organisation().setNewTagName(QStringLiteral("Orchard matter"));
  vb::ScreenshotSession::settle([&] { return window->shownSheet() != nullptr; });
  if (QDialog* sheet = window->shownSheet()) {
    written &= session.saveSheet(sheet, QStringLiteral("NewTagSheet"));
    sheet->reject();
  }
  vb::ScreenshotSession::settle();
  return written;
}

const bool registered = vb::registerScreenshotScene("MessageList", shootMessageList);

}  // namespace
