// The archive overview on real archives: the summary's figures against the catalog, the
// senders of the archive on screen (never another's), the duplicate files with their
// carriers, and the contact header's initials, figures and menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <set>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/SQLiteDatabase.h"
#include "ModelDrain.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Window/ArchiveSummaryView.h"
#include "VellumboxApp/Views/List/ContactHeader.h"
#include "VellumboxApp/Views/List/DuplicateFilesView.h"
#include "VellumboxApp/Views/List/SendersView.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using archivetest::createArchive;
using archivetest::makeFolder;
using archivetest::source;

// Checks the archive overview, the senders list, the duplicate files and the contact header
// against small archives built from raw messages. The fixture ingests the messages into one
// folder, closes the archive and opens it in a window model that lives for the whole test, so a
// test can move from one archive to the next. Views read their data in the background, and drain
// is called before their contents are compared. Commands given to a view are checked by what they
// leave in the model: the sidebar selection, the search text and the sheet. The subject of a plain
// message also forms its Message-ID, so different subjects give different messages.
std::string mail(const std::string& from, const std::string& subject) {
  return "From: " + from + "\r\nTo: office@example.org\r\nSubject: " + subject + "\r\nMessage-ID: <" + subject +
         "@example.org>\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\n\r\nBody\r\n";
}

class ArchiveOverview : public ::testing::Test {
 protected:
  void SetUp() override { archivetest::disableTimestamps(); }

  void drain() { testing::drain(*model); }

  // A new archive at `folder` holding `messages`, opened in the window model.
  void openArchive(const fs::path& folder, const std::vector<std::string>& messages, bool encrypted = false) {
    {
      // The block closes and destroys the archive before the model opens the same folder.
      auto archive = createArchive(folder, CompressionEffort::balanced, encrypted);
      const std::int64_t inbox = makeFolder(*archive);
      for (const std::string& raw : messages) archive->ingest(source(raw), inbox);
      archive->close();
    }
    testing::openAndWait(*model, qtext(folder.string()));
    ASSERT_TRUE(model->archive());
    drain();
  }

  // Destroyed in reverse order, the model goes before its preferences and before the folder that
  // holds its archive.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(preferences);
};

TEST_F(ArchiveOverview, SpaceSavedFromTheStoredAndOriginalBytes) {
  struct Case {
    std::int64_t original, stored;
    const char* value;
    const char* helpEnds;
  };
  // With 250,000 of 1,000,000 bytes stored, 25.0% remains, 75.0 % is saved and the ratio is 4.0.
  // Storing more than the original gives a negative saving. An original size of zero shows a dash,
  // and a stored size of zero ends at a fixed ratio of 10000.0 instead of dividing by zero.
  for (const Case& test : {Case{0, 0, "\u2014", "Nothing is stored yet."},
                           Case{1000000, 250000, "75.0 %", "25.0% of the original size, 4.0\u00d7 smaller"},
                           Case{1000, 2000, "-100.0 %", "200.0% of the original size, 0.5\u00d7 smaller"},
                           Case{1000, 0, "100.0 %", "0.0% of the original size, 10000.0\u00d7 smaller"}}) {
    Catalog::Stats stats;
    stats.originalBytes = test.original;
    stats.storedBytes = test.stored;
    const ArchiveSummaryView::SpaceSaved saved = ArchiveSummaryView::spaceSaved(stats);
    EXPECT_EQ(saved.value, QString::fromUtf8(test.value));
    EXPECT_TRUE(saved.help.endsWith(QString::fromUtf8(test.helpEnds))) << utf8(saved.help);
  }
  EXPECT_EQ(ArchiveSummaryView::partName("catalog"), QStringLiteral("Database and search index"));
  // A part without a name of its own falls under the general heading.
  EXPECT_EQ(ArchiveSummaryView::partName("dict"), QStringLiteral("Everything else"));
}

TEST_F(ArchiveOverview, SummaryShowsTheCatalogsFigures) {
  openArchive(scratch.archive(), {mail("anna@example.org", "One"), mail("bob@example.org", "Two"),
                                  archivetest::multipartMessage("Three", archivetest::base64Body(3000, 1))});
  ArchiveSummaryView summary(*model);
  drain();
  // The expected values come from the catalog itself, so apart from the message count the test
  // holds no figures that depend on compression.
  const Catalog::Stats stats = model->archive()->catalog().stats();
  const auto figure = [&](const char* name) {
    QWidget* cell = summary.findChild<QWidget*>(QStringLiteral("figure-") + QString::fromLatin1(name));
    // A missing cell yields an empty text, which fails the comparison with the figure's name in it
    // instead of crashing on null.
    return cell ? cell->findChild<QLabel*>(QStringLiteral("value"))->text() : QString();
  };
  FormatterCache& format = FormatterCache::shared();
  EXPECT_EQ(figure("messages"), QStringLiteral("3"));
  EXPECT_EQ(figure("attachments"), qtext(format.count(stats.attachments)));
  EXPECT_EQ(figure("original"), qtext(format.bytes(stats.originalBytes)));
  // The stored figure adds two sums, the message bytes and the bytes of the separately stored
  // blobs. Either one alone would be too small.
  EXPECT_EQ(figure("stored"), qtext(format.bytes(stats.storedBytes + stats.blobStoredBytes)));
  EXPECT_EQ(figure("packs"), qtext(format.count(stats.packs)));
  EXPECT_EQ(figure("spaceSaved"), ArchiveSummaryView::spaceSaved(stats).value);
  // Asserted first because the next check reads the value inside the optional.
  ASSERT_TRUE(model->organisation().diskUsage());
  EXPECT_EQ(summary.findChild<QLabel*>(QStringLiteral("diskTotal"))->text(),
            qtext(format.bytes(model->organisation().diskUsage()->total())));
  EXPECT_NE(summary.findChild<QWidget*>(QStringLiteral("disk-catalog"))->findChild<QLabel*>(QStringLiteral("rebuildable")),
            nullptr);
  EXPECT_NE(summary.findChild<QWidget*>(QStringLiteral("type-pdf")), nullptr);
  EXPECT_EQ(summary.findChild<QLabel*>(QStringLiteral("archivePath"))->text(), qtext(scratch.archive().string()));
}

TEST_F(ArchiveOverview, SendersBelongToTheArchiveOnScreen) {
  openArchive(scratch.archive(), {mail("Anna <anna@example.org>", "a1"), mail("Anna <anna@example.org>", "a2"),
                                  mail("bob@example.org", "b1")});
  SendersView senders(model->organisation(), model->search());
  drain();
  // Three messages give two rows, since messages are grouped by address. The sender with two
  // messages comes first.
  ASSERT_EQ(senders.senders().size(), 2u);
  EXPECT_EQ(senders.senders()[0].address, "anna@example.org");
  EXPECT_EQ(senders.senders()[0].count, 2);
  EXPECT_EQ(senders.count(), 2);

  // Another archive in the same window: the list empties at once and fills with its senders.
  const fs::path other = scratch.path() / "Other.vellumbox";
  model->close();
  // Nothing is drained between the close and this check, so the old senders must go at once and
  // not only when the next list arrives.
  EXPECT_TRUE(senders.senders().empty());
  openArchive(other, {mail("carl@example.net", "c1")});
  drain();
  ASSERT_EQ(senders.senders().size(), 1u);
  EXPECT_EQ(senders.senders()[0].address, "carl@example.net");
}

TEST_F(ArchiveOverview, SenderCommandsNarrowTheListOrHandItToTheExport) {
  openArchive(scratch.archive(), {mail("anna@example.org", "a1"), mail("bob@example.org", "b1")});
  SendersView senders(model->organisation(), model->search());
  drain();
  senders.onlyMessagesTheySent("anna@example.org");
  EXPECT_EQ(model->selection(), SidebarSelection::plain(SidebarSelection::Kind::allMail));
  EXPECT_EQ(model->search().searchText(), QStringLiteral("from:anna@example.org"));
  // Put back by hand, because the command before moved to all mail. The next check can then show
  // that an export leaves the selection alone.
  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::senders));
  senders.exportCorrespondence("bob@example.org");
  EXPECT_EQ(model->selection(), SidebarSelection::plain(SidebarSelection::Kind::senders));
  // The export looks for the address as a participant, where the command above looked for it as
  // the sender only.
  EXPECT_EQ(model->search().searchText(), QStringLiteral("participant:bob@example.org"));
  EXPECT_EQ(model->sheet(), AppSheet::exportMessages);
  senders.showAllMail("bob@example.org");
  EXPECT_EQ(model->selection(), SidebarSelection::contact("bob@example.org"));
}

TEST_F(ArchiveOverview, DuplicateFilesListWhatIsStoredOnceForSeveralMessages) {
  // The same body goes into two messages, which makes their attachments one file by content. The
  // third message carries a different body and must not be listed.
  const std::string shared = archivetest::base64Body(4000, 7);
  openArchive(scratch.archive(), {archivetest::multipartMessage("One", shared, "offer.pdf"),
                                  archivetest::multipartMessage("Two", shared, "offer.pdf"),
                                  archivetest::multipartMessage("Alone", archivetest::base64Body(500, 9), "x.pdf")});
  DuplicateFilesView view(model->organisation(), model->search());
  // Loading starts when the view is built and is still under way, as no events have been processed
  // yet.
  EXPECT_TRUE(view.loading());
  drain();
  EXPECT_FALSE(view.loading());
  ASSERT_EQ(view.duplicates().size(), 1u);
  const Catalog::DuplicateFile& file = view.duplicates()[0];
  EXPECT_EQ(file.filename, "offer.pdf");
  EXPECT_EQ(file.messageCount, 2);
  // Two messages share one stored copy, so one copy is saved: (2 - 1) times the size.
  EXPECT_EQ(file.savedBytes(), file.size);
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("summary"))->text(),
            QStringLiteral("1 files · ") + qtext(FormatterCache::shared().bytes(file.size)) + QStringLiteral(" saved"));
  // The file is chosen by its content hash, not by its name. Its carriers are read in the
  // background, while clearing the choice below empties them at once.
  view.select(file.contentHash);
  drain();
  EXPECT_EQ(view.carriers().size(), 2u);
  view.select(std::nullopt);
  EXPECT_TRUE(view.carriers().empty());
}

// A file name with a blank stays one search term: split, its second word would be free text
// and bring in a message that only mentions the name next to another attachment.
TEST_F(ArchiveOverview, SearchingForAFileNameWithABlankFindsItsCarriers) {
  // The third message is the trap: its attachment is called Offer.pdf and its subject holds the
  // word report.pdf, so a search split at the blank would find it too.
  const std::string shared = archivetest::base64Body(4000, 7);
  openArchive(scratch.archive(), {archivetest::multipartMessage("One", shared, "Offer report.pdf"),
                                  archivetest::multipartMessage("Two", shared, "Offer report.pdf"),
                                  archivetest::multipartMessage("Other report.pdf", archivetest::base64Body(500, 9), "Offer.pdf")});
  DuplicateFilesView view(model->organisation(), model->search());
  drain();
  view.searchForFileName("Offer report.pdf");
  drain();
  EXPECT_EQ(model->selection(), SidebarSelection::plain(SidebarSelection::Kind::allMail));
  // The quotes keep the name together as one term.
  EXPECT_EQ(model->search().searchText(), QStringLiteral("filename:\"Offer report.pdf\""));
  // A set is used because the order of the results does not matter here.
  std::set<std::string> subjects;
  for (const MessageRow& row : model->search().messages()) subjects.insert(row.subject);
  EXPECT_EQ(subjects, (std::set<std::string>{"One", "Two"}));
}

TEST_F(ArchiveOverview, AnArchiveWithoutSharedFilesShowsTheEmptyPresentation) {
  openArchive(scratch.archive(), {mail("anna@example.org", "a1")});
  DuplicateFilesView view(model->organisation(), model->search());
  drain();
  EXPECT_TRUE(view.duplicates().empty());
  // The view is never shown, so isVisible would be false for every child. isHidden tells whether
  // the label itself was hidden.
  EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("summary"))->isHidden());
}

// A list that cannot be read says so and why, rather than passing for an empty one.
TEST_F(ArchiveOverview, FailedReadsAreToldNotShownAsEmptyLists) {
  openArchive(scratch.archive(), {mail("anna@example.org", "a1")});
  {
    // A second connection renames a table and a column under the open archive, so the queries for
    // attachments and for senders fail. The views are built only afterwards, which makes their
    // first read the failing one.
    SQLiteDatabase catalog((scratch.archive() / "catalog.sqlite").string(), false, false, "test");
    catalog.execute("ALTER TABLE attachment RENAME TO attachment_gone");
    catalog.execute("ALTER TABLE message RENAME COLUMN from_addr TO sender_gone");
  }
  DuplicateFilesView duplicates(model->organisation(), model->search());
  SendersView senders(model->organisation(), model->search());
  drain();
  // A failed read has to end the loading state as well, or the view would seem to wait for ever.
  EXPECT_FALSE(duplicates.loading());
  // isVisibleTo asks whether the notice would show if the view were on screen, which it is not.
  EXPECT_TRUE(duplicates.findChild<QWidget*>(QStringLiteral("readFailed"))->isVisibleTo(&duplicates));
  EXPECT_FALSE(duplicates.findChild<QLabel*>(QStringLiteral("failure"))->text().isEmpty());
  EXPECT_TRUE(senders.senders().empty());
  // The single row is the error text, not a sender, which is why the list has a row while the
  // senders are empty.
  ASSERT_EQ(senders.count(), 1);
  EXPECT_TRUE(senders.item(0)->text().startsWith(QStringLiteral("The senders could not be read: ")));
}

TEST_F(ArchiveOverview, ContactInitials) {
  struct Case {
    std::optional<std::string> name;
    const char* address;
    const char* initials;
  };
  // Without a display name the initials come from the address, split at the dot and at the @ sign,
  // so a plain name before the @ takes its second letter from the domain. A name of three words
  // gives only the first two letters, and one made of separators alone gives a question mark.
  for (const Case& test : {Case{std::nullopt, "anna.muster@example.org", "AM"},
                           Case{std::nullopt, "anna@example.org", "AE"}, Case{"Bob", "b@x.org", "B"},
                           Case{"Carla Ruiz Díaz", "c@x.org", "CR"}, Case{" . @", "c@x.org", "?"}}) {
    Catalog::ContactSummary summary;
    summary.address = test.address;
    summary.displayName = test.name;
    EXPECT_EQ(ContactHeaderView::initials(summary), QString::fromUtf8(test.initials)) << test.address;
  }
  // The colour has to depend on the address alone, so that a contact looks the same each time.
  EXPECT_EQ(ContactHeaderView::colour("a@x.org"), ContactHeaderView::colour("a@x.org"));
}

TEST_F(ArchiveOverview, ContactHeaderShowsTheFiguresAndOffersTheDataSubjectRequestOnlyWithShredding) {
  // Both rounds use the same window model, with a folder of their own for each archive. The flag
  // is handed on as the encryption setting of the new archive.
  for (const bool shredding : {false, true}) {
    const fs::path folder = scratch.path() / (shredding ? "Shredding.vellumbox" : "Plain.vellumbox");
    openArchive(folder, {mail("Anna <anna@example.org>", "a1"), mail("bob@example.org", "b1")}, shredding);
    model->organisation().showContact("anna@example.org");
    drain();
    // The header is built from the value inside this optional, so the test stops here if the
    // contact was not found.
    ASSERT_TRUE(model->organisation().contactSummary());
    // Eight mailboxes are handed in and six labels are expected below: the header cuts the list
    // off.
    std::vector<OrganisationModel::ContactFolder> folders(8, OrganisationModel::ContactFolder{"INBOX", 1});
    ContactHeaderView header(model->organisation(), model->search(), model->compliance(), *model->organisation().contactSummary(),
                             folders);
    EXPECT_EQ(header.findChild<QLabel*>(QStringLiteral("contactName"))->text(), QStringLiteral("Anna"));
    EXPECT_EQ(header.findChild<QLabel*>(QStringLiteral("figure-messages"))->text(), QStringLiteral("1"));
    // The object name is built with the caption, blank included, so a changed caption would break
    // this lookup.
    EXPECT_EQ(header.findChild<QLabel*>(QStringLiteral("figure-from them"))->text(), QStringLiteral("1"));
    EXPECT_NE(header.findChild<QLabel*>(QStringLiteral("figure-period")), nullptr);
    EXPECT_EQ(header.findChildren<QLabel*>(QStringLiteral("mailbox")).size(), 6);
    int commands = 0, dividers = 0;
    // The conditional picks one of the two counters, and the increment applies to the one picked.
    for (QAction* action : header.actions()->actions()) (action->isSeparator() ? dividers : commands)++;
    // Shredding adds one command and one divider in front of it or behind it, which makes 5 and 2
    // instead of 4 and 1.
    EXPECT_EQ(commands, shredding ? 5 : 4);
    EXPECT_EQ(dividers, shredding ? 2 : 1);

    // The index counts dividers as well as commands, so adding or moving an entry ahead of the
    // export shifts it.
    QAction* exportAction = header.actions()->actions()[3];
    exportAction->trigger();
    EXPECT_EQ(model->search().searchText(), QStringLiteral("participant:anna@example.org"));
    EXPECT_EQ(model->sheet(), AppSheet::exportMessages);
    // Exporting sets the search and opens the sheet, but the contact stays selected.
    EXPECT_EQ(model->selection(), SidebarSelection::contact("anna@example.org"));
    // The sheet is cleared for the next round, where a sheet left open would satisfy the check
    // without the export having run.
    model->setSheet(std::nullopt);
    model->close();
  }
}

}  // namespace
}  // namespace vb
