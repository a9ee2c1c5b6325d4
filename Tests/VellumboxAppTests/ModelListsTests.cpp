// The window model's lists on real archives: search and paging with their status texts,
// stale results, the shown message's detail, smart folders, tags, sidebar counters and
// jumping to a message. Background work is drained by running the model's pool and the
// main thread's events until nothing is left.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <chrono>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb {
namespace {

using archivetest::createArchive;
using archivetest::makeFolder;
using archivetest::source;

Bytes plainMessage(int number, const std::string& subject, const std::string& from = "anna@example.org") {
  const int day = 1 + number % 28, hour = number % 24;
  return "From: " + from + "\r\nTo: team@example.org\r\nSubject: " + subject +
         "\r\nMessage-ID: <m" + std::to_string(number) + "@example.org>\r\nDate: " + std::to_string(day) +
         " Mar 2023 " + (hour < 10 ? "0" : "") + std::to_string(hour) +
         ":00:00 +0000\r\n\r\nBody of message " + std::to_string(number) + "\r\n";
}

// The body is HTML alone, with no plain text part, so the detail test can look for its markup in
// the parsed message.
Bytes htmlMessage() {
  return "From: bob@example.org\r\nTo: anna@example.org\r\nSubject: Quarterly report\r\nMessage-ID: <html@example.org>"
         "\r\nDate: 1 Apr 2023 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
         "<html><body><p>Revenue <b>grew</b>.</p></body></html>\r\n";
}

// Members are destroyed in reverse order, so the model goes first, while the preferences it was
// built with and the folder holding its archive still exist.
class ModelLists : public ::testing::Test {
 protected:
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;

  // Runs the model's background work and its hand-backs until both are idle.
  void drain() { vb::testing::drain(*model); }

  // Creates the archive, lets `fill` store messages in it, and opens it in a window model.
  void openArchive(const std::function<void(MailArchive&)>& fill, bool encrypted = false) {
    {
      // This handle is closed and destroyed at the end of the block, before the model opens the
      // same archive.
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, encrypted);
      fill(*archive);
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    // The returned flag is not used: whether an archive is open is asserted next, with the model's
    // own error text as the failure message.
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive()) << (model->errorMessage() ? utf8(*model->errorMessage()) : "");
    drain();
  }

  std::vector<std::string> subjects() const {
    std::vector<std::string> out;
    for (const MessageRow& row : model->search().messages()) out.push_back(row.subject);
    return out;
  }

  // The figure covers the whole journal and not just the last step, so the expected counts in a
  // test add up from one command to the next. The limit of 10000 lies far above what these tests
  // write.
  std::int64_t journalled(AuditAction action) const {
    return static_cast<std::int64_t>(model->archive()->journal().recent(10000, action).size());
  }
};

// Stores messages numbered from `first` to `first + count - 1` and returns their ids in that
// order; first 40, count 3 and "Receipt" give "Receipt 40" to "Receipt 42". Another outcome than a
// fresh store fails the test without ending the loop, so message numbers must not repeat within an
// archive.
std::vector<std::int64_t> store(MailArchive& archive, std::int64_t folder, int first, int count,
                                const std::string& subject) {
  std::vector<std::int64_t> ids;
  for (int number = first; number < first + count; ++number) {
    IngestOutcome outcome = archive.ingest(source(plainMessage(number, subject + " " + std::to_string(number))), folder);
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    ids.push_back(outcome.id);
  }
  return ids;
}

// The 450 messages make pages of 200, 200 and 50, so the test meets a first page, a full middle
// page and a short last one. The later searches run on the same archive and depend on its split
// into two kinds of subject.
TEST_F(ModelLists, SearchListsPagesOf200WithTotalsAndStatusText) {
  openArchive([](MailArchive& archive) {
    // One batch import: the quickest way to a list of several pages.
    std::vector<SourceMessage> messages;
    // Numbers 0 to 299 become invoices and 300 to 449 receipts: 300 and 150, the totals the
    // searches below expect.
    for (int number = 0; number < 450; ++number)
      messages.push_back(source(plainMessage(number, (number < 300 ? "Invoice " : "Receipt ") + std::to_string(number))));
    const MailArchive::IngestOptions options("work", "imap", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(archive.ingestAll(archivetest::MessageList(messages), options).added, 450);
  });
  EXPECT_EQ(model->search().messages().size(), 200u);
  EXPECT_EQ(model->search().totalMatches(), 450);
  // The elapsed time differs from run to run, so only its form is matched. The closing anchor also
  // rules out the "full text" suffix checked further down.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^450 messages · \\d+ ms$")).match(model->statusLine()).hasMatch())
      << utf8(model->statusLine());
  // Nothing here has set a selection: opening the archive selects the first row by itself, both as
  // the shown message and as the only member of the selected set.
  ASSERT_TRUE(model->selectedMessageID());
  EXPECT_EQ(*model->selectedMessageID(), model->search().messages().front().id);
  EXPECT_EQ(model->selectedMessageIDs(), std::set<std::int64_t>{model->search().messages().front().id});

  // Rows 180 and later ask for the next page; row 179 does not.
  model->search().loadMoreIfNeeded(model->search().messages()[179]);
  // Drained although no page is expected, so that one asked for by mistake would have arrived
  // before the size is checked.
  drain();
  EXPECT_EQ(model->search().messages().size(), 200u);
  model->search().loadMoreIfNeeded(model->search().messages()[180]);
  drain();
  EXPECT_EQ(model->search().messages().size(), 400u);
  // With 400 rows loaded the threshold has moved along: row 380 is 20 rows from the end, as row
  // 180 was with 200. The last page adds 50 rows, and as pages count from zero its number is 2.
  model->search().loadMoreIfNeeded(model->search().messages()[380]);
  drain();
  EXPECT_EQ(model->search().messages().size(), 450u);
  EXPECT_EQ(model->search().loadedPage(), 2);
  // All 450 matches are loaded, so even the last row must not bring in more.
  model->search().loadMoreIfNeeded(model->search().messages().back());
  drain();
  EXPECT_EQ(model->search().messages().size(), 450u);

  // Both query languages: key words, and the boolean language with brackets and or-words.
  const struct {
    const char* typed;
    // Both forms of the receipt query find the 150 receipts. The bracketed one takes all 450 and
    // removes those 150, which leaves 300. Blanks alone count as no query and list everything.
    std::int64_t total;
  } cases[] = {{"subject:Receipt", 150}, {"Receipt", 150}, {"(subject:Invoice OR subject:Receipt) NOT subject:Receipt", 300},
               {"   ", 450}};
  for (const auto& c : cases) {
    // Paging has left the loaded page at 2 when the first case runs, so the zero expected below
    // shows that a new search starts over from the first page.
    model->search().setSearchText(QString::fromUtf8(c.typed));
    model->search().submitSearch();
    drain();
    EXPECT_EQ(model->search().totalMatches(), c.total) << c.typed;
    EXPECT_EQ(model->search().loadedPage(), 0);
  }
  model->search().setSearchText(QStringLiteral("Receipt"));
  model->search().submitSearch();
  drain();
  EXPECT_TRUE(model->search().usedFullText());
  EXPECT_TRUE(model->statusLine().endsWith(QStringLiteral(" ms · full text"))) << utf8(model->statusLine());

  // A command's status set while a list was being read stands: that list's count does not
  // replace it, though the list and its totals arrive.
  model->search().setSearchText(QStringLiteral("subject:Invoice"));
  // The order matters: the status is set after the search has been started but before the drain
  // delivers its list.
  model->search().submitSearch();
  model->setStatusLine(QStringLiteral("Legal hold placed"));
  drain();
  EXPECT_EQ(model->search().totalMatches(), 300);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Legal hold placed"));

  // The first page is shown before its matches are counted; a list scrolled to its end at
  // once gets its next page when the count is in.
  model->search().setSearchText(QString());
  // Limits the handler to one request for a further page, so the 400 rows expected at the end are
  // the first page plus exactly one more.
  bool asked = false;
  const auto connection = QObject::connect(&model->search(), &SearchModel::messagesChanged, [&] {
    if (asked || model->search().messages().size() != 200u) return;
    asked = true;
    model->search().loadMoreIfNeeded(model->search().messages()[190]);
  });
  model->search().submitSearch();
  drain();
  // The handler refers to a local flag, while the model belongs to the fixture and outlives the
  // test body, so the connection is cut here.
  QObject::disconnect(connection);
  EXPECT_TRUE(asked);
  EXPECT_EQ(model->search().totalMatches(), 450);
  EXPECT_EQ(model->search().messages().size(), 400u);
}

TEST_F(ModelLists, ANewerQueryDropsTheResultOfAnOlderOne) {
  openArchive([](MailArchive& archive) {
    const std::int64_t inbox = makeFolder(archive);
    store(archive, inbox, 0, 40, "Invoice");
    store(archive, inbox, 40, 3, "Receipt");
  });
  // Takes a copy of the listed subjects at every change, so a stale result would show up as an
  // extra entry even if a later one replaced it in the model.
  std::vector<std::vector<std::string>> published;
  QObject::connect(&model->search(), &SearchModel::messagesChanged, [&] { published.push_back(subjects()); });
  model->search().setSearchText(QStringLiteral("Invoice"));
  // No events are processed between the two reloads, so the first result cannot have been
  // delivered when the second query is made.
  model->search().reloadMessages();
  model->search().setSearchText(QStringLiteral("Receipt"));
  model->search().reloadMessages();
  drain();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(model->search().totalMatches(), 3);
  // A search backwards that may only start at position 0 finds the word just when the subject
  // begins with it.
  for (const std::string& subject : published.front()) EXPECT_EQ(subject.rfind("Receipt", 0), 0u) << subject;

  // A burst of edits with live search on reloads once, after the delay.
  published.clear();
  // The three edits follow each other without the event loop running, so no delayed reload can
  // fire between them and the list must still be unpublished afterwards.
  for (const char* typed : {"I", "In", "Invoice"}) {
    model->search().setSearchText(QString::fromUtf8(typed));
    model->search().searchTextEdited();
  }
  EXPECT_TRUE(published.empty());
  // A drain looks at background work and the model's activity, not at timers, so the delay is
  // waited out here. The loop ends at the first publication or after five seconds; the drain that
  // follows gives a second reload time to appear, which the count of one would then reveal.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (published.empty() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  drain();
  EXPECT_EQ(published.size(), 1u);
  EXPECT_EQ(model->search().totalMatches(), 40);
}

TEST_F(ModelLists, DetailOfHTMLEncryptedAndErasedMessages) {
  // Filled in by the callback through references, and valid once openArchive has returned.
  std::int64_t html = 0, erased = 0;
  openArchive(
      [&](MailArchive& archive) {
        const std::int64_t inbox = makeFolder(archive);
        html = archive.ingest(source(htmlMessage()), inbox).id;
        erased = store(archive, inbox, 0, 1, "Private").front();
        // Erased while the archive is being filled, so the model never sees this message with its
        // content.
        archive.eraseMessage(erased, "request of the data subject", "dpo");
      },
      true);
  model->setSelectedMessageIDs({html});
  drain();
  ASSERT_TRUE(model->reading().detail());
  EXPECT_EQ(model->reading().detail()->row.id, html);
  ASSERT_TRUE(model->reading().detail()->parsed);
  // A missing HTML body becomes an empty string here, so it fails the comparison and does not
  // throw.
  EXPECT_NE(model->reading().detail()->parsed->htmlBody().value_or("").find("<b>grew</b>"), std::string::npos);
  EXPECT_FALSE(model->reading().loadingRow());

  model->setSelectedMessageIDs({erased});
  drain();
  ASSERT_TRUE(model->reading().detail());
  EXPECT_EQ(model->reading().detail()->row.id, erased);
  // An erased message keeps its row, and so can still be selected, but there is no parsed content
  // and the detail carries an error in its place.
  EXPECT_FALSE(model->reading().detail()->parsed);
  EXPECT_TRUE(model->reading().detail()->loadError);

  // Selecting A then B at once: only B is ever published.
  std::vector<std::int64_t> shown;
  // Changes that leave the pane without a detail are skipped, so clearing it between two messages
  // would not count as showing one.
  QObject::connect(&model->reading(), &ReadingModel::detailChanged, [&] {
    if (model->reading().detail()) shown.push_back(model->reading().detail()->row.id);
  });
  model->setSelectedMessageIDs({html});
  model->setSelectedMessageIDs({erased});
  drain();
  // The erased message was already on show before the two selections, so its single entry comes
  // from a new publication and not from the earlier one.
  EXPECT_EQ(shown, std::vector<std::int64_t>{erased});

  // An empty selection empties the pane.
  model->setSelectedMessageIDs({});
  drain();
  EXPECT_FALSE(model->selectedMessageID());
  EXPECT_FALSE(model->reading().detail());
}

// The selected ids form a set without order, so the message to show has to follow from how each
// set differs from the one before. The checks run without a drain in between: the shown id is
// settled by the time the setter returns.
TEST_F(ModelLists, SelectionRuleFollowsTheRowLastAdded) {
  std::vector<std::int64_t> ids;
  openArchive([&](MailArchive& archive) { ids = store(archive, makeFolder(archive), 0, 3, "Note"); });
  const std::int64_t a = ids[0], b = ids[1], c = ids[2];
  model->setSelectedMessageIDs({a});
  model->setSelectedMessageIDs({a, b});
  EXPECT_EQ(model->selectedMessageID(), b);
  model->setSelectedMessageIDs({a});
  // Row b was shown and has now left the selection; the only row remaining takes its place.
  EXPECT_EQ(model->selectedMessageID(), a);
  model->setSelectedMessageIDs({a, b});
  model->setSelectedMessageIDs({a, b, c});
  EXPECT_EQ(model->selectedMessageID(), c);
  model->setSelectedMessageIDs({a, b});
  EXPECT_EQ(model->selectedMessageID(), c);  // the pane keeps what it shows
  for (const MessageRow& row : model->search().messages()) {
    const bool selected = row.id != c;
    // At this point a and b are selected, so each carries a badge of 2. Row c is still shown in
    // the pane but no longer selected, so it gets no badge and stands for itself in a drag.
    EXPECT_EQ(model->search().dragBadge(row), selected ? std::optional<std::int64_t>(2) : std::nullopt);
    if (!selected) {
      EXPECT_TRUE(model->search().dragRepresentative(row));
    }
  }
  // Lets the work started by the selections end before the fixture destroys the model.
  drain();
}

// The 12 legal and 5 other messages keep the two views apart: the smart folder lists 12, the whole
// archive 17. Each step works on the folders left by the one before.
TEST_F(ModelLists, SmartFolderCreateCountRenameDelete) {
  openArchive([](MailArchive& archive) {
    const std::int64_t inbox = makeFolder(archive);
    store(archive, inbox, 0, 12, "Legal");
    store(archive, inbox, 12, 5, "Other");
  });
  SmartFolder folder = SmartFolder::makeNew(0, Date::now());
  folder.name = "Legal";
  folder.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, "Legal"}});
  // Saving a new folder does more than store it: the window selects it, lists its matches, counts
  // them and reports the count in the status line.
  model->organisation().saveSmartFolder(folder);
  drain();
  ASSERT_EQ(model->organisation().smartFolders().size(), 1u);
  EXPECT_EQ(model->selection(), SidebarSelection::smartFolder(folder.id));
  EXPECT_EQ(model->search().totalMatches(), 12);
  EXPECT_EQ(model->organisation().smartFolderCounts().at(folder.id).count, 12);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Legal: 12 messages"));

  // The copy keeps its id, so saving it changes the stored folder and the list stays at one entry.
  SmartFolder renamed = model->organisation().smartFolders().front();
  renamed.name = "Legal matters";
  model->organisation().saveSmartFolder(renamed);
  drain();
  ASSERT_EQ(model->organisation().smartFolders().size(), 1u);
  EXPECT_EQ(model->organisation().smartFolders().front().name, "Legal matters");

  model->organisation().duplicateSmartFolder(model->organisation().smartFolders().front());
  drain();
  ASSERT_EQ(model->organisation().smartFolders().size(), 2u);
  EXPECT_EQ(model->organisation().selectedSmartFolder()->name, "Legal matters copy");

  // Never given a name, so the save is refused with an error and the two existing folders stay as
  // they are.
  SmartFolder blank = SmartFolder::makeNew(3, Date::now());
  model->organisation().saveSmartFolder(blank);
  drain();
  EXPECT_EQ(model->errorMessage(), QStringLiteral("A smart folder needs a name."));
  EXPECT_EQ(model->organisation().smartFolders().size(), 2u);

  // Copied by value, since its id is still needed after the deletion to check that its count is
  // gone too.
  const SmartFolder selected = *model->organisation().selectedSmartFolder();
  model->organisation().deleteSmartFolder(selected);
  drain();
  EXPECT_EQ(model->organisation().smartFolders().size(), 1u);
  // Deleting the folder on show falls back to the default selection, which lists all 12 + 5 = 17
  // messages.
  EXPECT_EQ(model->selection(), SidebarSelection{});
  EXPECT_EQ(model->search().totalMatches(), 17);
  EXPECT_FALSE(model->organisation().smartFolderCounts().count(selected.id));

  // Deleting a folder the window does not show lists the shown view afresh all the same.
  model->setStatusLine(QString());
  model->organisation().deleteSmartFolder(model->organisation().smartFolders().front());
  drain();
  EXPECT_TRUE(model->organisation().smartFolders().empty());
  // The status was emptied before this deletion, so the text can only come from a list read
  // afterwards. The time behind the count varies, hence the check of the beginning alone.
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("17 messages"))) << utf8(model->statusLine());
}

// The journal counts build on each other: two entries from the first tagging, three more from the
// toggle that follows, then three removals.
TEST_F(ModelLists, TagsOnSeveralMessagesAreJournalledPerMessage) {
  std::vector<std::int64_t> ids;
  openArchive([&](MailArchive& archive) { ids = store(archive, makeFolder(archive), 0, 3, "Contract"); });
  // The archive has no tags yet, so applying one by name also creates it.
  model->organisation().applyTag("Urgent", "red", {ids[0], ids[1]});
  drain();
  ASSERT_EQ(model->organisation().tags().size(), 1u);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Tagged 2 messages “Urgent”"));
  EXPECT_EQ(journalled(AuditAction::tagApplied), 2);

  // Toggling takes rows and not ids, so the three messages are picked from the current list, in
  // list order.
  std::vector<MessageRow> rows;
  for (const MessageRow& row : model->search().messages())
    if (std::find(ids.begin(), ids.end(), row.id) != ids.end()) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u);
  const ArchiveTag urgent = model->organisation().tags().front();
  model->organisation().toggleTag(urgent, rows);  // two of three carry it: it goes on all three
  drain();
  EXPECT_EQ(model->organisation().tags().front().messageCount, 3);
  // Two earlier entries plus three new ones: the toggle is journalled for all three messages,
  // including the two that already had the tag.
  EXPECT_EQ(journalled(AuditAction::tagApplied), 5);
  model->organisation().toggleTag(urgent, rows);  // all carry it: it comes off all three
  drain();
  EXPECT_EQ(model->organisation().tags().front().messageCount, 0);
  EXPECT_EQ(journalled(AuditAction::tagRemoved), 3);

  // A name of blanks alone is refused, and the messages waiting for the tag are let go as well, so
  // the attempt leaves no targets behind.
  model->organisation().beginNewTag({rows[0]});
  model->organisation().setNewTagName(QStringLiteral("   "));
  model->organisation().commitNewTag();
  drain();
  EXPECT_EQ(model->errorMessage(), QStringLiteral("A tag needs a name."));
  EXPECT_TRUE(model->organisation().taggingTargets().empty());

  // Puts the tag's own view on show first, so that its deletion has to move the window back to the
  // default selection.
  model->setSelection(SidebarSelection::tag(urgent.id));
  model->search().reloadMessages();
  drain();
  model->organisation().deleteTag(urgent);
  drain();
  EXPECT_TRUE(model->organisation().tags().empty());
  EXPECT_EQ(model->selection(), SidebarSelection{});
  EXPECT_EQ(journalled(AuditAction::tagDeleted), 1);
}

TEST_F(ModelLists, SidebarCountsFollowAnImport) {
  openArchive([](MailArchive& archive) {
    store(archive, makeFolder(archive, "INBOX"), 0, 10, "In");
    store(archive, makeFolder(archive, "Archive"), 10, 5, "Kept");
  });
  std::vector<OrganisationModel::MailboxSection> sections = model->organisation().mailboxSections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections.front().messageCount, 15);
  ASSERT_EQ(sections.front().folders.size(), 2u);
  // INBOX was created first, yet Archive leads, so the section does not list its folders in order
  // of creation.
  EXPECT_EQ(sections.front().folders.front().path, "Archive");
  EXPECT_EQ(model->organisation().stats().messages, 15);

  // The same message in both mailboxes counts once in the account's exact figure.
  MailArchive& archive = *model->archive();
  const std::int64_t inbox = makeFolder(archive, "INBOX");
  const std::int64_t kept = makeFolder(archive, "Archive");
  store(archive, inbox, 100, 3, "New");
  // The same numbers and subjects give the same bytes as the three messages just stored. They are
  // ingested directly because the helper expects every message to be new.
  for (int number = 100; number < 103; ++number)
    archive.ingest(source(plainMessage(number, "New " + std::to_string(number))), kept);
  // The messages went straight into the archive and not through the model, which is therefore told
  // to read everything again.
  model->refreshAll();
  drain();
  sections = model->organisation().mailboxSections();
  ASSERT_EQ(sections.size(), 1u);
  // 15 + 3 = 18: counting each folder's copies separately would give 21.
  EXPECT_EQ(model->organisation().accountMessageCounts().at(sections.front().account.id), 18);
  EXPECT_EQ(sections.front().messageCount, 18);
  EXPECT_EQ(model->organisation().stats().messages, 18);
  EXPECT_EQ(model->search().totalMatches(), 18);
  EXPECT_TRUE(model->organisation().diskUsage());
}

TEST_F(ModelLists, JumpToAMessageInAnotherMailbox) {
  // The target is hidden twice over, by the folder shown and by the search text, so the jump has
  // to clear both before the message can appear in the list.
  std::int64_t elsewhere = 0;
  openArchive([&](MailArchive& archive) {
    store(archive, makeFolder(archive, "INBOX"), 0, 5, "Inbox");
    // The empty subject is what makes the status line below fall back to "(no subject)".
    elsewhere = archive.ingest(source(plainMessage(50, "")), makeFolder(archive, "Sent")).id;
  });
  model->setSelection(SidebarSelection::folder(model->organisation().folders().front().id));
  model->search().setSearchText(QStringLiteral("Inbox"));
  model->search().reloadMessages();
  drain();
  ASSERT_EQ(model->search().totalMatches(), 5);
  model->organisation().jumpToMessage(elsewhere);
  drain();
  EXPECT_EQ(model->selection(), SidebarSelection{});
  EXPECT_TRUE(model->search().searchText().isEmpty());
  EXPECT_EQ(model->selectedMessageID(), elsewhere);
  EXPECT_EQ(model->selectedMessageIDs(), std::set<std::int64_t>{elsewhere});
  ASSERT_TRUE(model->reading().detail());
  EXPECT_EQ(model->reading().detail()->row.id, elsewhere);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Showing (no subject)"));

  // The id is far above the few this archive has handed out.
  model->organisation().jumpToMessage(999999);  // unknown: nothing changes
  drain();
  EXPECT_EQ(model->selectedMessageID(), elsewhere);

  // The selection holds the address in lower case, while the status line repeats it as it was
  // given. All six messages, five in INBOX and one in Sent, have this sender.
  model->organisation().showContact("Anna@Example.org");
  drain();
  EXPECT_EQ(model->selection(), SidebarSelection::contact("anna@example.org"));
  EXPECT_EQ(model->statusLine(), QStringLiteral("6 messages involving Anna@Example.org"));
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

// An archive's own setting decides whenever there is one. Without it the application's standard
// applies, unless a regime of the archive rules it out: with the standard on, GeBueV gives on and
// GDPR gives off. With no archive open the standard stands alone.
TEST(ModelImagePolicy, TheArchivesOwnSettingsElseTheStandardAsItsRegimesAllow) {
  setenv("VELLUMBOX_NO_TIMESTAMP", "1", 1);
  archivetest::ScratchFolder scratch;
  struct Case {
    const char* name;
    std::optional<std::set<ComplianceRegime>> regimes;  // none: no archive open
    bool standardRemote;                               // the application's standard
    std::optional<bool> ownRemote;                     // the archive's own setting, if any
    bool inForce;
  };
  const std::vector<Case> cases{
      {"no archive, standard off", std::nullopt, false, std::nullopt, false},
      {"no archive, standard on", std::nullopt, true, std::nullopt, true},
      {"GeBueV follows the standard", std::set{ComplianceRegime::swissGeBueV}, true, std::nullopt, true},
      {"GDPR never follows the standard", std::set{ComplianceRegime::euGDPR}, true, std::nullopt, false},
      {"own setting off over a standard on", std::set{ComplianceRegime::germanGoBD}, true, false, false},
      {"own setting on over a standard off", std::set{ComplianceRegime::germanGoBD}, false, true, true},
  };
  // Numbers the archive folders, so the four cases that need an archive get Policy1 to Policy4 and
  // never meet in one folder.
  int made = 0;
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    // Preferences and model are made anew for each case, so no setting carries over to the next.
    // The standard is stored before the model is built.
    MemoryPreferenceStore preferences;
    preferences.setValue(prefkey::internetRemoteContent, entry.standardRemote);
    AppModel model(preferences);
    if (entry.regimes) {
      const auto folder = scratch.path() / ("Policy" + std::to_string(++made) + ".vellumbox");
      auto archive = MailArchive::create(folder, "Policy", RetentionPolicy(*entry.regimes), CompressionEffort::fast);
      // Just the third flag varies between cases. Where the case has no setting of its own the
      // call is left out altogether, since an explicit off is a different case from none.
      if (entry.ownRemote) archive->setSenderImagePolicy(false, false, *entry.ownRemote, false, false, "Anna", "audit");
      archive->close();
      testing::openAndWait(model, qtext(folder.string()));
      ASSERT_TRUE(model.archive());
    }
    // Held in a local value, so the checks do not ask the model again.
    const SenderImagePolicy inForce = model.reading().effectiveImagePolicy();
    EXPECT_EQ(inForce.remoteContentEnabled, entry.inForce);
    EXPECT_FALSE(inForce.gravatarEnabled);
    model.close();
  }
}

}  // namespace
}  // namespace vb
