// The message list on real archives: rows and their marks, paging as the list scrolls, the
// selection bound to the window model, the context menu's targets and every command, and
// messages dragged out as .eml files.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <future>
#include <sys/stat.h>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "MessageListTestSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Views/List/MessageContextMenu.h"
#include "VellumboxApp/Views/List/MessageListModel.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/List/MessageRowDelegate.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"

namespace vb {
namespace {

using listtest::message;
using Kind = MessageRowDelegate::Piece::Kind;

class MessageListTest : public listtest::ListFixture {
 protected:
  void TearDown() override {
    qunsetenv("XDG_RUNTIME_DIR");
    ListFixture::TearDown();
  }

  std::unique_ptr<QWidget> window;
  MessageListView* view = nullptr;

  void showList() {
    window = std::make_unique<QWidget>();
    window->resize(460, 700);
    view = new MessageListView(messageActions(*model), window.get());
    view->resize(460, 700);
    window->show();
    drain();
  }

  // The files a drag of `row` carries, once they are written.
  QList<QUrl> dragFiles(int row) const {
    std::unique_ptr<QMimeData> data(view->list()->dragData(row));
    return data ? data->urls() : QList<QUrl>{};
  }

  // A list of two messages, its window's one pool thread held until the promise is set.
  std::promise<void> listWithPoolHeld();

  DragExport::Source dragSource() const {
    return DragExport::sourceOf(*model);
  }

  std::vector<MessageRow> rows(std::initializer_list<int> at) const {
    std::vector<MessageRow> picked;
    for (int index : at) picked.push_back(model->search().messages()[static_cast<std::size_t>(index)]);
    return picked;
  }

  std::vector<std::int64_t> idsInOrder(std::initializer_list<int> at) const {
    std::vector<std::int64_t> picked;
    for (const MessageRow& row : rows(at)) picked.push_back(row.id);
    return picked;
  }

  std::set<std::int64_t> ids(std::initializer_list<int> at) const {
    std::set<std::int64_t> picked;
    for (const MessageRow& row : rows(at)) picked.insert(row.id);
    return picked;
  }

  // The titles of a menu's actions, separators as "-", disabled ones in brackets.
  static std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> out;
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) {
        out.push_back("-");
        continue;
      }
      const std::string text = utf8(action->text());
      out.push_back(action->isEnabled() ? text : "[" + text + "]");
    }
    return out;
  }

  static QAction* item(QMenu& menu, const char* name) {
    for (QAction* action : menu.actions())
      if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
  }

  std::unique_ptr<QMenu> menuFor(int row) { return std::unique_ptr<QMenu>(view->list()->contextMenuFor(row)); }
};

void storeMany(MailArchive& archive, int count) {
  std::vector<SourceMessage> messages;
  for (int number = 0; number < count; ++number) messages.push_back(archivetest::source(message(number, "Invoice " + std::to_string(number))));
  const MailArchive::IngestOptions options("work", "imap", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(archive.ingestAll(archivetest::MessageList(messages), options).added, count);
}

std::promise<void> MessageListTest::listWithPoolHeld() {
  openArchive([](MailArchive& archive) { storeMany(archive, 2); });
  showList();
  std::promise<void> release;
  model->threadPool().setMaxThreadCount(1);
  model->threadPool().start([released = release.get_future().share()] { released.wait(); });
  return release;
}

TEST_F(MessageListTest, RowsArePagedInAsTheListScrollsAndTheHeaderTellsTheResult) {
  openArchive([](MailArchive& archive) { storeMany(archive, 450); });
  showList();
  MessageList* list = view->list();
  EXPECT_EQ(list->rows()->rowCount(), 200);
  EXPECT_EQ(view->headline(), QStringLiteral("All Mail"));
  EXPECT_TRUE(view->resultText().startsWith(QStringLiteral("450 · "))) << utf8(view->resultText());
  EXPECT_TRUE(view->resultText().endsWith(QStringLiteral(" ms")));

  // Scrolling to the end asks for the next page, which is appended below the loaded rows.
  const std::int64_t firstID = model->search().messages().front().id;
  for (int page = 0; page < 3; ++page) {
    list->scrollToBottom();
    QApplication::processEvents();
    drain();
  }
  EXPECT_EQ(list->rows()->rowCount(), 450);
  EXPECT_EQ(model->search().messages().front().id, firstID);
  EXPECT_FALSE(list->rows()->canFetchMore({}));

  // An inexact count is followed by "+"; a year has no grouping; elapsed time in whole ms.
  model->search().setTotalIsExact(false);
  model->search().setSearchElapsed(0.0354);
  EXPECT_EQ(view->resultText(), QStringLiteral("450+ · 35 ms"));
  model->setSelection(SidebarSelection::timeline(2024));
  EXPECT_EQ(view->headline(), QStringLiteral("2024"));
  model->setSelection(SidebarSelection::folder(987654));
  EXPECT_EQ(view->headline(), QStringLiteral("Mailbox"));
  model->setSelection(SidebarSelection::contact("anna@example.org"));
  EXPECT_EQ(view->headline(), QStringLiteral("anna@example.org"));
}

// The list asks for the next page as its rows come into view, 20 rows before its last one.
TEST_F(MessageListTest, TheNextPageIsAskedForTwentyRowsBeforeTheEnd) {
  openArchive([](MailArchive& archive) { storeMany(archive, 450); });
  showList();
  MessageList* list = view->list();
  const int rowHeight = list->visualRect(list->rows()->index(0)).height();
  // Row 178 the lowest in view: nothing yet.
  list->verticalScrollBar()->setValue(179 * rowHeight - list->viewport()->height());
  drain();
  EXPECT_EQ(model->search().messages().size(), 200u);
  // Row 180 comes into view: the next page arrives while rows below it are still unseen.
  list->verticalScrollBar()->setValue(181 * rowHeight - list->viewport()->height());
  drain();
  EXPECT_EQ(model->search().messages().size(), 400u);
  EXPECT_LT(list->indexAt(QPoint(1, list->viewport()->height() - 1)).row(), 199);
}

// Each row shows its unread and flag marks wherever it is listed: on every page, and inside
// a mailbox, where only the mailbox label is left out.
TEST_F(MessageListTest, UnreadMarksShowOnEveryPageAndInsideAMailbox) {
  openArchive([](MailArchive& archive) {
    std::vector<SourceMessage> messages;
    for (int number = 0; number < 260; ++number) {
      messages.push_back(archivetest::source(message(number, "Invoice " + std::to_string(number))));
      messages.back().flags = number % 2 == 0 ? MessageFlagSet{} : MessageFlagSet{MessageFlag::seen, MessageFlag::flagged};
    }
    const MailArchive::IngestOptions options("work", "imap", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(archive.ingestAll(archivetest::MessageList(messages), options).added, 260);
  });
  showList();
  view->list()->scrollToBottom();
  drain();
  const auto marksOf = [&](std::size_t row) {
    const MessageRow& message = model->search().messages().at(row);
    const auto& filings = model->search().mailboxOfMessage();
    const auto filing = filings.find(message.id);
    std::set<MessageRowDelegate::Piece::Kind> kinds;
    if (filing == filings.end()) return kinds;
    const bool outside = model->selection().kind != SidebarSelection::Kind::folder;
    for (const auto& piece : MessageRowDelegate::pieces(message, {&filing->second, outside, PersonDisplay::name},
                                                        QRect(0, 0, 460, 90), QApplication::font()))
      kinds.insert(piece.kind);
    return kinds;
  };
  using Kind = MessageRowDelegate::Piece::Kind;
  const auto expectMarks = [&](const char* where, bool mailboxShown) {
    SCOPED_TRACE(where);
    ASSERT_EQ(model->search().messages().size(), 260u);
    for (std::size_t row : {0u, 1u, 250u, 251u}) {
      const std::set<Kind> kinds = marksOf(row);
      // "Invoice <n>": the even ones are unread, the odd ones read and flagged.
      const bool unread = (model->search().messages()[row].subject.back() - '0') % 2 == 0;
      EXPECT_EQ(kinds.count(Kind::unread), unread ? 1u : 0u) << row;
      EXPECT_EQ(kinds.count(Kind::flagged), unread ? 0u : 1u) << row;
      EXPECT_EQ(kinds.count(Kind::mailbox), mailboxShown ? 1u : 0u) << row;
    }
  };
  expectMarks("All Mail, past the first page", true);
  model->setSelection(SidebarSelection::folder(model->organisation().folders().front().id));
  model->search().reloadMessages();
  drain();
  view->list()->scrollToBottom();
  drain();
  expectMarks("inside the mailbox", false);
}

TEST_F(MessageListTest, EmptyStatesFollowTheArchiveAndTheQuery) {
  openArchive([](MailArchive&) {});
  showList();
  auto* body = view->findChild<QStackedWidget*>();
  ASSERT_NE(body, nullptr);
  // An archive without messages: nothing at all, not even the header.
  EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("resultHeader"))->isVisible());
  EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("blank"));
}

TEST_F(MessageListTest, AQueryThatMatchesNothingSaysSo) {
  openArchive([](MailArchive& archive) { storeMany(archive, 3); });
  showList();
  auto* body = view->findChild<QStackedWidget*>();
  EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("messageList"));
  model->search().setSearchText(QStringLiteral("subject:nothingcanmatchthis"));
  model->search().submitSearch();
  drain();
  EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("resultHeader"))->isVisible());
  EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("emptyState"));
}

TEST_F(MessageListTest, RowsShowBeforeTheArchivesStatisticsArrive) {
  openArchive([](MailArchive& archive) { storeMany(archive, 3); });
  showList();
  // A large archive's statistics come after its first page; until then they count nothing.
  model->session()->organisation().setTotals({});
  auto* body = view->findChild<QStackedWidget*>();
  EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("messageList"));
  EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("resultHeader"))->isVisible());
}

TEST_F(MessageListTest, AContactsHeaderShowsOnceItsSummaryArrived) {
  openArchive([](MailArchive& archive) { storeMany(archive, 3); });
  showList();
  auto* header = new QLabel(QStringLiteral("Anna Berg"));
  view->setContactHeader(header);
  EXPECT_FALSE(header->isVisibleTo(view));
  model->setSelection(SidebarSelection::contact("anna@example.org"));
  EXPECT_FALSE(header->isVisibleTo(view));
  model->organisation().setContactSummary(Catalog::ContactSummary{});
  EXPECT_TRUE(header->isVisibleTo(view));
  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
  EXPECT_FALSE(header->isVisibleTo(view));
}

TEST_F(MessageListTest, RowsShowEveryMarkInOrderWithItsHelp) {
  openArchive([](MailArchive& archive) {
    listtest::put(archive, message(1, "Plain"));
    listtest::put(archive, message(2, ""));
  });
  const std::vector<MessageRow>& listed = model->search().messages();
  const MessageRow plain = listed[0].subject == "Plain" ? listed[0] : listed[1];
  const QRect bounds(0, 0, 900, MessageRowDelegate::rowHeight(QApplication::font()));
  const auto kinds = [&](const MessageRow& row, const MessageRowDelegate::Context& context) {
    std::vector<Kind> out;
    for (const auto& piece : MessageRowDelegate::pieces(row, context, bounds, QApplication::font())) out.push_back(piece.kind);
    return out;
  };
  Catalog::Filing filing{"INBOX/Projects", 0, {}};
  const struct {
    std::set<std::string> flags;
    std::int64_t others;
    bool showsMailbox;
    bool erased;
    bool attachments;
    std::vector<Kind> expected;
  } cases[] = {
      {{"\\Seen"}, 0, true, false, false, {Kind::sender, Kind::mailbox, Kind::size, Kind::date, Kind::subject, Kind::snippet}},
      {{}, 0, true, false, false, {Kind::unread, Kind::sender, Kind::mailbox, Kind::size, Kind::date, Kind::subject, Kind::snippet}},
      {{"\\Seen", "\\Flagged", "\\Answered", "\\Draft", "\\Deleted", "$Junk"}, 0, true, false, true,
       {Kind::sender, Kind::flagged, Kind::answered, Kind::draft, Kind::deleted, Kind::attachment, Kind::mailbox,
        Kind::size, Kind::date, Kind::subject, Kind::snippet}},
      {{"\\Flagged"}, 0, false, true, false,
       {Kind::unread, Kind::sender, Kind::erased, Kind::flagged, Kind::size, Kind::date, Kind::subject, Kind::snippet}},
  };
  for (const auto& c : cases) {
    filing.flags = c.flags;
    MessageRow row = plain;
    row.erased = c.erased;
    row.hasAttachments = c.attachments;
    EXPECT_EQ(kinds(row, {&filing, c.showsMailbox, PersonDisplay::name}), c.expected) << c.flags.size();
  }
  // Without a filing: no unread dot, flag marks or mailbox mark.
  EXPECT_EQ(kinds(plain, {nullptr, true, PersonDisplay::name}),
            (std::vector<Kind>{Kind::sender, Kind::size, Kind::date, Kind::subject, Kind::snippet}));

  const auto piece = [&](const MessageRow& row, const MessageRowDelegate::Context& context, Kind kind) {
    for (const auto& found : MessageRowDelegate::pieces(row, context, bounds, QApplication::font()))
      if (found.kind == kind) return found;
    return MessageRowDelegate::Piece{kind, {}, QStringLiteral("<absent>"), {}};
  };
  const struct {
    std::int64_t others;
    const char* text;
    const char* help;
  } mailboxes[] = {{0, "Projects", "INBOX/Projects"},
                   {1, "Projects +1", "INBOX/Projects, and one other mailbox"},
                   {5, "Projects +5", "INBOX/Projects, and 5 other mailboxes"}};
  for (const auto& m : mailboxes) {
    filing.others = m.others;
    const auto mark = piece(plain, {&filing, true, PersonDisplay::name}, Kind::mailbox);
    EXPECT_EQ(mark.text, QString::fromUtf8(m.text));
    EXPECT_EQ(mark.help, QString::fromUtf8(m.help));
  }
  EXPECT_EQ(piece(plain, {&filing, true, PersonDisplay::name}, Kind::sender).text, QStringLiteral("Anna Berg"));
  EXPECT_EQ(piece(plain, {&filing, true, PersonDisplay::name}, Kind::sender).help, QStringLiteral("anna@example.org"));
  EXPECT_EQ(piece(plain, {&filing, true, PersonDisplay::nameAndAddress}, Kind::sender).text,
            QStringLiteral("Anna Berg <anna@example.org>"));
  filing.flags = {"\\Flagged"};
  EXPECT_EQ(piece(plain, {&filing, true, PersonDisplay::name}, Kind::flagged).help, QStringLiteral("Flagged"));
  EXPECT_EQ(piece(plain, {&filing, true, PersonDisplay::name}, Kind::size).help,
            QStringLiteral("Size of the message as received"));
  const MessageRow untitled = listed[0].subject.empty() ? listed[0] : listed[1];
  EXPECT_EQ(piece(untitled, {nullptr, true, PersonDisplay::name}, Kind::subject).text, QStringLiteral("(no subject)"));
  // Everything fits into the row's height.
  for (const auto& found : MessageRowDelegate::pieces(plain, {&filing, true, PersonDisplay::name}, bounds, QApplication::font()))
    EXPECT_LE(found.rect.bottom(), bounds.bottom()) << static_cast<int>(found.kind);
}

TEST_F(MessageListTest, ARowIsDrawnAgainWhenWhatItShowsChanges) {
  openArchive([](MailArchive& archive) { storeMany(archive, 3); });
  showList();
  MessageList* list = view->list();
  const QRect firstRow = list->visualRect(list->rows()->index(0));
  const auto drawn = [&] {
    QApplication::processEvents();
    return list->viewport()->grab(firstRow).toImage();
  };
  const QImage plain = drawn();
  EXPECT_EQ(drawn(), plain);
  // Flagged and filed: new marks in the same row, whose earlier picture must not be reused.
  const std::int64_t id = model->search().messages().front().id;
  const std::map<std::int64_t, Catalog::Filing> filed = model->search().mailboxOfMessage();
  model->search().setMailboxOfMessage({{id, Catalog::Filing{"INBOX/Projects", 0, {"\\Flagged"}}}});
  const QImage marked = drawn();
  EXPECT_NE(marked, plain);
  model->search().setMailboxOfMessage({{id, Catalog::Filing{"INBOX/Other", 0, {"\\Flagged"}}}});
  EXPECT_NE(drawn(), marked);
  // As it was: drawn as at first.
  model->search().setMailboxOfMessage(filed);
  EXPECT_EQ(drawn(), plain);
}

TEST_F(MessageListTest, SelectionIsTheModelsAndClicksFollowTheListsRules) {
  openArchive([](MailArchive& archive) { storeMany(archive, 5); });
  showList();
  MessageList* list = view->list();
  const auto click = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(list->rows()->index(row)).center());
    drain();
  };
  click(1);
  EXPECT_EQ(model->selectedMessageIDs(), ids({1}));
  EXPECT_EQ(model->selectedMessageID(), model->search().messages()[1].id);
  click(3, Qt::ControlModifier);
  click(4, Qt::ControlModifier);
  EXPECT_EQ(model->selectedMessageIDs(), ids({1, 3, 4}));
  click(3, Qt::ControlModifier);
  EXPECT_EQ(model->selectedMessageIDs(), ids({1, 4}));
  // A plain click inside a larger selection reduces it to that row.
  click(4);
  EXPECT_EQ(model->selectedMessageIDs(), ids({4}));

  // The model's selection shows in the list.
  model->setSelectedMessageIDs(ids({0, 2}));
  std::set<int> shown;
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) shown.insert(index.row());
  EXPECT_EQ(shown, (std::set<int>{0, 2}));
  // Emptying the selection clears the shown message.
  model->setSelectedMessageIDs({});
  drain();
  EXPECT_FALSE(model->selectedMessageID());
}

// Ctrl+A selects every message of the list, the 250 not loaded yet too, in the list's order
// for what acts on the selection; the rows loaded later show as selected, a list read again
// after a change keeps them all, and a click afterwards is an ordinary selection again.
TEST_F(MessageListTest, SelectAllTakesEveryMessageOfTheListLoadedOrNot) {
  openArchive([](MailArchive& archive) { storeMany(archive, 450); });
  showList();
  MessageList* list = view->list();
  ASSERT_EQ(list->rows()->rowCount(), 200);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  drain();
  EXPECT_EQ(model->selectedMessageIDs().size(), 450u);
  const std::vector<std::int64_t> ordered = model->search().selectedInListOrder();
  ASSERT_EQ(ordered.size(), 450u);
  for (std::size_t row = 0; row < 200; ++row) EXPECT_EQ(ordered[row], model->search().messages()[row].id);
  for (int page = 0; page < 3; ++page) {
    list->scrollToBottom();
    QApplication::processEvents();
    drain();
  }
  ASSERT_EQ(list->rows()->rowCount(), 450);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 450);
  for (std::size_t row = 0; row < 450; ++row) EXPECT_EQ(ordered[row], model->search().messages()[row].id);
  model->search().reloadAfterChange();
  drain();
  EXPECT_EQ(model->selectedMessageIDs().size(), 450u);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->rows()->index(0)).center());
  drain();
  EXPECT_EQ(model->selectedMessageIDs().size(), 1u);
  EXPECT_EQ(model->search().selectedInListOrder().size(), 1u);
}

// After Select All on a list that has loaded 200 of its 450 messages, every road that acts
// on the selection takes all 450: a row's menu counts them, its commands (a legal hold, the
// export, copying) take them, and a drag carries them under a badge of the same count. The
// message being read stays in the reading pane and the list stays where it was scrolled.
TEST_F(MessageListTest, SelectAllOnAPartlyLoadedListActsOnEveryMessageOnEveryRoad) {
  openArchive([](MailArchive& archive) { storeMany(archive, 450); });
  showList();
  MessageList* list = view->list();
  ASSERT_EQ(list->rows()->rowCount(), 200);
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 3);
  drain();
  const int row = list->indexAt(QPoint(1, list->viewport()->height() / 2)).row();
  ASSERT_GT(row, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->rows()->index(row)).center());
  drain();
  const std::int64_t read = model->search().messages()[static_cast<std::size_t>(row)].id;
  ASSERT_EQ(model->selectedMessageID(), read);
  const int scrolled = list->verticalScrollBar()->value();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  drain();
  ASSERT_EQ(model->selectedMessageIDs().size(), 450u);
  ASSERT_EQ(list->rows()->rowCount(), 200) << "nothing more is loaded by selecting";
  EXPECT_EQ(model->selectedMessageID(), read);
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

  const MessageRow clicked = model->search().messages()[static_cast<std::size_t>(row)];
  EXPECT_EQ(model->search().contextTargets(clicked), model->search().selectedInListOrder());
  auto menu = menuFor(row);
  EXPECT_EQ(titles(*menu).front(), "[450 messages selected]");
  for (const char* name : {"print", "saveEML", "export", "restore"})
    EXPECT_NE(utf8(item(*menu, name)->text()).find("450 Messages"), std::string::npos) << name;

  // The hold pins the digest of every selected message, those not loaded too.
  item(*menu, "legalHold")->trigger();
  drain();
  EXPECT_EQ(model->sheet(), AppSheet::newHold);
  const HoldCriteria start = model->compliance().takeHoldStart();
  EXPECT_EQ(std::set<std::string>(start.pinnedMessageHashes.begin(), start.pinnedMessageHashes.end()).size(), 450u);
  model->setSheet(std::nullopt);
  item(*menu, "copyDigests")->trigger();
  drain();
  EXPECT_EQ(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')).size(), 450);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Copied 450 digests"));
  // The export takes the selection as it stands, every message of it.
  item(*menu, "export")->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::exportMessages);
  EXPECT_EQ(model->search().selectedInListOrder().size(), 450u);
  model->setSheet(std::nullopt);

  // A drag carries all of them, as its badge counts.
  EXPECT_EQ(model->search().dragBadge(clicked), 450);
  EXPECT_EQ(dragFiles(row).size(), 450);
  EXPECT_EQ(model->selectedMessageID(), read);
}

TEST_F(MessageListTest, ContextMenuShowsTheItemsOfItsTargets) {
  openArchive(
      [](MailArchive& archive) {
        listtest::put(archive, message(1, "Alpha"));
        listtest::put(archive, message(2, "Beta", "<>", false));
        listtest::put(archive, message(3, "Gamma"));
      },
      true);
  showList();
  // One message: the show items, the sender address, and erasing it.
  auto one = menuFor(0);
  const std::string sender = utf8(qtext(model->search().messages()[0].displayFrom()));
  EXPECT_EQ(titles(*one),
            (std::vector<std::string>{"Show All Mail with " + sender, "Show This Conversation", "-", "Tags", "-",
                                      "Restore to the Mail Server…", "-", "Print…", "Save as .eml…", "Export…", "-",
                                      "Copy Subject", "Copy Message-ID", "Copy SHA-256", "Copy Sender Address", "-",
                                      "Place a Legal Hold…", "Erase This Message…"}));
  // Three selected and the clicked row among them: the whole selection, counted.
  model->setSelectedMessageIDs(ids({0, 1, 2}));
  auto three = menuFor(1);
  EXPECT_EQ(titles(*three),
            (std::vector<std::string>{"[3 messages selected]", "-", "Tag 3 Messages", "-",
                                      "Restore 3 Messages to the Mail Server…", "-", "Print 3 Messages…",
                                      "Save 3 Messages as .eml…", "Export 3 Messages…", "-", "Copy Subjects",
                                      "Copy Message-IDs", "Copy SHA-256 Digests", "-", "Place a Legal Hold…",
                                      "Erase This Message…"}));
  // A row outside a multiple selection: that row alone, and the selection stays.
  model->setSelectedMessageIDs(ids({0, 2}));
  auto outside = menuFor(1);
  EXPECT_EQ(titles(*outside).front(), "Tags");
  EXPECT_EQ(model->selectedMessageIDs(), ids({0, 2}));
  EXPECT_EQ(model->search().contextTargets(model->search().messages()[1]), idsInOrder({1}));
  EXPECT_EQ(model->search().contextTargets(model->search().messages()[2]), idsInOrder({0, 2}));
}

TEST_F(MessageListTest, ContextCommandsActOnTheTargets) {
  openArchive(
      [](MailArchive& archive) {
        listtest::put(archive, message(1, "Alpha"));
        listtest::put(archive, message(2, "Beta", "Bob <bob@example.org>", false));
        listtest::put(archive, message(3, "Gamma"));
      },
      true);
  showList();
  const std::vector<MessageRow> all = model->search().messages();
  model->setSelectedMessageIDs(ids({0, 1, 2}));

  auto menu = menuFor(0);
  item(*menu, "copySubjects")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), qtext(all[0].subject + "\n" + all[1].subject + "\n" + all[2].subject));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Copied 3 subjects"));
  item(*menu, "copyMessageIDs")->trigger();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Copied 2 Message-IDs"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 1);
  item(*menu, "copyDigests")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), qtext(all[0].sha256 + "\n" + all[1].sha256 + "\n" + all[2].sha256));

  item(*menu, "export")->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::exportMessages);
  EXPECT_EQ(model->selectedMessageIDs(), ids({0, 1, 2}));
  model->setSheet(std::nullopt);
  item(*menu, "legalHold")->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::newHold);
  model->setSheet(std::nullopt);
  // The messages came from an IMAP account, so they can go back to its server.
  EXPECT_TRUE(item(*menu, "restore")->isEnabled());
  item(*menu, "restore")->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::restore);
  EXPECT_EQ(model->accounts().restoringMessages().size(), 3u);
  model->setSheet(std::nullopt);

  // New Tag… from the submenu opens the sheet for all targets; a tag toggles on all of them.
  QMenu* tags = menu->findChild<QMenu*>(QStringLiteral("tagsMenu"));
  ASSERT_NE(tags, nullptr);
  EXPECT_EQ(titles(*tags), (std::vector<std::string>{"New Tag…"}));
  tags->actions().back()->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::newTag);
  EXPECT_EQ(model->organisation().taggingTargets(), all);
  model->setSheet(std::nullopt);
  model->organisation().applyTag("Matter", "red", {all[0].id, all[1].id});
  drain();
  auto tagged = menuFor(0);
  drain();
  QMenu* tagMenu = tagged->findChild<QMenu*>(QStringLiteral("tagsMenu"));
  EXPECT_EQ(titles(*tagMenu), (std::vector<std::string>{"Matter", "-", "New Tag…"}));
  EXPECT_FALSE(tagMenu->actions().front()->isChecked()) << "two of three carry it";
  tagMenu->actions().front()->trigger();
  drain();
  auto again = menuFor(0);
  drain();
  EXPECT_TRUE(again->findChild<QMenu*>(QStringLiteral("tagsMenu"))->actions().front()->isChecked());

  // Saving several into a folder: one file per message, equal names numbered.
  const QString folder = qtext((scratch.path() / "saved").string());
  QDir().mkpath(folder);
  model->reading().saveMessagesAsEML(all, folder);
  drain();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Saved 3 messages to saved"));

  // Erasing from a selection of three names the clicked message alone, for the reading
  // pane's confirmation; nothing is erased before that.
  model->setSelectedMessageIDs(ids({0, 1, 2}));
  auto erase = menuFor(2);
  item(*erase, "erase")->trigger();
  EXPECT_EQ(model->selectedMessageIDs(), ids({2}));
  EXPECT_EQ(model->reading().pendingErasure(), model->search().messages()[2].id);
  EXPECT_EQ(journalled(AuditAction::messageErased), 0);

  // The conversation: every message with the subject, in All Mail.
  model->setSelectedMessageIDs(ids({1}));
  auto single = menuFor(1);
  item(*single, "showConversation")->trigger();
  drain();
  EXPECT_EQ(model->search().searchText(), QStringLiteral("subject:") + qtext(all[1].subject));
  EXPECT_EQ(model->selection(), SidebarSelection::plain(SidebarSelection::Kind::allMail));
  auto sender = menuFor(0);
  item(*sender, "showContact")->trigger();
  drain();
  EXPECT_EQ(model->selection(), SidebarSelection::contact("bob@example.org"));
  item(*sender, "copySender")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bob@example.org"));
}

TEST_F(MessageListTest, AMenuActsOnTheModelsOfItsOwnWindowAlone) {
  openArchive([](MailArchive& archive) { listtest::put(archive, message(1, "Alpha")); }, true);
  showList();
  const SidebarSelection firstSelection = model->selection();
  archivetest::ScratchFolder otherFolder;
  {
    auto archive = archivetest::createArchive(otherFolder.archive(), CompressionEffort::balanced, true);
    listtest::put(*archive, message(2, "Beta", "Bob <bob@example.org>"));
    archive->close();
  }
  AppModel other(preferences);
  testing::openAndWait(other, qtext(otherFolder.archive().string()));
  ASSERT_TRUE(other.archive());
  QWidget otherWindow;
  auto* otherList = new MessageListView(messageActions(other), &otherWindow);
  testing::drain(other);
  ASSERT_EQ(other.search().messages().size(), 1u);
  const MessageRow bob = other.search().messages().front();

  std::unique_ptr<QMenu> menu(otherList->list()->contextMenuFor(0));
  item(*menu, "legalHold")->trigger();
  EXPECT_EQ(other.sheet(), AppSheet::newHold);
  EXPECT_EQ(other.compliance().takeHoldStart().pinnedMessageHashes, std::vector<std::string>{bob.sha256});
  EXPECT_EQ(model->sheet(), std::nullopt);
  EXPECT_TRUE(model->compliance().takeHoldStart().pinnedMessageHashes.empty());
  item(*menu, "erase")->trigger();
  EXPECT_EQ(other.reading().pendingErasure(), bob.id);
  EXPECT_EQ(model->reading().pendingErasure(), std::nullopt);
  item(*menu, "showContact")->trigger();
  testing::drain(other);
  drain();
  EXPECT_EQ(other.selection(), SidebarSelection::contact("bob@example.org"));
  EXPECT_EQ(model->selection(), firstSelection);
  EXPECT_EQ(model->search().messages().size(), 1u);
  other.close();
}

TEST_F(MessageListTest, DraggedMessagesAreWrittenAsFilesInAPrivateFolder) {
  const std::string longSubject(300, 'x');
  std::int64_t goneID = 0;
  openArchive(
      [&](MailArchive& archive) {
        listtest::put(archive, message(1, "Re: Q3/Q4 plan"));
        listtest::put(archive, message(2, "Invoice"));
        listtest::put(archive, message(3, "Invoice"));
        listtest::put(archive, message(4, ".."));
        listtest::put(archive, message(5, longSubject));
        goneID = listtest::put(archive, message(6, "Gone")).id;
        archive.eraseMessage(goneID, "data subject request", "test");
      },
      true);
  const QByteArray runtime = QFile::encodeName(qtext((scratch.path() / "runtime").string()));
  QDir().mkpath(QString::fromLocal8Bit(runtime));
  qputenv("XDG_RUNTIME_DIR", runtime);
  showList();
  MessageList* list = view->list();
  std::map<std::string, int> rowOf;
  for (int row = 0; row < list->rows()->rowCount(); ++row) rowOf[list->rows()->message(row)->subject] = row;
  const auto names = [&](const QList<QUrl>& urls) {
    std::vector<std::string> out;
    for (const QUrl& url : urls) out.push_back(utf8(QFileInfo(url.toLocalFile()).fileName()));
    return out;
  };

  const QList<QUrl> plan = dragFiles(rowOf["Re: Q3/Q4 plan"]);
  EXPECT_EQ(names(plan), (std::vector<std::string>{"Re- Q3-Q4 plan.eml"}));
  QFile written(plan.front().toLocalFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), model->archive()->rawMessage(*list->rows()->message(rowOf["Re: Q3/Q4 plan"])));
  // The same message again: the same file.
  EXPECT_EQ(dragFiles(rowOf["Re: Q3/Q4 plan"]), plan);

  std::vector<std::string> both;
  for (int row = 0; row < list->rows()->rowCount(); ++row)
    if (list->rows()->message(row)->subject == "Invoice") both.push_back(names(dragFiles(row)).front());
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"Invoice 2.eml", "Invoice.eml"}));
  EXPECT_EQ(names(dragFiles(rowOf[".."])), (std::vector<std::string>{"message.eml"}));
  const std::string cut = names(dragFiles(rowOf[longSubject])).front();
  EXPECT_EQ(cut, std::string(100, 'x') + ".eml");
  // An erased message is never dragged.
  const std::optional<MessageRow> gone = model->reader()->catalog().message(goneID);
  ASSERT_TRUE(gone && gone->erased);
  EXPECT_EQ(list->dragExport().messages(dragSource(), {*gone}), nullptr);
  MessageRow stale = *gone;
  stale.erased = false;  // as a list loaded before the erasure holds it
  const std::unique_ptr<QMimeData> staleDrag(list->dragExport().messages(dragSource(), {stale}));
  ASSERT_TRUE(staleDrag);
  EXPECT_TRUE(staleDrag->urls().isEmpty());

  // The folder: fresh, the user's alone, under the runtime folder; gone with the window.
  const QString folder = list->dragExport().folder();
  EXPECT_TRUE(folder.startsWith(QString::fromLocal8Bit(runtime) + QStringLiteral("/Vellumbox-Drag-"))) << utf8(folder);
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// The archive is read on the pool: with the pool busy a drag still starts at once, and its
// drop waits until the file is in place.
TEST_F(MessageListTest, ADragStartsAtOnceAndItsDropWaitsForItsFiles) {
  std::promise<void> release = listWithPoolHeld();
  std::unique_ptr<QMimeData> data(view->list()->dragData(0));
  release.set_value();
  ASSERT_TRUE(data);
  EXPECT_FALSE(dynamic_cast<DraggedFiles&>(*data).isReady());
  EXPECT_TRUE(data->hasUrls());

  const QList<QUrl> files = data->urls();
  ASSERT_EQ(files.size(), 1);
  QFile written(files.front().toLocalFile());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), model->archive()->rawMessage(model->search().messages()[0]));
}

// A drop that comes while its files are still being written says on the status line how
// far they are, and Escape stops it: it carries no files, and the status line is as before.
TEST_F(MessageListTest, AnEarlyDropSaysHowFarItsFilesAreAndEscapeStopsIt) {
  std::promise<void> release = listWithPoolHeld();
  model->setStatusLine(QStringLiteral("Before the drop"));
  std::unique_ptr<QMimeData> data(view->list()->dragData(0));
  ASSERT_TRUE(data);
  QStringList said;
  QObject::connect(model.get(), &AppModel::statusLineChanged, [&] { said << model->statusLine(); });
  QTimer::singleShot(100, [&] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
  });
  QElapsedTimer waited;
  waited.start();
  EXPECT_TRUE(data->urls().isEmpty());
  EXPECT_LT(waited.elapsed(), 5000);
  release.set_value();
  EXPECT_TRUE(said.contains(QStringLiteral("Writing the dropped files: 0 of 1 — Esc stops the drop"))) << utf8(said.join(QStringLiteral("; ")));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Before the drop"));
}

TEST_F(MessageListTest, DraggingARowOfASelectionCarriesTheWholeSelection) {
  openArchive([](MailArchive& archive) { storeMany(archive, 4); });
  showList();
  model->setSelectedMessageIDs(ids({0, 2, 3}));
  EXPECT_EQ(dragFiles(2).size(), 3);
  EXPECT_EQ(model->search().dragBadge(model->search().messages()[2]), 3);
  EXPECT_TRUE(model->search().dragRepresentative(model->search().messages()[0]));
  EXPECT_FALSE(model->search().dragRepresentative(model->search().messages()[2]));
  EXPECT_EQ(dragFiles(1).size(), 1);
}

}  // namespace
}  // namespace vb
