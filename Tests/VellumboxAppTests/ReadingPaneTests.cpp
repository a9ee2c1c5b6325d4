// The reading pane on real archives: the message detail of each kind of message (HTML with
// inline and blob-stored pictures, TNEF, erased), the texts of its header and provenance,
// the link policy's decisions, and the pane itself — header, recipients, banners, body,
// empty states and the erase confirmation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <algorithm>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/StrictBase64.h"
#include "MailFormatsTests/TnefWriter.h"
#include "ModelDrain.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/ReadingPaneText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PaneNavigation.h"
#include "VellumboxApp/Support/SenderImageRules.h"
#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/Compliance/ErasureRequestSheet.h"
#include "VellumboxApp/Views/Previews/PreviewMessage.h"
#include "VellumboxApp/Views/Previews/SourceTextView.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"

namespace vb {
namespace {

using archivetest::createArchive;
using archivetest::makeFolder;
using archivetest::source;

std::string pngBytes(std::size_t size) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  for (std::size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

std::string wrapped(const std::string& base64) {
  std::string out;
  for (std::size_t at = 0; at < base64.size(); at += 76) out += base64.substr(at, 76) + "\r\n";
  return out;
}

// An HTML message with a remote picture, a small inline picture whose Content-ID carries
// angle brackets and capitals, and a large one (stored as a blob of its own).
Bytes htmlWithPictures(std::size_t largeSize) {
  return "From: \"Bob Baker\" <bob@example.org>\r\nTo: a@example.org, b@example.org, c@example.org, d@example.org, "
         "e@example.org, f@example.org\r\nSubject: Pictures\r\nDate: 2 Apr 2023 10:00:00 +0000\r\n"
         "Message-ID: <pictures@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=r\r\n\r\n"
         "--r\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
         "<p>Logo <img src=\"cid:Logo@Example\"> <img src=\"cid:big@example\"> "
         "<img src=\"https://tracker.example.com/p.gif\" width=1 height=1></p>\r\n"
         "--r\r\nContent-Type: image/png\r\nContent-ID: <Logo@Example>\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: inline\r\n\r\n" + wrapped(strictbase64::encode(pngBytes(300))) +
         "--r\r\nContent-Type: image/png\r\nContent-ID: <big@example>\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: inline\r\n\r\n" + wrapped(strictbase64::encode(pngBytes(largeSize))) + "--r--\r\n";
}

Bytes tnefMessage() {
  testing::TnefWriter writer;
  writer.message(testing::TnefWriter::attBody, "Text inside winmail");
  writer.beginAttachment()
      .attachment(testing::TnefWriter::attAttachTitle, Bytes("inner.txt", 10))
      .attachment(testing::TnefWriter::attAttachData, "inner file");
  return "From: carol@example.org\r\nSubject: Outlook\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
         "\xC2\xA0\r\n\xC2\xA0\r\n"
         "--b\r\nContent-Type: application/ms-tnef\r\nContent-Disposition: attachment\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" + wrapped(strictbase64::encode(writer.bytes())) + "--b--\r\n";
}

class ReadingPane : public ::testing::Test {
 protected:
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
  std::int64_t html = 0, tnef = 0, plain = 0, erased = 0, quoted = 0;

  void drain() { EXPECT_TRUE(testing::settle(model->threadPool(), {.deferredDeletes = true})); }

  void SetUp() override {
    {
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
      const std::int64_t inbox = makeFolder(*archive, "INBOX");
      html = archive->ingest(source(htmlWithPictures(2 * 1024 * 1024)), inbox).id;
      tnef = archive->ingest(source(tnefMessage()), inbox).id;
      plain = archive->ingest(source(archivetest::plainMessage("Plain words", "Dear Ann,\r\nall well.\r\n")), inbox).id;
      erased = archive->ingest(source(archivetest::plainMessage("Secret")), inbox).id;
      quoted = archive->ingest(source("From: \"Ann (Legal)\" <\"ann smith\"@example.org>\r\nTo: bob@example.com\r\n"
                                      "Subject: Quoted\r\nMessage-ID: <quoted@example.org>\r\n\r\nHi\r\n"),
                               inbox)
                   .id;
      archive->eraseMessage(erased, "request", "dpo");
      LegalHold hold;
      hold.id = "h1";
      hold.name = "Case";
      hold.createdAt = Date::now();
      hold.criteria.pinnedMessageHashes = {archive->catalog().message(erased)->sha256};
      archive->placeHold(hold);
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    drain();
  }

  std::shared_ptr<const MessageDetail> show(std::int64_t id) {
    model->setSelectedMessageIDs({id});
    drain();
    EXPECT_TRUE(model->reading().detail() && model->reading().detail()->row.id == id);
    return model->reading().detail();
  }
};

TEST_F(ReadingPane, DetailOfAnHTMLMessageKeepsItsPicturesByContentID) {
  const auto detail = show(html);
  ASSERT_TRUE(detail->parsed);
  EXPECT_FALSE(detail->loadError);
  ASSERT_TRUE(detail->html);
  EXPECT_EQ(detail->remoteContent.hosts(), std::vector<std::string>{"tracker.example.com"});
  ASSERT_EQ(detail->inlineImages.size(), 2u);
  EXPECT_EQ(detail->inlineImages.at("Logo@Example"), (InlineImage{pngBytes(300), "image/png"}));
  // The 2 MB picture was left out of the shown message and read from its blob.
  EXPECT_EQ(detail->inlineImages.at("big@example").data, pngBytes(2 * 1024 * 1024));
  EXPECT_GE(std::count(detail->raw.begin(), detail->raw.end(), '\0'), 2 * 1024 * 1024 * 4 / 3);
  EXPECT_EQ(detail->rawSize, detail->row.size);
  EXPECT_EQ(detail->attachments.size(), 2u);
  ASSERT_EQ(detail->folders.size(), 1u);
  EXPECT_TRUE(detail->footprint);
  EXPECT_EQ(detail->subject(), "Pictures");
}

// A read the window no longer waits for (another message chosen, the window closed, the
// program quitting) stops at its next unit of work instead of reading tens of megabytes on.
TEST_F(ReadingPane, AMessageReadStopsOnceItsLoadIsCancelled) {
  MailArchive& archive = *model->archive();
  const MessageRow row = *archive.catalog().message(html);
  CancellationToken cancel;
  EXPECT_TRUE(MessageDetail(archive, archive.catalog(), row, cancel).html);
  cancel.cancel();
  EXPECT_THROW(MessageDetail(archive, archive.catalog(), row, cancel), OperationCancelled);
}

TEST_F(ReadingPane, DetailOfTNEFAndErasedMessages) {
  const auto outlook = show(tnef);
  ASSERT_EQ(outlook->embeddedFiles.size(), 1u);
  EXPECT_EQ(outlook->embeddedFiles[0].id, "winmail.dat#0");
  EXPECT_EQ(outlook->embeddedFiles[0].filename, "inner.txt");
  EXPECT_EQ(outlook->embeddedFiles[0].data, "inner file");
  // The message's own text is blank (no-break spaces only), so the text inside winmail.dat is shown.
  EXPECT_EQ(outlook->plainText, "Text inside winmail");

  const auto gone = show(erased);
  EXPECT_FALSE(gone->parsed);
  EXPECT_TRUE(gone->loadError);
  EXPECT_TRUE(gone->raw.empty());
  EXPECT_EQ(gone->rawSize, 0);
  EXPECT_TRUE(gone->onHold);
  EXPECT_EQ(gone->folders.size(), 1u);
  const auto banners = readingpane::banners(*gone);
  ASSERT_EQ(banners.size(), 3u);
  EXPECT_EQ(banners[0].kind, readingpane::BannerKind::onHold);
  EXPECT_EQ(banners[1].kind, readingpane::BannerKind::erased);
  EXPECT_EQ(banners[2].text, *gone->loadError);
  EXPECT_EQ(gone->subject(), gone->row.subject);

  // What the catalog left out of a message it stored whole is said in its pane.
  MessageDetail many = *outlook;
  many.row.unlistedParts = 65'536;
  many.row.unlistedAddresses = 5'000;
  const auto told = readingpane::banners(many);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].kind, readingpane::BannerKind::partlyListed);
  FormatterCache& format = FormatterCache::shared();
  EXPECT_TRUE(told[0].text.starts_with("Stored whole, but " + format.count(65'536) + " of its parts are not listed"))
      << told[0].text;
  EXPECT_TRUE(told[1].text.starts_with("Stored whole, but " + format.count(5'000) + " of its addresses are not listed"))
      << told[1].text;
}

TEST(ReadingPaneText, FiledInFlagsInitialsDomainsAndRemoteSummary) {
  Catalog::Membership inbox{"INBOX", "work", "\\Seen", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  Catalog::Membership archived{"Archive/2024", "work", "\\FLAGGED \\seen $Label \\Recent", {}, {}, {}, {}};
  Catalog::Membership left{"Old", "work", "\\Answered", {}, {}, {}, Date::fromSecondsSince1970(1.7e9)};
  const auto badges = readingpane::flagBadges({archived, inbox, left});
  ASSERT_EQ(badges.size(), 2u);
  EXPECT_EQ(badges[0].flag, MessageFlag::flagged);
  EXPECT_EQ(badges[0].mailboxes, std::vector<std::string>{"Archive/2024"});
  EXPECT_EQ(readingpane::flagTooltip(badges[1]), "Read in Archive/2024, INBOX");
  EXPECT_TRUE(readingpane::flagBadges({left}).empty());
  // Compact or not, the same badges in the same order with the same tooltips; compact ones
  // are the symbol alone.
  for (const bool compact : {false, true}) {
    std::unique_ptr<QWidget> row(MessageDetailView::flagBadgeRow(badges, compact, nullptr));
    QStringList tips, words;
    for (QWidget* badge : row->findChildren<QWidget*>(QStringLiteral("flagBadge"))) tips << badge->toolTip();
    for (QLabel* label : row->findChildren<QLabel*>())
      if (!label->text().isEmpty()) words << label->text();
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Flagged in Archive/2024"), QStringLiteral("Read in Archive/2024, INBOX")}));
    EXPECT_EQ(words, compact ? QStringList() : (QStringList{QStringLiteral("Flagged"), QStringLiteral("Read")}));
  }

  for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"anna maria bauer", "AM"}, {"zoë", "Z"}, {"   ", "?"}, {"", "?"}, {"Émile Zola", "ÉZ"}})
    EXPECT_EQ(readingpane::initials(name), expected) << name;
  EXPECT_EQ(readingpane::fallbackHue("Ann"), readingpane::fallbackHue("Ann"));

  EXPECT_EQ(readingpane::contactDomain("ann@example.org"), "example.org");
  EXPECT_EQ(readingpane::contactDomain("ann"), "ann");
  EXPECT_EQ(readingpane::contactDomain("ann@"), "ann");

  RemoteContentSummary summary = RemoteContentScanner::scan(
      "<img src=\"https://a.example/1.png\"><img src=\"https://a.example/2.png\">"
      "<link rel=stylesheet href=\"https://b.example/s.css\">");
  EXPECT_EQ(readingpane::remoteSummaryText(summary), "Not loaded: 2 remote images, one other reference");
  EXPECT_EQ(summary.hosts(), (std::vector<std::string>{"a.example", "b.example"}));
}

TEST_F(ReadingPane, FiledInNamesTheLastPieceOfTheFirstCurrentMailbox) {
  MessageDetail detail = *show(plain);
  const auto in = [](const char* path) {
    return Catalog::Membership{path, "work", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  };
  Catalog::Membership left = in("Old");
  left.removedAt = Date::fromSecondsSince1970(1.7e9);
  const struct {
    std::vector<Catalog::Membership> folders;
    std::string shown, full;
  } cases[] = {
      {{in("INBOX")}, "INBOX", "INBOX"},
      {{in("Archive/2024"), in("INBOX")}, "2024 +1", "Archive/2024\nINBOX"},
      {{in("Archive/")}, "Archive", "Archive/"},
      {{in("Archive//2024//")}, "2024", "Archive//2024//"},
      {{in("/")}, "/", "/"},
      {{in("Work.Clients")}, "Work.Clients", "Work.Clients"},
      {{left, in("Sent")}, "Sent", "Sent"},
  };
  for (const auto& c : cases) {
    detail.folders = c.folders;
    const std::optional<readingpane::FiledIn> filed = readingpane::filedIn(detail);
    ASSERT_TRUE(filed) << c.full;
    EXPECT_EQ(filed->shown, c.shown) << c.full;
    EXPECT_EQ(filed->full, c.full);
  }
  detail.folders = {left};
  EXPECT_FALSE(readingpane::filedIn(detail));
}

TEST_F(ReadingPane, ProvenanceExplainsStorageRetentionAndMailboxes) {
  const auto detail = show(plain);
  const RetentionPolicy policy = model->archive()->manifest().policy;
  const auto rows = readingpane::provenanceRows(*detail, &policy);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].value, detail->row.sha256);
  EXPECT_TRUE(rows[0].monospaced);
  EXPECT_EQ(rows[4].label, "Mailboxes");
  EXPECT_EQ(rows[4].value, "work \u203A INBOX");
  // The class by the identifier stored with the message, even where the policy gives it a label.
  const std::optional<RetentionClass> shownClass = policy.retentionClass(detail->row.retentionClass);
  ASSERT_TRUE(shownClass);
  EXPECT_NE(shownClass->label, detail->row.retentionClass);
  EXPECT_EQ(rows[3].value.rfind(detail->row.retentionClass + " \u2014 ", 0), 0u) << rows[3].value;
  EXPECT_EQ(rows[3].value.find(shownClass->label), std::string::npos) << rows[3].value;
  // Without an archive's policy the class and its stored date stand alone.
  EXPECT_EQ(readingpane::retentionExplanation(*detail, nullptr),
            detail->row.retentionClass + " \u2014 keep until " + Format::retentionDate(detail->row.expiresAt));
}

TEST(PaneNavigationDecision, OnlyTheDocumentAnchorsAndAllowedLinksPass) {
  using Kind = PaneNavigation::Kind;
  const std::vector<std::string> links{"https://example.org/a", "#top", "mailto:ann@example.org", "javascript:alert(1)",
                                       "ftp://example.org/f"};
  struct Case {
    std::optional<std::string> url;
    bool clicked, awaiting, opens;
    Kind kind;
    std::string target;
  };
  const std::vector<Case> cases{
      {"about:blank", false, true, false, Kind::document, ""},
      {std::nullopt, false, true, false, Kind::document, ""},
      {"about:blank", false, false, false, Kind::refused, ""},
      {"about:blank#part%201", true, true, false, Kind::anchor, "part 1"},
      {"about:blank%23end", true, false, false, Kind::anchor, "end"},
      {"vellumbox-link:1", true, false, false, Kind::anchor, "top"},
      {"VELLUMBOX-LINK:0", true, false, true, Kind::browser, "https://example.org/a"},
      {"vellumbox-link:0", true, false, false, Kind::refused, ""},
      {"vellumbox-link:2", true, false, true, Kind::browser, "mailto:ann@example.org"},
      {"vellumbox-link:3", true, false, true, Kind::refused, ""},
      {"vellumbox-link:4", true, false, true, Kind::refused, ""},
      {"vellumbox-link:5", true, false, true, Kind::refused, ""},
      {"vellumbox-link:-1", true, false, true, Kind::refused, ""},
      {"tel:+41000000", true, false, true, Kind::refused, ""},
      // A link the document left as written, not held back.
      {"mailto:ann@example.org", true, false, true, Kind::browser, "mailto:ann@example.org"},
      {"javascript:alert(1)", true, false, true, Kind::refused, ""},
      {"file:///etc/passwd", true, false, true, Kind::refused, ""},
      {"https://example.org/form", false, false, true, Kind::refused, ""},
      {"https://example.org/direct", true, false, true, Kind::browser, "https://example.org/direct"},
      {"https://example.org/direct", true, false, false, Kind::refused, ""},
  };
  for (const Case& c : cases) {
    const PaneNavigation decision = PaneNavigation::decide(c.url, c.clicked, c.awaiting, c.opens, links);
    EXPECT_EQ(decision.kind, c.kind) << c.url.value_or("(none)");
    EXPECT_EQ(decision.target, c.target) << c.url.value_or("(none)");
  }
}

TEST_F(ReadingPane, PaneShowsHeaderRecipientsBannersAndBody) {
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.resize(760, 900);
  pane.show();
  show(html);
  const auto* subject = pane.findChild<WrappedTextView*>(QStringLiteral("subject"));
  ASSERT_TRUE(subject);
  EXPECT_EQ(subject->text(), QStringLiteral("Pictures"));
  // The sender's name in the chip's larger, heavier ink, the address beside it smaller and lighter.
  const auto* senderChip = pane.findChild<QToolButton*>(QStringLiteral("senderChip"));
  const auto* senderName = senderChip->findChild<QLabel*>(QStringLiteral("senderName"));
  const auto* senderAddress = senderChip->findChild<QLabel*>(QStringLiteral("senderAddress"));
  ASSERT_TRUE(senderName && senderAddress);
  EXPECT_EQ(senderName->text(), QStringLiteral("Bob Baker"));
  EXPECT_EQ(senderAddress->text(), QStringLiteral("<bob@example.org>"));
  EXPECT_GT(senderName->font().pointSizeF(), senderAddress->font().pointSizeF());
  EXPECT_EQ(senderName->font().weight(), QFont::DemiBold);
  EXPECT_EQ(senderName->palette().color(QPalette::WindowText).name(), MessageDetailView::ink().name());
  EXPECT_EQ(senderAddress->palette().color(QPalette::WindowText).name(), MessageDetailView::inkSecondary().name());
  EXPECT_EQ(pane.findChildren<QToolButton*>(QStringLiteral("recipientChip")).size(), 4);
  EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("moreRecipients"))->text(), QStringLiteral("+2 more"));
  // Where it is filed stands whole beside the date while the line has room.
  QApplication::processEvents();
  const auto* filed = pane.findChild<ElidedLabel*>(QStringLiteral("filedInText"));
  ASSERT_TRUE(filed);
  EXPECT_TRUE(filed->isVisible());
  EXPECT_GE(filed->width(), filed->sizeHint().width());
  EXPECT_EQ(filed->text(), QStringLiteral("INBOX"));
  EXPECT_FALSE(pane.findChild<QWidget*>(QStringLiteral("recipients-cc")));
  EXPECT_TRUE(pane.findChildren<QWidget*>(QStringLiteral("banner")).isEmpty());
  // Without the web engine installed the pane shows the text.
  auto* body = pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"));
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(subject->toolTip(), QStringLiteral("Drag to save this message as .eml"));
  // A right click anywhere on the page, the body's text too, opens the message's menu.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), body->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(body, &click);
  QMenu* menu = nullptr;
  for (QMenu* shown : pane.findChildren<QMenu*>())
    if (shown->isVisible()) menu = shown;
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->parentWidget(), &pane);  // not the text's own Copy menu
  EXPECT_FALSE(menu->actions().isEmpty());
  menu->close();

  show(erased);
  QApplication::processEvents();
  QStringList banners;
  for (const QLabel* label : pane.findChildren<QLabel*>(QStringLiteral("bannerText"))) banners << label->text();
  ASSERT_EQ(banners.size(), 3);
  EXPECT_EQ(banners[0], QStringLiteral("Under an active legal hold \u2014 erasure and retention disposal are blocked"));
  EXPECT_EQ(banners[1],
            QStringLiteral("This message was erased. Its content key has been destroyed; only metadata remains."));
  EXPECT_EQ(pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"))->text(), QStringLiteral("(no text content)"));

  // A large message shows its catalog facts while it is read.
  MessageRow large = model->reading().detail()->row;
  large.size = ReadingModel::loadingStateBytes;
  model->reading().setLoadingRow(large);
  drain();
  const auto* loading = pane.findChild<QWidget*>(QStringLiteral("loadingState"));
  ASSERT_TRUE(loading);
  EXPECT_TRUE(loading->isVisible());
  model->reading().setLoadingRow(std::nullopt);

  model->setSelectedMessageIDs({});
  drain();
  const auto* empty = pane.findChild<QWidget*>(QStringLiteral("emptyState"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isVisible());
}

TEST_F(ReadingPane, TheTextSizeSettingSizesTheBody) {
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.show();
  for (double size : {17.0, 11.0, 40.0}) {
    preferences.setValue(prefkey::messageFontSize, size);
    show(html);
    show(plain);
    EXPECT_EQ(pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"))->font().pointSizeF(), std::min(size, 18.0));
  }
}

// The header shows a cached sender picture once the policy allows pictures, else the initials.
TEST_F(ReadingPane, TheHeaderShowsTheSendersPictureWhenPicturesAreAllowed) {
  const QByteArray before = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(scratch.path().string()));
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.show();
  const std::filesystem::path folder = scratch.path() / senderimage::cacheSubfolder;
  std::filesystem::create_directories(folder);
  // The other message's sender is known to have no picture, so nothing goes to the network.
  const auto other = readingpane::senderAddress(*show(html));
  ASSERT_TRUE(other);
  fileio::writeFileAtomically(folder / (senderimage::key(*other) + ".none"), "");
  const auto address = readingpane::senderAddress(*show(plain));
  ASSERT_TRUE(address);
  ASSERT_NE(*address, *other);
  QImage cyan(8, 8, QImage::Format_RGB32);
  cyan.fill(Qt::cyan);
  ASSERT_TRUE(cyan.save(qtext((folder / (senderimage::key(*address) + ".png")).string()), "PNG"));
  const auto centre = [&] {
    const QPixmap picture = pane.findChild<QLabel*>(QStringLiteral("senderPicture"))->pixmap();
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
  };
  const auto tooltip = [&] { return pane.findChild<QLabel*>(QStringLiteral("senderPicture"))->toolTip(); };
  EXPECT_NE(centre(), QColor(Qt::cyan));
  EXPECT_EQ(tooltip(), QString());
  preferences.setValue(prefkey::internetGravatar, true);
  show(html);
  show(plain);
  EXPECT_EQ(centre(), QColor(Qt::cyan));
  EXPECT_EQ(tooltip(), qtext(*address));
  if (before.isNull())
    qunsetenv("XDG_CACHE_HOME");
  else
    qputenv("XDG_CACHE_HOME", before);
}

// The sender chip's data-subject item starts the erasure review of its address and shows it
// in the erasure sheet, whose search field stays empty.
TEST_F(ReadingPane, TheDataSubjectItemReviewsTheAddress) {
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.show();
  const std::string address = readingpane::senderAddress(*show(plain)).value_or("");
  ASSERT_FALSE(address.empty());
  QAction* request = nullptr;
  for (QAction* item : pane.findChild<QToolButton*>(QStringLiteral("senderChip"))->menu()->actions())
    if (item->text() == QStringLiteral("Data Subject Request for %1\u2026").arg(qtext(address))) request = item;
  ASSERT_TRUE(request);
  request->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::erasureRequest);
  EXPECT_EQ(model->search().searchText(), QString());
  ErasureRequestSheet sheet(model->compliance(), nullptr);
  EXPECT_TRUE(sheet.findChild<QLineEdit*>(QStringLiteral("participant"))->text().isEmpty());
  drain();
  const std::optional<ErasureReview>& review = model->compliance().erasureReview();
  ASSERT_TRUE(review);
  EXPECT_EQ(review->erasableIDs, (std::vector<std::int64_t>{plain}));
  EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("summary")));
}

// An address the search field would otherwise split (a blank in a quoted local part)
// reaches the search field as one term that searches exactly that address.
TEST_F(ReadingPane, TheAddressMenuSearchesTheWholeAddress) {
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.show();
  const std::string address = readingpane::senderAddress(*show(quoted)).value_or("");
  ASSERT_NE(address.find(' '), std::string::npos) << address;
  QAction* exportItem = nullptr;
  for (QAction* item : pane.findChild<QToolButton*>(QStringLiteral("senderChip"))->menu()->actions())
    if (item->text() == QStringLiteral("Export This Correspondence\u2026")) exportItem = item;
  ASSERT_TRUE(exportItem);
  exportItem->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::exportMessages);
  const SearchQuery query = SearchQueryParser::parse(utf8(model->search().searchText()));
  EXPECT_EQ(query.participant, address) << utf8(model->search().searchText());
  EXPECT_FALSE(query.text);
}

TEST_F(ReadingPane, EraseIsConfirmedFirstAndCancelErasesNothing) {
  MessageDetailView pane(messageActions(*model), nullptr);
  pane.show();
  show(erased);
  EXPECT_FALSE(model->reading().shownMessageErasable());  // held, and erased already
  show(html);
  EXPECT_TRUE(model->reading().shownMessageHasHTML());
  show(plain);
  EXPECT_FALSE(model->reading().shownMessageHasHTML());
  EXPECT_TRUE(model->reading().shownMessageErasable());
  auto answer = [&](bool erase) {
    auto* box = pane.findChild<QMessageBox*>(QStringLiteral("eraseConfirmation"));
    ASSERT_TRUE(box) << "no confirmation shown";
    EXPECT_TRUE(box->informativeText().endsWith(QStringLiteral("Reason recorded: Data subject request under GDPR Art. 17")));
    for (QAbstractButton* button : box->buttons())
      if (button->text() == (erase ? QStringLiteral("Erase content") : QStringLiteral("Cancel"))) button->click();
    drain();
  };
  model->reading().setEraseRequested(true);
  EXPECT_FALSE(model->reading().eraseRequested());
  answer(false);
  EXPECT_FALSE(model->archive()->catalog().message(plain)->erased);

  model->reading().setPendingErasure(plain);
  answer(true);
  EXPECT_FALSE(model->reading().pendingErasure());
  EXPECT_TRUE(model->archive()->catalog().message(plain)->erased);
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Message %1 erased").arg(plain)));
}

// A paragraph of any length is wrapped in slices; the lines break where they break when the
// whole paragraph is laid out at once, and a start wrapped up to a point is the start of
// the whole.
TEST(WrappedText, SlicesOfALongParagraphBreakWhereTheWholeParagraphDoes) {
  QString paragraph;
  for (int word = 0; paragraph.size() < 60'000; ++word)
    paragraph += QString(1 + (word * 7) % 13, QChar(u'a' + word % 26)) + (word % 17 ? QStringLiteral(" ") : QStringLiteral("\t"));
  const QString text = paragraph + QStringLiteral("\nshort\n\n") + QString(40'000, QLatin1Char('z'));
  const QFont font = QApplication::font();
  std::vector<qsizetype> expected;
  qsizetype offset = 0;
  for (const QString& piece : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(piece, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(300);
      expected.push_back(offset + line.textStart());
    }
    layout.endLayout();
    offset += piece.size() + 1;
  }
  const WrappedLines whole = wrapLines(text, font, 300);
  const auto differ = std::mismatch(whole.starts.begin(), whole.starts.end(), expected.begin(), expected.end());
  EXPECT_TRUE(differ.first == whole.starts.end() && differ.second == expected.end())
      << "line " << (differ.first - whole.starts.begin()) << " of " << expected.size() << " starts at "
      << (differ.first == whole.starts.end() ? -1 : *differ.first) << ", not "
      << (differ.second == expected.end() ? -1 : *differ.second);
  EXPECT_EQ(whole.covered, text.size());
  const WrappedLines start = wrapLines(text, font, 300, 20'000);
  EXPECT_GE(start.covered, 20'000);
  EXPECT_LT(start.covered, 20'000 + 16'384);
  ASSERT_LE(start.starts.size(), expected.size());
  EXPECT_TRUE(std::equal(start.starts.begin(), start.starts.end(), expected.begin()));
}

// A text of more lines than the tallest widget can hold (a body of a million short lines at
// the pane's text size; here fewer lines of a large font) shows as many as fit, and its end,
// scrolled to, says where it stops and how many lines the text has.
TEST(WrappedText, ATextTallerThanAWidgetCanBeSaysWhereItStops) {
  QString text;
  for (int row = 0; row < 90'000; ++row) text += QStringLiteral("row %1 ok\n").arg(row, 6, 10, QLatin1Char('0'));
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* view = new WrappedTextView;
  QFont font = view->font();
  font.setPixelSize(200);
  view->setFont(font);
  std::optional<std::pair<std::size_t, std::size_t>> told;
  view->stopNotice = [&told](std::size_t shown, std::size_t lines, bool exact) {
    if (exact) told.emplace(shown, lines);
    return QStringLiteral("stops at %1 of %2").arg(shown).arg(lines);
  };
  view->setText(text);
  area.setWidget(view);
  area.resize(2600, 800);
  area.show();
  QTRY_VERIFY_WITH_TIMEOUT(!view->wrapsInBackground(), 60000);
  ASSERT_TRUE(view->stopsShort());
  EXPECT_EQ(view->lineCount(), 90'000u);
  const std::size_t reachable = view->reachableLineCount();
  EXPECT_GT(reachable, 60'000u);
  EXPECT_LT(reachable, 90'000u);
  // Scrolled to its end, the view shows its last reachable line and the notice below it.
  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
  QApplication::processEvents();
  const int noticeBottom = view->padding().top() + static_cast<int>(reachable + 3) * view->lineHeight();
  EXPECT_LE(noticeBottom, view->height());
  EXPECT_LE(noticeBottom, area.verticalScrollBar()->value() + area.viewport()->height());
  told.reset();
  view->repaint();
  ASSERT_TRUE(told);
  EXPECT_EQ(*told, std::make_pair(reachable, std::size_t{90'000}));
  // A click below the last reachable line puts the cursor at its end, never past it.
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, noticeBottom - 10));
  EXPECT_EQ(view->selectedText(), text.left(static_cast<qsizetype>(reachable) * 14 - 1));
}

// A body of a megabyte, or of one line of 600 KB, and a subject of 400 KB show whole and
// selectable, wrapped to the pane; a paint lays out what is in sight, and a narrower pane
// wraps them anew.
TEST(LargeMessage, ALongBodyAndSubjectShowWholeAndLayOutWhatIsInSight) {
  archivetest::ScratchFolder scratch;
  std::string subject;
  while (subject.size() < 400'000) subject += "subject words ";
  std::string lines;
  for (int i = 0; lines.size() < 1'000'000; ++i) lines += "Line " + std::to_string(i) + " of a report mailed as text.\r\n";
  std::string oneLine;
  while (oneLine.size() < 600'000) oneLine += "one long line ";
  std::vector<std::int64_t> ids;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, false);
    const std::int64_t inbox = makeFolder(*archive, "INBOX");
    for (const std::string& body : {lines, oneLine})
      ids.push_back(archive->ingest(source("From: a@example.org\r\nSubject: " + subject + "\r\n\r\n" + body), inbox).id);
    archive->close();
  }
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  testing::openAndWait(model, qtext(scratch.archive().string()));
  MessageDetailView pane(messageActions(model), nullptr);
  pane.resize(760, 900);
  pane.show();
  for (std::int64_t id : ids) {
    model.setSelectedMessageIDs({id});
    ASSERT_TRUE(testing::settle(model.threadPool(), {.deferredDeletes = true}));
    QApplication::processEvents();
    const QString text = qtext(model.reading().detail()->plainText);
    auto* title = pane.findChild<WrappedTextView*>(QStringLiteral("subject"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), qtext(subject).trimmed());
    EXPECT_LE(title->parentWidget()->parentWidget()->height(), 6 * title->lineHeight());
    auto* body = pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"));
    for (int width : {760, 420}) {
      pane.resize(width, 900);
      ASSERT_TRUE(testing::settle(model.threadPool(), {.deferredDeletes = true}));
      QApplication::processEvents();
      EXPECT_FALSE(body->wrapsInBackground());
      EXPECT_EQ(body->text(), text);
      // A line for each of its lines at least; the one long line wrapped over many.
      EXPECT_GE(body->lineCount(), static_cast<std::size_t>(text.count(QLatin1Char('\n')) + (id == ids[1] ? 1'000 : 0)));
      EXPECT_EQ(body->sizeHint().height(), 16 + 16 + static_cast<int>(body->lineCount()) * body->lineHeight());
      body->repaint();
      EXPECT_GT(body->paintedCharacters(), 1'000);
      EXPECT_LT(body->paintedCharacters(), 10'000);
    }
    // Dragging over the text selects it, also where the drag leaves the pane's view.
    const QPoint from(30, 20);
    QTest::mousePress(body, Qt::LeftButton, {}, from);
    QTest::mouseMove(body, from + QPoint(200, 40));
    QTest::mouseMove(body, QPoint(200, body->mapFrom(&pane, QPoint(0, pane.height() + 50)).y()));
    QTest::mouseRelease(body, Qt::LeftButton, {}, QPoint(200, body->mapFrom(&pane, QPoint(0, pane.height() + 50)).y()));
    EXPECT_TRUE(text.startsWith(body->selectedText().left(8)) || text.contains(body->selectedText()));
    EXPECT_GT(body->selectedText().size(), 40);
    body->selectAll();
    EXPECT_EQ(body->selectedText(), text);
  }
}

// A message of ten thousand parts or of tens of thousands of addresses costs the pane what
// a screenful shows: the strip makes the tiles in sight, All Headers shows a bounded start and
// says how many lines it leaves out, and the source of it previewed as an attached message is
// drawn a screenful at a time.
TEST(LargeMessage, TheStripAllHeadersAndSourceShowABoundedPart) {
  archivetest::ScratchFolder scratch;
  std::string parts = "From: a@example.org\r\nSubject: Parts\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nSee.\r\n";
  for (int i = 0; i < 9'999; ++i)
    parts += "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"f" + std::to_string(i) +
             (i % 2 ? std::string(200, 'n') : "") + ".txt\"\r\n\r\nx\r\n";
  parts += "--b--\r\n";
  std::string addresses = "From: a@example.org\r\nSubject: Everyone\r\nTo: ";
  // More than the MiB of a field the header keeps: the pane counts them all the same.
  for (int i = 0; i < 80'000; ++i) addresses += (i ? ",\r\n " : "") + std::to_string(i) + "@example.org";
  addresses += "\r\n";
  for (int i = 0; i < 1'500; ++i) addresses += "Received: from relay" + std::to_string(i) + ".example.org\r\n";
  addresses += "\r\nHello all.\r\n";
  std::int64_t manyParts = 0, manyAddresses = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, false);
    const std::int64_t inbox = makeFolder(*archive, "INBOX");
    manyParts = archive->ingest(source(parts), inbox).id;
    manyAddresses = archive->ingest(source(addresses), inbox).id;
    archive->close();
  }
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  testing::openAndWait(model, qtext(scratch.archive().string()));
  MessageDetailView pane(messageActions(model), nullptr);
  pane.resize(760, 900);
  pane.show();
  model.reading().setShowAllHeaders(true);
  struct Case {
    std::int64_t id;
    std::size_t tiles;
  };
  for (const Case& c : {Case{manyParts, 9'999}, Case{manyAddresses, 0}}) {
    model.setSelectedMessageIDs({c.id});
    ASSERT_TRUE(testing::settle(model.threadPool(), {.deferredDeletes = true}));
    const std::shared_ptr<const MessageDetail> detail = model.reading().detail();
    ASSERT_TRUE(detail && detail->row.id == c.id);
    QApplication::processEvents();

    // One place per attachment, tiles for a screenful and its neighbours.
    const auto* strip = dynamic_cast<const AttachmentStrip*>(pane.findChild<QWidget*>(QStringLiteral("attachmentStrip")));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->tileCount(), c.tiles);
    EXPECT_LE(strip->tiles().size(), 50u);
    // Each tile as wide as its name shows, the long ones measured off the window's thread.
    for (const AttachmentTile* tile : strip->tiles()) {
      const bool longName = tile->findChild<QLabel*>(QStringLiteral("name"))->text().contains(QChar(0x2026));
      EXPECT_EQ(tile->width() == 88, longName) << utf8(tile->toolTip());
    }
    if (c.id == manyAddresses) {
      EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("moreRecipients"))->text(),
                QStringLiteral("+%1 more").arg(qtext(FormatterCache::shared().count(80'000 - 4))));
      // In a narrow pane the addresses wrap: the count of the others and the date stay in
      // view; in one narrower than the sender's line, the page scrolls sideways to them.
      const auto* page = pane.findChild<QScrollArea*>(QStringLiteral("messagePage"));
      ASSERT_TRUE(page);
      for (const int width : {620, 380}) {
        pane.resize(width, 900);
        QApplication::processEvents();
        const QScrollBar* sideways = page->horizontalScrollBar();
        const int inView = page->viewport()->width();
        for (const char* name : {"moreRecipients", "date"}) {
          const auto* label = pane.findChild<QLabel*>(QLatin1String(name));
          const int right = label->mapTo(page->widget(), QPoint(label->width(), 0)).x();
          if (width == 620 || right <= inView)
            EXPECT_LE(right, inView) << width << " " << name;
          else
            EXPECT_TRUE(sideways->isVisible() && right <= inView + sideways->maximum()) << width << " " << name;
        }
        // The body is laid out as wide as the pane shows it, not as wide as the sender's line.
        EXPECT_LE(pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"))->width(), inView) << width;
      }
      pane.resize(760, 900);
    }

    const auto* headers = pane.findChild<QPlainTextEdit*>(QStringLiteral("allHeaders"));
    ASSERT_TRUE(headers);
    const QString shown = headers->toPlainText();
    EXPECT_LE(static_cast<std::size_t>(shown.toUtf8().size()), readingpane::allHeaderBytesShown + 64);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("From: a@example.org")));
    // The fields past what is shown are counted; the folded list is one line, cut.
    if (c.id == manyAddresses) {
      EXPECT_TRUE(shown.section(QLatin1Char('\n'), 2, 2).startsWith(QStringLiteral("To: 0@example.org, 1@example.org")));
      EXPECT_TRUE(shown.section(QLatin1Char('\n'), 2, 2).endsWith(QStringLiteral("\u2026")));
      EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\u2026 and %1 more lines")
                                     .arg(qtext(FormatterCache::shared().count(1'503 - readingpane::allHeaderLinesShown)))))
          << utf8(shown.right(80));
    }

    // Its source as an attached message: the first 512 KiB, a screenful drawn.
    const NestedMessagePreview nested = NestedMessagePreview::read(detail->raw);
    const std::string& whole = c.id == manyParts ? parts : addresses;
    EXPECT_EQ(nested.source.joined(), qtext(whole.substr(0, PreviewText::limit)).remove(QLatin1Char('\r')));
    if (c.id == manyParts) {
      EXPECT_EQ(nested.attachmentCount, 9'999u);
      EXPECT_TRUE(nested.attachmentNames.starts_with("f0.txt, f1" + std::string(200, 'n') + ".txt, f2.txt"));
      EXPECT_TRUE(qtext(nested.attachmentNames).endsWith(QStringLiteral(".txt, \u2026 +%1").arg(qtext(FormatterCache::shared().count(9'979)))));
    } else {
      EXPECT_TRUE(nested.to.ends_with(", \u2026 +" + FormatterCache::shared().count(80'000 - 20)));
    }
    std::unique_ptr<QWidget> preview(makeNestedMessagePreview(nested, nullptr));
    preview->resize(900, 660);
    preview->show();
    preview->findChild<QToolButton*>(QStringLiteral("sourceToggle"))->setChecked(true);
    auto* source = dynamic_cast<SourceTextView*>(preview->findChild<QWidget*>(QStringLiteral("sourceText")));
    ASSERT_TRUE(source);
    QApplication::processEvents();
    source->viewport()->repaint();
    EXPECT_GT(source->paintedCharacters(), 100);
    EXPECT_LE(source->paintedCharacters(), 10'000);
  }
}

}  // namespace
}  // namespace vb
