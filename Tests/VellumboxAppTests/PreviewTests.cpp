// Attachment previews on real files made here (a reportlab PDF, pictures, Markdown, UTF-16
// text, ZIP and TAR archives written by Python, a calendar, a quoted CSV, a message): each
// reaches the preview that fits; hostile containers never write outside their private
// folder; the preview session numbers equal names and removes its files; files handed to
// the desktop are private copies and program files ask first.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/StrictBase64.h"
#include "MailCore/ParsedMessage.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/CalendarTexts.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/PreviewSession.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Previews/AttachmentPreview.h"
#include "VellumboxApp/Views/Previews/PreviewCalendar.h"
#include "VellumboxApp/Views/Previews/PreviewContainer.h"
#include "VellumboxApp/Views/Previews/PreviewDocuments.h"
#include "VellumboxApp/Views/Previews/PreviewMessage.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/Previews/SourceTextView.h"
#include "VellumboxApp/Views/Previews/PreviewTable.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using Kind = PreviewKind::Kind;

// The views are no QObjects of their own (no moc in the shell): found by name.
template <class View>
View* child(const QObject& parent, const char* name) {
  // The search goes through all descendants. The cast gives null both when no widget has the name
  // and when the one found is of another type, so callers check the pointer before they use it.
  return dynamic_cast<View*>(parent.findChild<QWidget*>(QString::fromLatin1(name)));
}

// Expected texts take their numbers from the shared formatter, so the digit grouping of the
// current locale need not be spelled out in a test.
QString count(std::int64_t value) { return qtext(FormatterCache::shared().count(value)); }

// A wait that ends without success is recorded as a failure but does not stop the test, so the
// checks after it still run and show what state was reached.
void settle() { EXPECT_TRUE(testing::settle(*QThreadPool::globalInstance(), {.deferredDeletes = true})); }

// An existing file is replaced. Binary mode and the string's own length keep NUL bytes and CR LF
// pairs just as given, which the UTF-16, CSV and calendar files depend on.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened is recorded as a failure with its path and then reads as empty, so
// the caller's comparison fails as well instead of ending the program.
std::string readAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().toStdString();
}

// The mask keeps the set-user, set-group and sticky bits next to the nine permission bits, so a
// comparison with 0600 or 0700 also fails when one of those is set. The struct starts zeroed, so a
// failed stat gives mode 0.
int modeOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return static_cast<int>(info.st_mode & 07777);
}

// A JPEG whose EXIF orientation (6: turn right) makes the 40 × 20 pixels stand 20 × 40.
std::string rotatedJpeg() {
  // One flat colour is enough: the tests look at the size of the picture, and the two unequal
  // sides are what make a turn visible.
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  // The lengths are given by hand because the literals hold zero bytes, at which a plain C string
  // would end. The pieces are 8, 2, 12 and 4 bytes, 26 in all.
  const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                           std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string(4, '\0');
  const std::string exif = std::string("Exif\0\0", 6) + tiff;
  // A JPEG segment's length counts its own two bytes but not the marker before it: 6 + 26 bytes of
  // content make 32, and 2 more make 34.
  const auto length = static_cast<unsigned>(exif.size() + 2);
  // The length is written high byte first, as JPEG wants it, here 0 and then 34, although the data
  // inside the segment is in the other byte order.
  const std::string segment = std::string("\xFF\xE1") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + exif;
  std::string bytes = jpeg.toStdString();
  // The segment goes straight behind the two-byte marker that opens a JPEG, and the rest of what
  // Qt encoded follows unchanged.
  return bytes.substr(0, 2) + segment + bytes.substr(2);
}

// The middle of the area drawn in `colour` (at least 20 pixels wide), if there is one.
std::optional<QPoint> centreOf(const QImage& drawn, QRgb colour) {
  // The area grows into the rectangle around all pixels of exactly this colour, so the colour must
  // be used for one box only: two boxes would give a point between them. Pixels blended at an edge
  // do not match and are left out.
  QRect area;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) == colour) area |= QRect(x, y, 1, 1);
  // An area that was never touched has width 0, so an absent colour ends here as well. A box from
  // x = 10 to x = 109 is 100 wide and gives 59 as its middle.
  if (area.width() < 20) return std::nullopt;
  return area.center();
}

// The real files, written once for all tests: Python writes the PDF and the archives.
class PreviewFiles : public ::testing::Test {
 protected:
  // Shared by all tests of the fixture and set before the first of them runs. Some tests add files
  // of their own here, so new names must not clash with the ones written below.
  static inline fs::path folder;

  // gtest calls this once for the whole suite, not once per test, which keeps the Python run from
  // being repeated.
  static void SetUpTestSuite() {
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("vellumbox-previews-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    QImage png(30, 10, QImage::Format_ARGB32);
    // A format with an alpha channel and 30 × 10 pixels: unlike the JPEG, this picture carries no
    // orientation.
    png.fill(Qt::red);
    png.save(qtext((folder / "picture.png").string()), "PNG");
    write(folder / "rotated.jpg", rotatedJpeg());
    // The link leads to a heading on the same page and not to the web, so following it must not
    // reach the desktop's opener.
    write(folder / "notes.md", "# Minutes\n\nSee [the agenda](#agenda) and **bold** words.\n\n## Agenda\n\n- one\n");
    // The link is the only content, so a scan over the drawn page finds one anchor and no other.
    write(folder / "site.md", "[Our site](https://example.org/x)\n");
    // One sample of each construct the widget has to draw itself: an open and a ticked task, a
    // table, a quotation and inline code.
    write(folder / "tasks.md", "- [ ] open\n- [x] done\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n> quoted\n\nSome `code`.\n");
    // Two bytes of byte order mark and ten bytes for five characters. The explicit lengths are
    // needed because every second byte of the text is zero.
    write(folder / "greeting.txt", std::string("\xFF\xFE", 2) + std::string("G\0r\0\xFC\0\xDF\0e\0", 10));
    write(folder / "page.html", "<html><body><script>alert(1)</script>Hi</body></html>");
    // The first record has a comma inside quotes and doubled quotes inside a field. A reader that
    // split at each comma or kept the quotes as written would show different cells.
    write(folder / "table.csv", "Name,Comment\r\n\"Smith, Anna\",\"said \"\"hi\"\"\"\r\nBob,plain\r\n");
    // There is one attendee, who has accepted, so the tally on the calendar page must come out as
    // 1, 0, 0 and 0.
    write(folder / "invite.ics",
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Planner//EN\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\n"
          "UID:abc@example.org\r\nSUMMARY:Budget review\r\nDTSTART:20240305T090000Z\r\nDTEND:20240305T103000Z\r\n"
          "RRULE:FREQ=WEEKLY;COUNT=4\r\nORGANIZER;CN=Anna:mailto:anna@example.org\r\n"
          "ATTENDEE;PARTSTAT=ACCEPTED;CN=Bob:mailto:bob@example.org\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    write(folder / "forwarded.eml", archivetest::plainMessage("Forwarded words", "Inner text.\r\n"));
    // The literal has 19 characters, and the length of 20 takes in its closing NUL as well.
    write(folder / "data.bin", std::string("\x01\x02\x03\x04 nothing to see", 20));
    // The script gets the folder as its argument. In links.pdf each page takes three boxes of 100
    // × 60 points: the first stands at (30, 200), the second at (170, 200), the third at (30, 80),
    // so none overlap. The long member name in pax.tar has 6 + 120 + 4 = 130 characters, more than
    // the 100 a plain tar header's name field holds, so it needs an extended record. Each member
    // of zeros.zip unpacks to 3 × 1,048,576 bytes.
    write(folder / "make.py", R"(import io, sys, tarfile, zipfile
from reportlab.pdfgen import canvas
here = sys.argv[1]
c = canvas.Canvas(here + '/report.pdf'); c.drawString(72, 720, 'Quarterly report'); c.showPage(); c.save()
# Two pages of links, each drawn as a box of its own colour over its area.
c = canvas.Canvas(here + '/links.pdf', pagesize=(300, 300))
for n, (url, rgb) in enumerate([('HTTPS://example.org/upper', (1, 0, 0)), ('MailTo:ann@example.org', (0, 1, 0)),
                                ('ftp://example.org/f', (0, 0, 1)), ('file:///etc/passwd', (1, 1, 0)),
                                ('no-scheme-here', (1, 0, 1)), ('http://example.org/plain', (0, 1, 1))]):
    if n == 3: c.showPage()
    x, y = 30 + (n % 3 % 2) * 140, 200 - (n % 3 // 2) * 120
    c.setFillColorRGB(*rgb); c.rect(x, y, 100, 60, fill=1, stroke=0)
    c.linkURL(url, (x, y, x + 100, y + 60), relative=0, thickness=0)
c.showPage(); c.save()
# Three pages: a red link on the first leads to the green third, past the blue second.
c = canvas.Canvas(here + '/pages.pdf', pagesize=(300, 300))
c.setFillColorRGB(1, 0, 0); c.rect(100, 200, 100, 60, fill=1, stroke=0)
c.linkRect('', 'third', (100, 200, 200, 260), relative=0, thickness=0); c.showPage()
c.setFillColorRGB(0, 0, 1); c.rect(0, 0, 300, 300, fill=1, stroke=0); c.showPage()
c.bookmarkPage('third'); c.setFillColorRGB(0, 1, 0); c.rect(0, 0, 300, 300, fill=1, stroke=0); c.showPage(); c.save()
def zipped(path, members):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in members: z.writestr(zipfile.ZipInfo(name), data)
zipped(here + '/bundle.zip', [('docs/report.txt', 'report ' * 50), ('file10.txt', 'ten'), ('file2.txt', 'two'),
                              ('__MACOSX/._file2.txt', 'meta')])
zipped(here + '/hostile.zip', [('../../escaped.txt', 'out'), ('/absolute.txt', 'abs'), ('..', 'dots'),
                               ('a/../../b.txt', 'bee'), ('same/x.txt', 'first'), ('other/x.txt', 'second')])
zipped(here + '/looks-like.pdf', [('inside.txt', 'zip after all')])
zipped(here + '/letter.docx', [('word/document.xml', '<w/>')])
with zipfile.ZipFile(here + '/zeros.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ('a.bin', 'b.bin'): z.writestr(name, bytes(3 << 20))
for name, form in (('ustar.tar', tarfile.USTAR_FORMAT), ('pax.tar', tarfile.PAX_FORMAT)):
    with tarfile.open(here + '/' + name, 'w', format=form) as t:
        for member, data in (('notes/' + 'long-name-' * (12 if form == tarfile.PAX_FORMAT else 1) + '.txt', b'tar text'),
                             ('../up.txt', b'up')):
            info = tarfile.TarInfo(member); info.size = len(data); t.addfile(info, io.BytesIO(data))
)");
    const std::string command = "/usr/bin/python3 " + (folder / "make.py").string() + " " + folder.string();
    // A non-zero exit, for example when reportlab is not installed, fails here and prints the
    // command, so that it can be run by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The whole folder goes, with the files that single tests added to it.
  static void TearDownTestSuite() { fs::remove_all(folder); }

  // Only the path is built and nothing is checked, so a test can also name a file that does not
  // exist, as missing.bin below.
  static QString file(const std::string& name) { return qtext((folder / name).string()); }
};

// Each file is opened by a view of its own. Two things are compared: the kind found, and the
// object name of the widget that ends up on show, since a right kind could still lead to the wrong
// widget.
TEST_F(PreviewFiles, EachFileReachesThePreviewThatFits) {
  struct Case {
    // The type is what a message would claim for the file. It may be empty or wrong, and several
    // cases make it so on purpose.
    std::string file, mime;
    Kind kind;
    // The object name of the widget expected inside the view.
    const char* view;
  };
  // The PDF comes once with its own type and once with the general one, and the calendar with the
  // general one only, so the type alone cannot decide. A file that is missing still gets a view,
  // with the facts.
  const std::vector<Case> cases{
      {"report.pdf", "application/pdf", Kind::pdf, "PDFPreview"},
      {"report.pdf", "application/octet-stream", Kind::pdf, "PDFPreview"},
      {"picture.png", "image/png", Kind::image, "ImagePreview"},
      {"rotated.jpg", "", Kind::image, "ImagePreview"},
      {"notes.md", "text/plain", Kind::markdown, "MarkdownPreview"},
      {"greeting.txt", "text/plain", Kind::text, "TextPreview"},
      // HTML is shown as its source, never drawn.
      {"page.html", "text/html", Kind::text, "TextPreview"},
      {"table.csv", "text/csv", Kind::table, "TablePreviewView"},
      {"invite.ics", "application/octet-stream", Kind::calendar, "ICSPreviewView"},
      {"forwarded.eml", "message/rfc822", Kind::message, "NestedMessagePreview"},
      {"bundle.zip", "application/zip", Kind::container, "ContainerPreviewView"},
      {"ustar.tar", "application/x-tar", Kind::container, "ContainerPreviewView"},
      {"pax.tar", "", Kind::container, "ContainerPreviewView"},
      // The bytes outrank the name and the type; a document package is no container.
      {"looks-like.pdf", "application/pdf", Kind::container, "ContainerPreviewView"},
      {"letter.docx", "", Kind::facts, "FileFactsPreview"},
      {"data.bin", "application/octet-stream", Kind::facts, "FileFactsPreview"},
      {"missing.bin", "", Kind::facts, "FileFactsPreview"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " as " + c.mime);
    FilePreviewView view(file(c.file), c.mime, 0, false, nullptr);
    // Straight after construction the kind is not known yet, and the facts page fills the place
    // until it is.
    ASSERT_EQ(view.preview()->objectName(), QStringLiteral("FileFactsPreview"));
    // The kind arrives later, so this keeps the event loop running until it is set. After a
    // timeout it leaves the test, which protects the dereference below.
    QTRY_VERIFY(view.kind().has_value());
    EXPECT_EQ(*view.kind(), c.kind);
    // The wait comes before the widget's name is read, so that work still under way when the kind
    // became known can finish first.
    settle();
    EXPECT_EQ(view.preview()->objectName(), QString::fromLatin1(c.view));
  }
}

// A turned picture must report its size after turning, and an unreadable one must survive the same
// calls without ever claiming an actual size.
TEST_F(PreviewFiles, PicturesStandAsTheirOrientationSaysAndClicksToggleTheSize) {
  ImagePreview rotated(file("rotated.jpg"), nullptr);
  ASSERT_TRUE(rotated.isReadable());
  EXPECT_EQ(rotated.image().size(), QSize(20, 40));
  EXPECT_FALSE(rotated.isActualSize());
  rotated.resize(300, 200);
  rotated.show();
  // The click goes to the viewport because that is the widget inside a scroll area that receives
  // mouse events. One click is enough to switch from the fitted size to the actual one.
  QTest::mouseClick(rotated.findChild<QScrollArea*>()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(rotated.isActualSize());

  // The file is no picture: the view shows its empty state in place of one, and toggling it leaves
  // the size as it was.
  ImagePreview broken(file("data.bin"), nullptr);
  EXPECT_FALSE(broken.isReadable());
  EXPECT_TRUE(broken.findChild<QLabel*>(QStringLiteral("emptyTitle")));
  broken.toggle();
  EXPECT_FALSE(broken.isActualSize());
}

TEST_F(PreviewFiles, MarkdownPagesOpenWebLinksOnlyWhenAllowed) {
  // Not cleared between the two rounds below, so the single address expected at the end also shows
  // that the round without permission opened nothing.
  std::vector<QUrl> opened;
  // The recorder takes the place of the desktop's opener, so no program starts. Returning true
  // tells the caller that the address was opened.
  setDefaultApplicationOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  // Four links in two rounds make eight signals, and just one may come through: the https address
  // in the second round. The jump within the page, the local file and ftp are refused even when
  // links may open.
  for (const bool opensLinks : {false, true}) {
    std::unique_ptr<QWidget> preview(
        makeMarkdownPreview(MarkdownPreview::read(file("notes.md")), PreviewText::read(file("notes.md")), opensLinks, nullptr));
    settle();
    auto* page = preview->findChild<QTextBrowser*>(QStringLiteral("markdownPage"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Minutes")));
    // The signal is sent directly, which tests the decision about each address without having to
    // find the link on the drawn page.
    for (const char* link : {"#agenda", "https://example.org/x", "file:///etc/passwd", "ftp://example.org/"})
      emit page->anchorClicked(QUrl(QString::fromLatin1(link)));
  }
  // The recorder refers to a local variable of this test, so it must be taken out before the
  // function ends.
  setDefaultApplicationOpener({});
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
}

// What the page draws shows in the widget too: task boxes as ticked or empty boxes, tables
// with borders, a quotation with its rule and code on its background.
TEST_F(PreviewFiles, MarkdownPagesShowTaskBoxesTableBordersQuoteRulesAndCode) {
  // The page is examined through its document and is never shown, so these checks do not depend on
  // window size or fonts.
  std::unique_ptr<QWidget> preview(
      makeMarkdownPreview(MarkdownPreview::read(file("tasks.md")), PreviewText::read(file("tasks.md")), false, nullptr));
  auto* page = preview->findChild<QTextBrowser*>(QStringLiteral("markdownPage"));
  ASSERT_TRUE(page);
  // Blocks are looked up by their text, which works because the texts asked for below occur once
  // each in the file.
  std::map<QString, QTextBlockFormat::MarkerType> markers;
  bool codeBackground = false;
  // Walking from block to block also passes through the cells of tables, so nothing has to be
  // entered separately.
  for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
    markers[block.text()] = block.blockFormat().marker();
    // A fragment is a run of text in one format. Inline code differs from the words around it, so
    // it forms a fragment of its own with exactly this text.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().text() == QStringLiteral("code"))
        codeBackground = fragment.fragment().charFormat().background().style() != Qt::NoBrush;
  }
  EXPECT_EQ(markers[QStringLiteral("open")], QTextBlockFormat::MarkerType::Unchecked);
  EXPECT_EQ(markers[QStringLiteral("done")], QTextBlockFormat::MarkerType::Checked);
  EXPECT_TRUE(codeBackground);
  std::vector<QTextTable*> tables;
  // Only frames directly below the root are looked at, in document order, so the table of the file
  // comes first and the quotation second.
  for (QTextFrame* frame : page->document()->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
  // The file has one table, and the second is the quotation, which the widget draws as a table
  // with its text in the first cell.
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_GE(tables[0]->format().border(), 1);
  EXPECT_GT(tables[0]->format().cellPadding(), 0);
  EXPECT_EQ(tables[1]->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("quoted"));
  // The rule beside a quotation is the left border of that cell.
  EXPECT_EQ(tables[1]->cellAt(0, 0).format().toTableCellFormat().leftBorder(), 3);
}

// A link's menu: Qt's "Copy Link Location", and "Open Link" only while links may open, going
// where a click goes.
TEST_F(PreviewFiles, AMarkdownLinksMenuOpensItOnlyWhenAllowed) {
  // Collected over both rounds. The menu's "Open Link" is triggered where it exists, so one entry
  // at the end stands for the round in which links may open.
  std::vector<QUrl> opened;
  setDefaultApplicationOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  for (const bool opensLinks : {false, true}) {
    SCOPED_TRACE(opensLinks);
    std::unique_ptr<QWidget> preview(
        makeMarkdownPreview(MarkdownPreview::read(file("site.md")), PreviewText::read(file("site.md")), opensLinks, nullptr));
    preview->resize(400, 200);
    // The page has to be laid out before a position on it can be matched to a link, hence the
    // fixed size, the showing and the wait.
    preview->show();
    settle();
    auto* page = preview->findChild<QTextBrowser*>(QStringLiteral("markdownPage"));
    ASSERT_TRUE(page);
    std::optional<QPoint> onLink;
    // Every second pixel in both directions is tried until one lies on a link. Both loop
    // conditions test the result, so the search stops at the first hit.
    for (int y = 0; y < page->viewport()->height() && !onLink; y += 2)
      for (int x = 0; x < page->viewport()->width() && !onLink; x += 2)
        if (!page->anchorAt(QPoint(x, y)).isEmpty()) onLink = QPoint(x, y);
    ASSERT_TRUE(onLink);
    QStringList titles;
    // The menu is expected to keep control until it closes, so what is to be done with it is
    // queued before it opens and runs from inside its event loop.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // A failure here leaves only the lambda. The titles then stay empty, and the check for the
      // copy entry after the event fails too.
      ASSERT_TRUE(menu);
      // The titles are copied before anything is triggered, as the menu is not looked at again
      // after it closes.
      for (QAction* action : menu->actions()) titles << action->text();
      // The entry is expected in first place. In the round without permission the first entry is
      // another one, and it is left alone.
      if (!menu->actions().isEmpty() && menu->actions().first()->text() == QStringLiteral("Open Link"))
        menu->actions().first()->trigger();
      // Closing the menu lets the call that opened it return, so the test can go on.
      menu->close();
    });
    // The event carries the point twice, in the viewport's coordinates to find the link and in
    // screen coordinates to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, *onLink, page->viewport()->mapToGlobal(*onLink));
    QApplication::sendEvent(page->viewport(), &event);
    // Only part of the title is searched for, so an ampersand that marks a shortcut key in front
    // of it does no harm.
    EXPECT_TRUE(titles.join(QLatin1Char('|')).contains(QStringLiteral("Link Location"))) << titles.join(QLatin1Char('|')).toStdString();
    // Here the whole title must match, and it must be missing just as surely when links may not
    // open.
    EXPECT_EQ(titles.contains(QStringLiteral("Open Link")), opensLinks);
  }
  setDefaultApplicationOpener({});
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
}

TEST_F(PreviewFiles, APDFLinkToAnotherPageScrollsThere) {
  // Links within the document need no permission, so the preview is made with opening switched off
  // and the jump must still work.
  std::unique_ptr<QWidget> preview(makePdfPreview(file("pages.pdf"), false, nullptr));
  preview->resize(420, 300);
  preview->show();
  QWidget* viewport = preview->findChild<QAbstractScrollArea*>()->viewport();
  std::optional<QPoint> link;
  // The page is drawn some time after the window is shown, so the picture is taken again and again
  // until the red box is on it. The assignment inside the condition keeps the point of the last
  // attempt for the click below.
  QTRY_VERIFY_WITH_TIMEOUT((link = centreOf(viewport->grab().toImage(), qRgb(255, 0, 0))).has_value(), 10000);
  // Sampled in the middle of the width, 20 pixels below the top edge, where a page that fills the
  // view shows its colour.
  const auto topColour = [viewport] { return viewport->grab().toImage().pixel(viewport->width() / 2, 20); };
  // Green must not be there before the click, or the check after it would prove nothing.
  EXPECT_NE(topColour(), qRgb(0, 255, 0));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, *link);
  // The second page is blue, so green at this spot means that the view went past it to the third.
  // Waiting allows for scrolling and drawing.
  QTRY_COMPARE_WITH_TIMEOUT(topColour(), qRgb(0, 255, 0), 10000);
}

TEST_F(PreviewFiles, PDFLinksOpenWebAndMailAddressesOnlyWhenAllowed) {
  // Emptied at the start of each round, since here the two rounds have different results.
  std::vector<QUrl> opened;
  setDefaultApplicationOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  // Where each link's box is drawn on the screen, found in the drawn pages themselves.
  const std::vector<QRgb> boxes{qRgb(255, 0, 0),   qRgb(0, 255, 0), qRgb(0, 0, 255),
                                qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255)};
  // An empty list means that at least one box is not drawn yet. The caller repeats the call until
  // all six are there, so no click is made on a half-drawn page.
  const auto centres = [&](QWidget* viewport) {
    const QImage drawn = viewport->grab().toImage();
    std::vector<QPoint> found;
    for (const QRgb box : boxes) {
      const std::optional<QPoint> centre = centreOf(drawn, box);
      if (!centre) return std::vector<QPoint>{};
      found.push_back(*centre);
    }
    return found;
  };
  for (const bool opensLinks : {false, true}) {
    SCOPED_TRACE(opensLinks);
    opened.clear();
    std::unique_ptr<QWidget> preview(makePdfPreview(file("links.pdf"), opensLinks, nullptr));
    // Tall enough for both square pages at once, because all six boxes have to be found in a
    // single picture.
    preview->resize(420, 960);
    preview->show();
    QWidget* viewport = preview->findChild<QAbstractScrollArea*>()->viewport();
    std::vector<QPoint> points;
    QTRY_VERIFY_WITH_TIMEOUT(!(points = centres(viewport)).empty(), 10000);
    // The clicks follow the order of the colours, which is the order of the links in the file, so
    // the addresses opened can be compared as a list.
    for (const QPoint& point : points) QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    // One more click near the corner, away from the boxes, must open nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(3, 3));
    // Three of the six remain: red, green and cyan. The schemes were written as HTTPS and MailTo
    // in the file and are compared here in lower case. ftp, a local file and a text without a
    // scheme are dropped.
    const std::vector<QUrl> webAndMail{QUrl(QStringLiteral("https://example.org/upper")),
                                       QUrl(QStringLiteral("mailto:ann@example.org")),
                                       QUrl(QStringLiteral("http://example.org/plain"))};
    EXPECT_EQ(opened, opensLinks ? webAndMail : std::vector<QUrl>{});
  }
  setDefaultApplicationOpener({});
}

// The page is made in a process of its own: a converter that aborts (as cmark-gfm does when
// an allocation fails) leaves the text to be shown as written, and the window lives on.
TEST(MarkdownPreview, AConverterThatAbortsCannotEndTheWindow) {
  archivetest::ScratchFolder scratch;
  // A header of 2,000 columns, its rule and 2,000 rows of a single bar: 4,001 + 4,001 + 4,000 =
  // 12,002 bytes in all.
  std::string square;
  for (int i = 0; i < 2000; ++i) square += "|a";
  square += "\n";
  for (int i = 0; i < 2000; ++i) square += "|-";
  square += "\n";
  for (int i = 0; i < 2000; ++i) square += "|\n";
  write(scratch / "square.md", square);
  const QString path = qtext((scratch / "square.md").string());
  const MarkdownPreview made = MarkdownPreview::read(path);
  ASSERT_TRUE(made.page);
  // Filling each short row up to the header's width would make 2,000 × 2,000 = 4,000,000 cells
  // from 12 kilobytes. A page is made, but without a single body cell.
  EXPECT_EQ(made.page->find("<td>"), std::string::npos);

  // In the shell $$ is the script's own process number, so the script ends itself with the abort
  // signal, as a failed converter would.
  write(scratch / "aborts", "#!/bin/sh\nkill -ABRT $$\n");
  // A file written through a stream is not executable, so it needs this permission before it can
  // be started as a program.
  std::filesystem::permissions(scratch / "aborts", std::filesystem::perms::owner_all);
  ::setenv("VELLUMBOX_MARKDOWN", (scratch / "aborts").c_str(), 1);
  // The variable puts the script in the converter's place for this one call and is removed right
  // after it, so later tests in the same process get the usual converter back.
  const MarkdownPreview aborted = MarkdownPreview::read(path);
  ::unsetenv("VELLUMBOX_MARKDOWN");
  // The same file that gave a page above now gives none, so the difference comes from the
  // converter alone.
  EXPECT_FALSE(aborted.page);
}

TEST(PreviewText, DecodesEveryEncodingAndCutsAtHalfAMegabyte) {
  struct Case {
    // What a reader would hand over, with a flag that says whether more bytes followed in the
    // file.
    std::string bytes;
    bool cutShort;
    std::string text;
  };
  // The cases go through the readings in turn: a byte order mark means UTF-16, then UTF-8 is
  // tried, then Windows-1252, and hexadecimal is left for the rest. In the third case 0xE9 is no
  // valid UTF-8 before a space, so it reads as é and 0x80 as €. Literals are split after \x07
  // because a hexadecimal escape would otherwise swallow the b.
  const std::vector<Case> cases{
      {std::string("\xFF\xFE", 2) + std::string("G\0r\0\xFC\0\xDF\0e\0", 10), false, "Grüße"},
      {"caf\xC3\xA9", false, "café"},
      {"caf\xE9 \x80", false, "café €"},
      // A character cut at the limit is dropped, not shown as Windows-1252.
      {"ab\xC3", true, "ab"},
      // Control characters do not stop a Windows-1252 reading; the text view shows them.
      {std::string("a\x00\x1B\x07" "b\xE9", 6), false, std::string("a\x00\x1B\x07" "b\u00E9", 7)},
      // 0x81 is no Windows-1252 character: the bytes are shown as hexadecimal.
      {std::string("\x81\x00\xFF", 3), false, "81 00 ff"},
      {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewText::decode(c.bytes, c.cutShort), c.text) << c.text;

  archivetest::ScratchFolder scratch;
  // Both sides of the limit are tested: exactly at it nothing is cut, and with one byte more the
  // text is cut back to the same content.
  const std::string exact(PreviewText::limit, 'a');
  write(scratch / "exact.txt", exact);
  write(scratch / "longer.txt", exact + "b");
  const PreviewText whole = PreviewText::read(qtext((scratch / "exact.txt").string()));
  EXPECT_FALSE(whole.truncated);
  EXPECT_EQ(whole.text.size(), PreviewText::limit);
  const PreviewText cut = PreviewText::read(qtext((scratch / "longer.txt").string()));
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.text, exact);
  std::unique_ptr<QWidget> view(makeTextPreview(cut, nullptr));
  // The view has to tell the reader that text is missing, so the flag must lead to a visible note
  // and not stay in the data.
  EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("truncationNote")));
}

TEST_F(PreviewFiles, QuotedTableKeepsItsFieldsAndHeader) {
  FilePreviewView view(file("table.csv"), "text/csv", 0, false, nullptr);
  QTRY_VERIFY(view.kind().has_value());
  settle();
  auto* table = child<TablePreviewView>(view, "TablePreviewView");
  ASSERT_TRUE(table);
  const QAbstractItemModel* grid = table->grid()->model();
  // The file has three records. The first becomes the header, so two rows remain.
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Comment"));
  EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("Smith, Anna"));
  EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("said \"hi\""));
  EXPECT_EQ(table->findChild<QLabel*>(QStringLiteral("tableDelimiter"))->text(), QStringLiteral("separated by commas · UTF-8"));
  EXPECT_FALSE(table->findChild<QLabel*>(QStringLiteral("truncationNote")));
  table->findChild<QCheckBox*>(QStringLiteral("rowNumbers"))->setChecked(false);
  // Row numbers are the grid's vertical header, and clearing the box hides it without touching the
  // rows.
  EXPECT_TRUE(table->grid()->verticalHeader()->isHidden());

  // A table cut at the reader's limit says so; ragged rows get empty cells.
  std::string long_ = "Day|Amount\n";
  // Row 0 is written without a bar and so has one field where the header has two. The other 5,999
  // rows are complete.
  for (int row = 0; row < 6000; ++row) long_ += std::to_string(row) + (row == 0 ? "\n" : "|7\n");
  // The meter gets the size of the text together with the reader's own budget, so the parsing
  // below is measured as it would be for a file of that size.
  WorkMeter work("long.csv", long_.size(), DelimitedText::workBudget);
  // No delimiter is given, so the reader has to find the bar by itself. The label checked further
  // down shows that it did.
  auto parsed = DelimitedText::parse(long_, std::nullopt, work);
  ASSERT_TRUE(parsed);
  TablePreviewView cut(std::move(*parsed), nullptr);
  // The limit of 5,000 counts the header record too, which is why the note says 5,000 and the size
  // below says 4,999 rows.
  EXPECT_EQ(cut.findChild<QLabel*>(QStringLiteral("truncationNote"))->text(),
            QStringLiteral("Showing the first %1 rows. Save the file to see the rest.").arg(count(5000)));
  EXPECT_EQ(cut.findChild<QLabel*>(QStringLiteral("tableSize"))->text(), QStringLiteral("%1 rows · 2 columns").arg(count(4999)));
  EXPECT_EQ(cut.findChild<QLabel*>(QStringLiteral("tableDelimiter"))->text(), QStringLiteral("separated by pipes · UTF-8"));
  // The short row is not dropped or shifted: its missing second field appears as an empty cell.
  EXPECT_EQ(cut.grid()->model()->index(0, 1).data().toString(), QString());
}

TEST(CalendarTexts, DurationsAndAllDayEvents) {
  const Date nine = Date::fromSecondsSince1970(1709629200);  // 5 March 2024 09:00 UTC
  struct Case {
    double seconds;
    std::optional<QString> text;
  };
  // Whole minutes count and the rest is dropped: 3,660 seconds are 61 minutes, so 1 h 1 min, and
  // 45 seconds are 0 minutes. Zero, values too large for a duration and values that are not finite
  // give no text at all.
  for (const Case& c : std::vector<Case>{{5400, QStringLiteral("1 h 30 min")},
                                         {3600, QStringLiteral("1 hour")},
                                         {3660, QStringLiteral("1 h 1 min")},
                                         {60, QStringLiteral("1 minute")},
                                         {45, QStringLiteral("0 minutes")},
                                         {0, std::nullopt},
                                         {1e300, std::nullopt},
                                         {HUGE_VAL, std::nullopt},
                                         {-HUGE_VAL, std::nullopt},
                                         {std::nan(""), std::nullopt}}) {
    ICalendar::Event event;
    event.start = nine;
    event.duration = c.seconds;
    EXPECT_EQ(calendarDurationText(event), c.text) << c.seconds;
  }
  // A reminder no whole number of minutes tells is a plain reminder.
  for (const double seconds : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    ICalendar::Alarm alarm;
    alarm.triggerOffset = seconds;
    EXPECT_EQ(calendarAlarmText(alarm), QStringLiteral("Reminder")) << seconds;
  }
  ICalendar::Event none;
  EXPECT_EQ(calendarWhenText(none), QStringLiteral("Not stated"));
  ICalendar::Event allDay;
  allDay.isAllDay = true;
  allDay.start = nine;
  // The end of an all-day event is the start of the day after it, so 86,400 seconds later still
  // means one single day.
  allDay.end = nine.addingSeconds(86400);
  EXPECT_TRUE(calendarWhenText(allDay).endsWith(QStringLiteral(" — all day")));
  // A dash would mean a range of days, which a single day must not show.
  EXPECT_FALSE(calendarWhenText(allDay).contains(QStringLiteral(" – ")));
  // There is a start and an end, yet no length is told, since "all day" already says it.
  EXPECT_FALSE(calendarDurationText(allDay));
  // Three days later by the same rule means more than one day, so now the range has to appear.
  allDay.end = nine.addingSeconds(3 * 86400);
  EXPECT_TRUE(calendarWhenText(allDay).contains(QStringLiteral(" – ")));
}

// These tests change settings that hold for the whole process, and this fixture puts them back
// after each one, so that other tests find the English texts they compare with.
class CalendarWords : public ::testing::Test {
 protected:
  void TearDown() override {
    removeInterfaceLanguage();
    QLocale::setDefault(locale_);
    // The formatter keeps a locale of its own next to Qt's default, so it has to be reset
    // separately.
    FormatterCache::shared().setLocale("en_US");
  }
  // The choice is stored first, because installing the language reads it from the same store.
  void speak(AppLanguage language) {
    chooseAppLanguage(store_, language);
    installInterfaceLanguage(store_, {});
  }

 private:
  MemoryPreferenceStore store_;
  // Made before the test body runs, a default QLocale holds the default of that moment. TearDown
  // uses it to restore the state from before any language was chosen.
  QLocale locale_;
};

// Banner, people, reminders and rules come from the file's fields in the interface
// language (in English, the calendar reader's own sentences); the file's own words stay as
// written, capitalised, or in lower case for an unknown frequency.
TEST_F(CalendarWords, TheFileIsToldInTheInterfaceLanguage) {
  // The same moment as in the duration test, 5 March 2024 at 09:00 UTC, used for the reminder with
  // a fixed time.
  const Date at = Date::fromSecondsSince1970(1709629200);
  // A null argument leaves the field unset, which is not the same as an empty text, so absent
  // properties can be tested too.
  const auto person = [](const char* status, const char* role) {
    ICalendar::Person someone;
    if (status) someone.participationStatus = status;
    if (role) someone.role = role;
    return someone;
  };
  // The offset is in seconds from the start of the event, with negative values before it.
  const auto reminder = [](double offset) {
    ICalendar::Alarm alarm;
    alarm.triggerOffset = offset;
    return calendarAlarmText(alarm);
  };
  const auto rule = [](const char* text) { return calendarRecurrenceText(ICalendar::parseRecurrence(text, "UTC")); };
  struct Case {
    // A function and not a finished text: it is called inside the loop over the languages, after
    // each one is installed. A text made while the table is built would stay in the language of
    // that moment.
    std::function<QString()> text;
    const char* english;
    const char* german;  // none: the file's own word in every language
  };
  // Reminders take the largest unit that fits and drop the rest: 900 seconds are 15 minutes, 5,400
  // seconds are 90 minutes and so 1 hour, and 172,800 seconds are 2 days. In the rules, -1 as a
  // day of the month is the last day, while a form without words of its own, such as +2TU, stays
  // as it stands in the file.
  const std::vector<Case> cases{
      {[] { return calendarMethodText("CANCEL"); }, "Cancellation", "Absage"},
      {[] { return calendarMethodText("X-NOTE"); }, "X-Note", nullptr},
      {[&] { return *calendarStatusText(person("ACCEPTED", nullptr)); }, "Accepted", "Zugesagt"},
      {[&] { return *calendarStatusText(person("NEEDS-ACTION", nullptr)); }, "No reply yet", "Noch keine Antwort"},
      {[&] { return *calendarStatusText(person("x-waiting", nullptr)); }, "X-Waiting", nullptr},
      {[&] { return *calendarRoleText(person(nullptr, "CHAIR")); }, "Chair", "Vorsitz"},
      {[&] { return *calendarRoleText(person(nullptr, "NON-PARTICIPANT")); }, "For information", "Zur Information"},
      {[&] { return reminder(-900); }, "15 minute(s) before", "15 Minute(n) vorher"},
      {[&] { return reminder(-5400); }, "1 hour(s) before", "1 Stunde(n) vorher"},
      {[&] { return reminder(-2 * 86400); }, "2 day(s) before", "2 Tag(e) vorher"},
      {[&] { return reminder(3600); }, "1 hour(s) after", "1 Stunde(n) danach"},
      {[&] { return reminder(0); }, "at the start", "zu Beginn"},
      {[&] {
         ICalendar::Alarm alarm;
         alarm.triggerDate = at;
         return calendarAlarmText(alarm);
       },
       "at <at>", "am <at>"},
      {[&] {
         // With neither an offset nor a date, the action is all there is to tell about the
         // reminder.
         ICalendar::Alarm alarm;
         alarm.action = "DISPLAY";
         return calendarAlarmText(alarm);
       },
       "Display", "Anzeige"},
      {[&] {
         // In lower case on purpose: a known action is recognised whatever its case.
         ICalendar::Alarm alarm;
         alarm.action = "audio";
         return calendarAlarmText(alarm);
       },
       "Audio", "Ton"},
      {[&] { return rule("FREQ=WEEKLY;BYDAY=TU;COUNT=6"); }, "Every week, on Tuesday, 6 times",
       "Jede Woche, am Dienstag, 6-mal"},
      {[&] { return rule("FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=1"); }, "Every month, on the 1st and 15th, 1 time",
       "Jeden Monat, am 1. und 15., 1-mal"},
      {[&] { return rule("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=1,15;UNTIL=20241231"); },
       "Every 2 months, on the 1st and 15th, until <until>", "Alle 2 Monate, am 1. und 15., bis <until>"},
      {[&] { return rule("FREQ=MONTHLY;BYMONTHDAY=22,-1"); }, "Every month, on the 22nd and last day",
       "Jeden Monat, am 22. und letzten Tag"},
      {[&] { return rule("FREQ=MONTHLY;BYDAY=-1FR"); }, "Every month, on the last Friday",
       "Jeden Monat, am letzten Freitag"},
      {[&] { return rule("FREQ=MONTHLY;BYDAY=+2TU,-2FR"); }, "Every month, on +2TU and the last Friday",
       "Jeden Monat, am +2TU und letzten Freitag"},
      {[&] { return rule("FREQ=YEARLY;BYMONTH=1,3;COUNT=1"); }, "Every year, in January and March, 1 time",
       "Jedes Jahr, im Januar und März, 1-mal"},
      {[&] { return rule("FREQ=SECONDLY;INTERVAL=5"); }, "Every 5 secondly", "Alle 5 secondly"},
      {[&] { return rule("FREQ=X-FORTNIGHTLY"); }, "Every x-fortnightly", "Jeweils x-fortnightly"},
  };
  // The dates are filled in at each comparison and not once, since their format follows the
  // language in use. The second stamp is 31 December 2024 at 00:00 UTC, the day named by
  // UNTIL=20241231.
  const auto expected = [&](const char* text) {
    return QString::fromUtf8(text)
        .replace(QStringLiteral("<at>"), qtext(Format::fullDate(at)))
        .replace(QStringLiteral("<until>"), qtext(Format::dateOnly(Date::fromSecondsSince1970(1735603200))));
  };
  // English comes first and sets the standard, German is compared word for word, and for the other
  // three it is enough that the text is not the English one.
  for (AppLanguage language : {AppLanguage::english, AppLanguage::german, AppLanguage::french, AppLanguage::italian,
                               AppLanguage::spanish}) {
    SCOPED_TRACE(std::string(rawValue(language)));
    speak(language);
    for (const Case& c : cases) {
      const QString english = expected(c.english);
      // A case without a German text holds the file's own word, so it must come out the same in
      // each of the five languages.
      if (language == AppLanguage::english || !c.german) EXPECT_EQ(c.text(), english);
      else if (language == AppLanguage::german) EXPECT_EQ(c.text(), expected(c.german));
      else EXPECT_NE(c.text(), english);
    }
    // Being a required participant is the normal case and gets no label. The same goes for a
    // person whose status is not stated.
    EXPECT_FALSE(calendarRoleText(person(nullptr, "REQ-PARTICIPANT")));
    EXPECT_FALSE(calendarStatusText(person(nullptr, nullptr)));
  }
}

TEST_F(PreviewFiles, CalendarPageShowsTheInvitation) {
  FilePreviewView view(file("invite.ics"), "text/calendar", 0, false, nullptr);
  QTRY_VERIFY(view.kind().has_value());
  settle();
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("methodBanner"))->text(), QStringLiteral("Invitation"));
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("eventTitle"))->text(), QStringLiteral("Budget review"));
  // All four counts appear, including those that are zero.
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("attendeeTally"))->text(),
            QStringLiteral("1 accepted · 0 tentative · 0 declined · 0 no reply"));
}

// Every event of a calendar gets its card, made a few at a time as the page is scrolled;
// a generated calendar of more events than the window holds cards for counts the rest, and
// one too large to read into events at all is shown as the text it is.
TEST_F(PreviewFiles, EveryEventOfACalendarGetsItsCard) {
  // Writes a calendar of the given length into the shared folder and reads it back the way a
  // preview does, checking on the way that it is still taken for a calendar and that no event is
  // lost.
  const auto calendarOf = [&](int count, const std::string& name) {
    std::string many = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < count; ++i)
      many += "BEGIN:VEVENT\r\nSUMMARY:Shift " + std::to_string(i) +
              "\r\nLOCATION:Front desk, ground floor, main building\r\nDTSTART:20240305T090000Z\r\nEND:VEVENT\r\n";
    write(folder / name, many + "END:VCALENDAR\r\n");
    const PreviewKind read = PreviewKind::read(qtext((folder / name).string()), "text/calendar");
    EXPECT_EQ(read.kind, PreviewKind::Kind::calendar);
    EXPECT_EQ(read.calendar->events.size(), static_cast<std::size_t>(count));
    return read;
  };
  const PreviewKind rota = calendarOf(120, "rota.ics");
  std::unique_ptr<QWidget> page(makeCalendarPreview(*rota.calendar, nullptr));
  // Before anything is scrolled or shown only a handful of cards may exist, or a long calendar
  // would hold up the window while it opens.
  EXPECT_LE(page->findChildren<QWidget*>(QStringLiteral("eventCard")).size(), 4);
  page->resize(900, 600);
  page->show();
  auto* scroll = dynamic_cast<QScrollArea*>(page.get());
  ASSERT_TRUE(scroll);
  // Each turn lets pending work run and then scrolls to the current end, which moves further down
  // as new cards are added. The limit of 200 turns ends the loop if the cards stop coming.
  for (int turn = 0; turn < 200 && page->findChildren<QWidget*>(QStringLiteral("eventCard")).size() < 120; ++turn) {
    QApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  }
  const QList<QLabel*> titles = page->findChildren<QLabel*>(QStringLiteral("eventTitle"));
  EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("eventCard")).size(), 120);
  ASSERT_FALSE(titles.isEmpty());
  // Events are numbered from 0, so the last of 120 is 119. Finding it last shows that the cards
  // follow the order of the file.
  EXPECT_EQ(titles.back()->text(), QStringLiteral("Shift 119"));
  // Nothing is left over here, so there must be no line that counts a rest.
  EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("moreEvents")));

  // Five above the limit, so the rest to be counted stays 5 even if the limit itself is changed.
  const int generated = static_cast<int>(calendarPreviewCardLimit) + 5;
  const PreviewKind shifts = calendarOf(generated, "shifts.ics");
  page.reset(makeCalendarPreview(*shifts.calendar, nullptr));
  ASSERT_TRUE(page->findChild<QLabel*>(QStringLiteral("moreEvents")));
  EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("moreEvents"))->text(),
            QStringLiteral("… and %1 more").arg(qtext(FormatterCache::shared().count(5))));

  // Events are added until the size has just passed the limit, so the file is refused for its size
  // and not for a mistake in its content.
  std::string huge = "BEGIN:VCALENDAR\r\n";
  while (huge.size() <= static_cast<std::size_t>(PreviewKind::calendarLimit))
    huge += "BEGIN:VEVENT\r\nSUMMARY:Filler\r\nEND:VEVENT\r\n";
  write(folder / "huge.ics", huge + "END:VCALENDAR\r\n");
  EXPECT_NE(PreviewKind::read(qtext((folder / "huge.ics").string()), "text/calendar").kind,
            PreviewKind::Kind::calendar);
}

TEST(NestedMessage, TextFallsBackFromPlainToHTMLToNothing) {
  // The caller's text continues the header block, so it has to begin with a header line and bring
  // the empty line before the body itself.
  const auto message = [](const std::string& parts) {
    return ParsedMessage("From: a@example.org\r\nSubject: x\r\nMIME-Version: 1.0\r\n" + parts);
  };
  // All the readings in this test draw on the same meter, as they would inside one message.
  WorkMeter meter("the message", 1024);
  EXPECT_EQ(nestedMessageText(message("Content-Type: text/plain\r\n\r\nPlain words\r\n"), meter), "Plain words\r\n");
  // Plain parts that are white space only, ASCII or not, give way to the HTML part.
  for (const std::string blank : {"   \r\n", "\xC2\xA0\xC2\xA0\r\n", "\xE3\x80\x80\t\xE2\x80\xAF\r\n"})
    EXPECT_EQ(nestedMessageText(message("Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\n"
                                        "Content-Type: text/plain; charset=utf-8\r\n\r\n" + blank +
                                        "--b\r\nContent-Type: text/html\r\n\r\n<p>Rich words</p>\r\n--b--\r\n"),
                                meter),
              "Rich words")
        << blank;
  // A message without any text part gets a sentence in its place, so the view is never simply
  // blank.
  EXPECT_EQ(nestedMessageText(message("Content-Type: image/png\r\n\r\nxx"), meter), "(no text content)");

  // Three attachments in three forms: one with a name but no disposition, one with a disposition
  // but no name, and one with both. The subject is there but empty.
  const Bytes raw = "Subject: \r\nFrom: \"Ann Lee\" <ann@example.org>\r\nTo: b@example.org, c@example.org\r\n"
                    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=m\r\n\r\n--m\r\n"
                    "Content-Type: text/plain\r\n\r\nHello\r\n--m\r\nContent-Type: application/pdf; name=a.pdf\r\n\r\nx\r\n"
                    "--m\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment\r\n\r\ny\r\n"
                    "--m\r\nContent-Type: text/csv; name=b.csv\r\nContent-Disposition: attachment\r\n\r\nz\r\n--m--\r\n";
  std::unique_ptr<QWidget> view(makeNestedMessagePreview(NestedMessagePreview::read(raw), nullptr));
  EXPECT_EQ(dynamic_cast<WrappedTextView*>(view->findChild<QWidget*>(QStringLiteral("nestedSubject")))->text(),
            QStringLiteral("(no subject)"));
  // The unnamed attachment is counted but has no name to list, so three are announced and two are
  // named.
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("nestedAttachments"))->text(),
            QStringLiteral("3 attachments: a.pdf, b.csv"));
  view->findChild<QToolButton*>(QStringLiteral("sourceToggle"))->setChecked(true);
  auto* source = dynamic_cast<SourceTextView*>(view->findChild<QWidget*>(QStringLiteral("sourceText")));
  ASSERT_TRUE(source);
  // The view was never shown, so isVisible would be false for everything in it. isVisibleTo asks
  // whether the widget would appear if its parent did.
  EXPECT_TRUE(source->isVisibleTo(view.get()));
  EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("nestedBody"))->isVisibleTo(view.get()));
  // The source keeps the space after the colon, and the line end is taken off without leaving a
  // carriage return.
  EXPECT_EQ(source->lines().lines.front(), QStringLiteral("Subject: "));
}

// The source lines up each character in the cells it takes: a tab reaches the next stop, a
// wide character takes two, a combining mark none; the widest line is measured that way, so
// that its end can be scrolled into view.
TEST(NestedMessage, TheSourceMeasuresTabsAndWideCharactersInCells) {
  struct Case {
    QString line;
    // The width of the whole line in character cells, which can be more or less than its number of
    // UTF-16 units.
    qsizetype columns;
  };
  // Tab stops lie 8 cells apart. In "a\tb" the tab leads from cell 1 to cell 8 and the b ends at
  // 9. After eight letters the tab already stands on a stop and goes on to 16. The emoji is two
  // UTF-16 units but takes two cells like a wide character, and the x after it makes 3.
  const std::vector<Case> cases{
      {QStringLiteral("abc"), 3},           {QStringLiteral("a\tb"), 9},          {QStringLiteral("\t\t"), 16},
      {QStringLiteral("abcdefgh\t"), 16},  {QStringLiteral("\u4E2D\u6587"), 4}, {QStringLiteral("e\u0301"), 1},
      {QString::fromUcs4(U"\U0001F600x"), 3}, {QStringLiteral("\uFF21\uFF22"), 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextLines::columnOf(c.line, c.line.size()), c.columns) << utf8(c.line);
    EXPECT_EQ(TextLines::split(c.line).widest, c.columns) << utf8(c.line);
    // The cell edge after the line finds its end; the one after the first character its second.
    EXPECT_EQ(TextLines::indexAt(c.line, c.columns), c.line.size()) << utf8(c.line);
  }
  EXPECT_EQ(TextLines::indexAt(QStringLiteral("\u4E2D\u6587"), 2), 1);
  EXPECT_EQ(TextLines::indexAt(QStringLiteral("\u4E2D\u6587"), 3), 1);  // the nearer edge of the second

  // A line of 4,000 Chinese characters scrolls to its end; a note says the source is cut.
  Bytes raw = "Subject: wide\r\nFrom: a@example.org\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
  // Each character is three bytes long and two cells wide, so this line has 12,000 bytes and needs
  // 8,000 cells.
  for (int i = 0; i < 4'000; ++i) raw += "\xE4\xB8\xAD";
  // The text fits in the half megabyte shown; the message as written does not.
  raw += "\r\n" + std::string(PreviewText::limit - 12'000 - 2 - 10, 'x');
  std::unique_ptr<QWidget> view(makeNestedMessagePreview(NestedMessagePreview::read(raw), nullptr));
  view->resize(900, 660);
  view->show();
  auto* note = view->findChild<QLabel*>(QStringLiteral("nestedTextNote"));
  // The decoded text is 10 bytes below the limit, so nothing is missing from it and no note is
  // due.
  EXPECT_FALSE(note->isVisibleTo(view.get()));
  view->findChild<QToolButton*>(QStringLiteral("sourceToggle"))->setChecked(true);
  // The headers come on top of the body in the source and push it over the limit, so switching to
  // the source has to bring up the note.
  EXPECT_TRUE(note->isVisibleTo(view.get()));
  auto* source = dynamic_cast<SourceTextView*>(view->findChild<QWidget*>(QStringLiteral("sourceText")));
  ASSERT_TRUE(source);
  // The scroll range depends on the final size of the view, so pending layout work has to run
  // before the range is read.
  QApplication::processEvents();
  const qreal cell = QFontMetricsF(source->font()).horizontalAdvance(QLatin1Char('x'));
  // The largest scroll position plus the visible width is the whole width that can be reached, and
  // 4,000 characters of two cells need 8,000 cells of it.
  EXPECT_GE(source->horizontalScrollBar()->maximum() + source->viewport()->width(), static_cast<int>(8'000 * cell));
}

// The source of an attached message is shown as written, never wrapped: half a megabyte on
// one line is drawn a screenful at a time, and selecting all of it copies the first
// 524,288 bytes, a character cut there and bytes that are not UTF-8 read as U+FFFD.
TEST(NestedMessage, TheSourceShowsItsFirstHalfMegabyteAScreenfulAtATime) {
  // Its body is no text: the source alone shows the bytes.
  Bytes raw = "Subject: forwarded\r\nFrom: a@example.org\r\nContent-Type: application/octet-stream\r\n\r\n"
              "bad \xFF byte\r\n";
  // The filler ends one byte before the limit, so the first byte of the two-byte é is the last one
  // shown and its second byte falls outside.
  raw += std::string(PreviewText::limit - raw.size() - 1, 'x') + "\xC3\xA9 and more beyond the limit";
  std::unique_ptr<QWidget> view(makeNestedMessagePreview(NestedMessagePreview::read(raw), nullptr));
  view->resize(900, 660);
  view->show();
  view->findChild<QToolButton*>(QStringLiteral("sourceToggle"))->setChecked(true);
  auto* source = dynamic_cast<SourceTextView*>(view->findChild<QWidget*>(QStringLiteral("sourceText")));
  ASSERT_TRUE(source);
  // Three header lines, the empty line, the line with the bad byte and the long one.
  EXPECT_EQ(source->lines().lines.size(), 6);
  // The first five lines take 95 bytes with their line ends. The long line has limit - 96 letters
  // and one replacement character for the cut é, which makes limit - 95 cells.
  EXPECT_EQ(source->lines().widest, static_cast<qsizetype>(PreviewText::limit - 95));
  QApplication::processEvents();
  source->viewport()->repaint();
  // More than a few characters must be painted, or the upper bound below would also hold for a
  // view that draws nothing.
  EXPECT_GT(source->paintedCharacters(), 50);
  EXPECT_LT(source->paintedCharacters(), 2'000);
  // Scrolled to the far end of the long line, only the end is drawn.
  source->horizontalScrollBar()->setValue(source->horizontalScrollBar()->maximum());
  // Drawing from the start of the line up to the visible part would show up here, as it would
  // count about half a million characters.
  source->viewport()->repaint();
  EXPECT_LT(source->paintedCharacters(), 2'000);
  source->selectAll();
  source->copy();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Subject: forwarded\nFrom: a@example.org\nContent-Type: "
                                               "application/octet-stream\n\nbad \uFFFD byte\nxxx")));
  EXPECT_TRUE(copied.endsWith(QStringLiteral("xx\uFFFD")));
  // Each byte becomes one character, the bad one and the cut one included, and five carriage
  // returns are dropped.
  EXPECT_EQ(copied.size(), static_cast<qsizetype>(PreviewText::limit - 5));  // each CR LF one LF
}

TEST(NestedMessage, OneTakingFarMoreThanItsSizeToReadKeepsItsHeaderAndSource) {
  // Fifty thousand empty parts: four bytes each, far more for the tree they make.
  Bytes raw = "Subject: parts\r\nFrom: \"Ann Lee\" <ann@example.org>\r\nMessage-ID: <p@example.org>\r\n"
              "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  // 50,000 × 4 bytes are 200,000, well below the limit for the source, so it is the cost of the
  // parts and not the size that stops the reading.
  for (int i = 0; i < 50'000; ++i) raw += "--b\n";
  const NestedMessagePreview preview = NestedMessagePreview::read(raw);
  // The header fields have to survive even when the body is given up, so that the reader still
  // sees whose message it is.
  EXPECT_EQ(preview.subject, "parts");
  EXPECT_EQ(preview.from, "Ann Lee <ann@example.org>");
  EXPECT_EQ(preview.messageID, "p@example.org");
  EXPECT_EQ(preview.attachmentCount, 0u);
  EXPECT_EQ(preview.text, "(no text content)");
  // The whole message is shorter than the limit, so substr returns all of it. Only the carriage
  // returns differ between the message and the lines on show.
  EXPECT_EQ(preview.source.joined(), qtext(raw.substr(0, PreviewText::limit)).replace(QLatin1Char('\r'), QString()));
}

TEST_F(PreviewFiles, ContainerListsSortedMembersAndHidesSystemFiles) {
  // The bytes are held by a shared pointer, so the view can keep them for as long as it needs them
  // to extract members.
  const auto bytes = std::make_shared<const Bytes>(readAll(file("bundle.zip")));
  ContainerPreviewView view(bytes, QStringLiteral("bundle.zip"), 0, false, nullptr);
  // The listing is made after the constructor returns, so the view starts in a loading state and
  // its entries may be read only when that ends.
  EXPECT_TRUE(view.isLoading());
  QTRY_VERIFY(!view.isLoading());
  std::vector<std::string> paths;
  for (const ContainerEntry* entry : view.visibleEntries()) paths.push_back(entry->path);
  // Numbers in names are compared as numbers, so file2 comes before file10 although "1" sorts
  // before "2". The __MACOSX member is left out.
  EXPECT_EQ(paths, (std::vector<std::string>{"docs/report.txt", "file2.txt", "file10.txt"}));
  // The sum covers the visible files only: 50 × 7 = 350 bytes for the report and 3 each for the
  // two small ones.
  EXPECT_EQ(view.countLine(), QStringLiteral("3 files · 356 bytes unpacked"));
  view.findChild<QCheckBox*>(QStringLiteral("systemFiles"))->setChecked(true);
  EXPECT_EQ(view.visibleEntries().size(), 4u);

  view.select(std::string("docs/report.txt"));
  ASSERT_FALSE(view.innerFailure());
  // The expected text is built by a lambda called on the spot, the counterpart of 'report ' * 50
  // in the Python script.
  EXPECT_EQ(readAll(view.innerPath()), [] {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "report ";
    return text;
  }());
  // The extracted file has the last part of the member's name. The folder "docs" inside the
  // archive does not become one on disk.
  EXPECT_EQ(QFileInfo(view.innerPath()).fileName(), QStringLiteral("report.txt"));
  settle();

  // Dragged out, a member is a file of its own.
  auto* list = view.findChild<QListWidget*>(QStringLiteral("containerMembers"));
  ASSERT_TRUE(list);
  const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("file10.txt"), Qt::MatchStartsWith);
  ASSERT_EQ(found.size(), 1);
  // The list's model is asked directly for what a drag would carry, which saves acting out a drag.
  // The caller owns the result, hence the unique pointer.
  std::unique_ptr<QMimeData> dragged(list->model()->mimeData({list->model()->index(list->row(found[0]), 0)}));
  ASSERT_EQ(dragged->urls().size(), 1);
  EXPECT_EQ(readAll(dragged->urls()[0].toLocalFile()), "ten");
  EXPECT_TRUE(child<FilePreviewView>(view, "FilePreviewView"));
}

TEST_F(PreviewFiles, HostileMemberNamesNeverBecomePaths) {
  for (const char* archive : {"hostile.zip", "ustar.tar", "pax.tar"}) {
    SCOPED_TRACE(archive);
    const auto bytes = std::make_shared<const Bytes>(readAll(file(archive)));
    // Declared outside the inner block, because the last check needs the path after the view has
    // been destroyed.
    QString folder;
    {
      ContainerPreviewView view(bytes, QString::fromLatin1(archive), 0, false, nullptr);
      QTRY_VERIFY(!view.isLoading());
      ASSERT_FALSE(view.inspection().entries.empty());
      std::set<QString> written;
      for (const ContainerEntry& entry : view.inspection().entries) {
        // Members that cannot be extracted have no content to write, so there is no file to check
        // for them.
        if (!entry.extractable) continue;
        const QString path = view.materialise(entry);
        ASSERT_FALSE(path.isEmpty()) << entry.path;
        const QFileInfo info(path);
        // Overwritten for each member. The checks after the loop use the last value, so they hold
        // only if the members share one folder.
        folder = info.absolutePath();
        EXPECT_FALSE(info.fileName().startsWith(QLatin1Char('.'))) << entry.path;
        EXPECT_EQ(modeOf(path), 0600) << entry.path;
        // Two members end in the same name, x.txt, with different contents. Comparing the bytes
        // shows that each is handed out with its own.
        EXPECT_EQ(readAll(path), *entry.extract()) << entry.path;
        written.insert(path);
      }
      // The set holds each path once. If the folder has as many files as the set has paths, no
      // member was placed somewhere else and nothing unexpected lies beside them.
      EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), static_cast<qsizetype>(written.size()));
      EXPECT_EQ(modeOf(folder), 0700);
      // Nothing went next to the private folder.
      const QDir parent = QFileInfo(folder).dir();
      for (const char* escaped : {"escaped.txt", "absolute.txt", "b.txt", "up.txt"})
        EXPECT_FALSE(parent.exists(QString::fromLatin1(escaped)));
    }
    // The view has gone out of scope by now, and its destructor must have taken the extracted
    // files along.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the private folder outlived its view";
  }
}

TEST_F(PreviewFiles, AMemberTheListingCannotPayForSaysWhy) {
  // Two members of 3 MiB of zeros in a few kilobytes: the listing's work pays for one.
  const auto bytes = std::make_shared<const Bytes>(readAll(file("zeros.zip")));
  ContainerPreviewView view(bytes, QStringLiteral("zeros.zip"), 0, false, nullptr);
  QTRY_VERIFY(!view.isLoading());
  const auto* note = view.findChild<QLabel*>(QStringLiteral("containerNote"));
  EXPECT_FALSE(note->isVisibleTo(&view));
  // The order matters: the first member uses up most of the allowance, and the second one then
  // finds too little left. The wait between them makes sure that the first is finished.
  view.select(std::string("a.bin"));
  settle();
  view.select(std::string("b.bin"));
  settle();
  // The message has two parts, what failed and why, and the reason carries the name of the
  // archive. Only the beginning is compared, so the wording after the colon may change.
  const QString said = view.findChild<QLabel*>(QStringLiteral("emptyDescription"))->text();
  EXPECT_TRUE(said.startsWith(QStringLiteral("The member could not be extracted. zeros.zip: stopped reading: "))) << qPrintable(said);
  // The note was hidden after the listing and appears only now, because reading on was refused for
  // the whole container and not just for this member.
  EXPECT_TRUE(note->isVisibleTo(&view));
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("zeros.zip: stopped reading: "))) << qPrintable(note->text());
}

TEST_F(PreviewFiles, SavedMembersAreWrittenWholeOrNotAtAll) {
  const Bytes bytes = readAll(file("bundle.zip"));
  // The container is read directly here, without a view and so without waiting.
  const ContainerInspection inspection = inspectContainer(bytes, "bundle.zip");
  const auto ten = std::find_if(inspection.entries.begin(), inspection.entries.end(),
                                [](const ContainerEntry& entry) { return entry.path == "file10.txt"; });
  // The iterator is dereferenced below, so a missing member has to end the test at this point.
  ASSERT_NE(ten, inspection.entries.end());
  EXPECT_EQ(containerMemberFileName(*ten), QStringLiteral("file10.txt"));
  archivetest::ScratchFolder scratch;
  const QString saved = qtext((scratch / "ten.txt").string());
  EXPECT_TRUE(saveContainerMember(*ten, saved));
  EXPECT_EQ(readAll(saved), "ten");
  // The folder does not exist, so the file cannot be created. The function has to report that and
  // leave nothing behind.
  const QString nowhere = qtext((scratch / "missing" / "ten.txt").string());
  EXPECT_FALSE(saveContainerMember(*ten, nowhere));
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(PreviewFiles, MembersDeeperThanTheLimitAreOnlySaved) {
  const auto bytes = std::make_shared<const Bytes>(readAll(file("bundle.zip")));
  // One level beyond the deepest that is still previewed. The container itself is listed as usual,
  // and only the preview of a member is refused.
  ContainerPreviewView deep(bytes, QStringLiteral("bundle.zip"), ContainerPreviewView::deepestPreview + 1, false, nullptr);
  QTRY_VERIFY(!deep.isLoading());
  deep.select(std::string("file2.txt"));
  // Without the wait the missing preview would prove little, since it might just not have been
  // made yet.
  settle();
  EXPECT_FALSE(child<FilePreviewView>(deep, "FilePreviewView"));
  EXPECT_EQ(deep.findChild<QLabel*>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Nested too deeply"));
  // Saving must stay possible, as it is the only way left to get at the member.
  EXPECT_TRUE(deep.findChild<QPushButton*>(QStringLiteral("saveMember")));
}

TEST(AttachmentFileNames, AreCleanedNeverPathsOrHidden) {
  struct Case {
    std::string name, extension;
    // Counted from 0, while the name made from it counts from 1: position 2 gives attachment-3.
    std::size_t position;
    std::string expected;
  };
  // Slashes, backslashes and colons become hyphens first and leading dots go afterwards:
  // "../../etc/passwd" turns into "..-..-etc-passwd" and then into "-..-etc-passwd". The extension
  // is added only where the name has none. Long names are cut in the middle part, 116 + 4 = 120
  // characters, so the extension survives.
  const std::vector<Case> cases{
      {"a/b:c.txt", "txt", 0, "a-b-c.txt"},
      {" report.pdf\n", "pdf", 0, "report.pdf"},
      {"   ", "pdf", 2, "attachment-3.pdf"},
      {"notes.txt", "pdf", 0, "notes.txt"},
      {"README", "", 0, "README"},
      {"..", "", 4, "attachment-5"},
      {"../../etc/passwd", "", 0, "-..-etc-passwd"},
      {".bashrc", "", 0, "bashrc"},
      {"C:\\Windows\\evil.exe", "", 0, "C--Windows-evil.exe"},
      {std::string(200, 'x') + ".txt", "", 0, std::string(116, 'x') + ".txt"},
      {std::string(300, 'x'), "pdf", 0, std::string(116, 'x') + ".pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(attachmentFileName(c.name, c.extension, c.position), c.expected) << c.name;
}

// The id also serves as the section, so rows made with different ids differ in both. The decoded
// size is small, well below the session's limit.
AttachmentRow row(std::int64_t id, std::string name, std::string mime = "text/plain") {
  AttachmentRow attachment;
  attachment.id = id;
  attachment.filename = std::move(name);
  attachment.mimeType = std::move(mime);
  attachment.section = std::to_string(id);
  attachment.sizeDecoded = 10;
  return attachment;
}

TEST(PreviewSessionFiles, EqualAndHostileNamesGetFilesOfTheirOwn) {
  const std::vector<AttachmentRow> rows{row(1, "report.pdf", "application/pdf"), row(2, "report.pdf", "application/pdf"),
                                        row(3, "../../escape.txt"), row(4, ".profile"), row(5, "")};
  PreviewSession session;
  // The session asks this function for the bytes of each row. As they contain the id, a file that
  // got another row's content is noticed even when the names are equal.
  session.prepare(rows, 1, [](const AttachmentRow& attachment) { return "bytes of " + std::to_string(attachment.id); });
  ASSERT_EQ(session.items().size(), 5u);
  EXPECT_EQ(session.index(), 1u);
  const QString folder = session.directory();
  EXPECT_EQ(modeOf(folder), 0700);
  std::set<QString> paths;
  for (const PreviewSession::Item& item : session.items()) {
    EXPECT_EQ(QFileInfo(item.path).absolutePath(), folder);
    EXPECT_EQ(readAll(item.path), "bytes of " + std::to_string(item.id));
    EXPECT_EQ(modeOf(item.path), 0600);
    // Only file names are collected, and the loop has already checked that each file lies in the
    // session's own folder.
    paths.insert(QFileInfo(item.path).fileName());
  }
  // The second report.pdf gets a number before its extension. The profile has lost its dot and
  // gained an extension from its type, and the nameless row is called after its place, the fifth.
  EXPECT_EQ(paths, (std::set<QString>{QStringLiteral("report.pdf"), QStringLiteral("report 2.pdf"),
                                      QStringLiteral("-..-escape.txt"), QStringLiteral("profile.txt"),
                                      QStringLiteral("attachment-5.txt")}));
  // The name shown to the reader stays as the message has it, and only the file on disk gets the
  // cleaned one.
  EXPECT_EQ(session.items()[2].name, "../../escape.txt");

  // The same session is used again without cleaning up first, as happens when a second preview is
  // opened.
  session.prepare(rows, 0, [](const AttachmentRow&) { return Bytes("x"); });
  EXPECT_FALSE(QFileInfo::exists(folder)) << "a new preview removes the folder of the one before";
  EXPECT_NE(session.directory(), folder);
  const QString second = session.directory();
  session.cleanUp();
  EXPECT_FALSE(QFileInfo::exists(second));
  // After cleaning up there is no current item, so a caller has to expect null here.
  EXPECT_EQ(session.current(), nullptr);
}

TEST(PreviewSessionFiles, SkipsWhatCannotBeReadAndOpensNearTheChosenOne) {
  const std::vector<AttachmentRow> rows{row(1, "A"), row(2, "B"), row(3, "C")};
  struct Case {
    std::set<std::int64_t> unreadable;
    // Signed, because a caller may pass a start below zero, and that has to be handled as well as
    // one past the end.
    std::ptrdiff_t start;
    std::vector<std::int64_t> items;
    std::size_t index;
    std::optional<std::string> error;
  };
  // In the first case B was chosen but cannot be read, so A, the readable one before it, is opened
  // at index 0. In the second nothing readable lies before B, so C is. Starts of 7 and -3 are
  // brought to the last and the first item. A message appears only when nothing at all could be
  // read.
  const std::vector<Case> cases{
      {{2}, 1, {1, 3}, 0, std::nullopt},
      {{1, 2}, 1, {3}, 0, std::nullopt},
      {{}, 7, {1, 2, 3}, 2, std::nullopt},
      {{}, -3, {1, 2, 3}, 0, std::nullopt},
      {{1, 2, 3}, 0, {}, 0, "Could not extract: A, B, C"},
  };
  for (const Case& c : cases) {
    PreviewSession session;
    session.prepare(rows, c.start, [&](const AttachmentRow& attachment) -> Bytes {
      if (c.unreadable.count(attachment.id)) {
        // Two ways to fail are mixed on purpose: the second row returns no bytes and the others
        // throw. Both must end up among the skipped ones.
        if (attachment.id == 2) return {};  // empty counts as unreadable
        throw std::runtime_error("gone");
      }
      return "data";
    });
    std::vector<std::int64_t> ids;
    for (const auto& item : session.items()) ids.push_back(item.id);
    EXPECT_EQ(ids, c.items);
    EXPECT_EQ(session.index(), c.index);
    EXPECT_EQ(session.errorMessage(), c.error);
    EXPECT_EQ(session.skipped().size(), c.unreadable.size());
  }

  PreviewSession capped;
  AttachmentRow huge = row(9, "huge.bin");
  // One byte above the limit according to the stated size. The check has to use that size, as
  // finding out by reading would already fill the memory.
  huge.sizeDecoded = PreviewSession::maximumFileBytes + 1;
  // Set by the reading function, so the test can tell "refused beforehand" from "read and then
  // thrown away", which look the same in the result.
  bool read = false;
  capped.prepare({huge}, 0, [&](const AttachmentRow&) {
    read = true;
    return Bytes("x");
  });
  EXPECT_FALSE(read) << "an attachment above the cap is never read";
  EXPECT_EQ(capped.skipped(), std::vector<std::string>{"huge.bin"});
}

TEST_F(PreviewFiles, ProgramFilesAreKnown) {
  archivetest::ScratchFolder scratch;
  write(scratch / "run.sh", "#!/bin/sh\necho hi\n");
  // This file has no extension, so only its first bytes can give it away. The literal is split
  // after \x7F because E is a hexadecimal digit and would be taken into the escape.
  write(scratch / "tool", std::string("\x7F" "ELF\x02\x01\x01", 7));
  write(scratch / "launcher.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n");
  for (const char* name : {"run.sh", "tool", "launcher.desktop"})
    EXPECT_TRUE(mayRunAsProgram(qtext((scratch / name).string()))) << name;
  for (const char* name : {"notes.md", "report.pdf", "picture.png", "table.csv"})
    EXPECT_FALSE(mayRunAsProgram(file(name))) << name;
}

// Opening with the desktop's program on a real archive: a private copy that lives as long as
// the window, a question before a program file, and the preview sheet's own folder removed
// when it closes.
class PreviewSheet : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the model goes before the preferences and before
  // the folder with the archive it has open. New members that use the model belong below it.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
  std::vector<AttachmentRow> attachments;
  std::vector<QUrl> opened;

  void SetUp() override {
    std::int64_t id = 0;
    {
      // The archive is built and closed in a block of its own, before the model opens the same
      // path.
      auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, true);
      const std::int64_t inbox = archivetest::makeFolder(*archive, "INBOX");
      // Makes one attachment with its headers, encoded in base64. The boundary m has to be the one
      // named in the message below.
      const auto part = [](const std::string& name, const std::string& type, const std::string& data) {
        return "--m\r\nContent-Type: " + type + "; name=\"" + name + "\"\r\nContent-Disposition: attachment; filename=\"" +
               name + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + strictbase64::encode(data) + "\r\n";
      };
      // Two attachments share a name and differ in content, which the tests use to see which one
      // is on show. The third is a shell script, for the question about program files.
      const Bytes raw = "From: a@example.org\r\nTo: b@example.org\r\nSubject: Files\r\nDate: 2 Apr 2023 10:00:00 +0000\r\n"
                        "Message-ID: <files@example.org>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: multipart/mixed; boundary=m\r\n\r\n--m\r\nContent-Type: text/plain\r\n\r\nSee.\r\n" +
                        part("minutes.txt", "text/plain", "first minutes") + part("minutes.txt", "text/plain", "second minutes") +
                        part("install.sh", "application/x-sh", "#!/bin/sh\necho hi\n") + "--m--\r\n";
      id = archive->ingest(archivetest::source(raw), inbox).id;
      // Read before the archive is closed. The rows are kept as values, so the tests can pass them
      // on without the catalog.
      attachments = archive->catalog().attachments(id);
      archive->close();
    }
    // The text part "See." is the body and does not count, so three remain.
    ASSERT_EQ(attachments.size(), 3u);
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    // Opening the archive starts further work in the model. It has to be finished before a test
    // begins, or it would mix with the effects the test looks at.
    testing::drain(*model);
    // The recorder refers to this fixture, which is why TearDown takes it out before the members
    // are destroyed.
    setDefaultApplicationOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override { setDefaultApplicationOpener({}); }
};

TEST_F(PreviewSheet, WalksTheAttachmentsAndRemovesItsFilesWhenClosed) {
  QWidget window;
  window.show();
  // The last argument is the place to start at, counted from 0, so the sheet opens on the second
  // of the three.
  showAttachmentPreview(&window, model->reading(), attachments, 1);
  auto* sheet = window.findChild<QDialog*>(QStringLiteral("AttachmentPreviewSheet"));
  ASSERT_TRUE(sheet);
  // First the model's work, which delivers the attachments, and then the work of the previews made
  // from them.
  testing::drain(*model);
  settle();
  auto* name = sheet->findChild<QLabel*>(QStringLiteral("attachmentName"));
  auto* position = sheet->findChild<QLabel*>(QStringLiteral("attachmentPosition"));
  EXPECT_EQ(name->text(), QStringLiteral("minutes.txt"));
  EXPECT_EQ(name->textFormat(), Qt::PlainText) << "the name is the message's";
  EXPECT_EQ(position->text(), QStringLiteral("2 of 3"));
  auto* preview = child<FilePreviewView>(*sheet, "FilePreviewView");
  ASSERT_TRUE(preview);
  QTRY_VERIFY(preview->kind().has_value());
  settle();
  auto* text = sheet->findChild<QPlainTextEdit*>(QStringLiteral("previewText"));
  ASSERT_TRUE(text);
  // The first two attachments have the same name, so only the text shows that the right one was
  // opened.
  EXPECT_EQ(text->toPlainText(), QStringLiteral("second minutes"));
  // Remembered now, because the view and its path are gone when the last check looks for the
  // folder.
  const QString folder = QFileInfo(preview->path()).absolutePath();
  EXPECT_TRUE(folder.contains(QStringLiteral("Vellumbox-Preview-")));
  EXPECT_EQ(modeOf(folder), 0700);

  sheet->findChild<QToolButton*>(QStringLiteral("previousAttachment"))->click();
  settle();
  EXPECT_EQ(position->text(), QStringLiteral("1 of 3"));
  // There is nothing before the first attachment, so the button must not offer to go there.
  EXPECT_FALSE(sheet->findChild<QToolButton*>(QStringLiteral("previousAttachment"))->isEnabled());
  // Looked up again and not taken from the earlier pointer, since moving to another attachment can
  // replace the view.
  ASSERT_TRUE(child<FilePreviewView>(*sheet, "FilePreviewView"));
  QTRY_VERIFY(child<FilePreviewView>(*sheet, "FilePreviewView")->kind().has_value());
  settle();
  EXPECT_EQ(sheet->findChild<QPlainTextEdit*>(QStringLiteral("previewText"))->toPlainText(),
            QStringLiteral("first minutes"));

  // The arrow keys move through the attachments, also from a focused button.
  sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->setFocus();
  QTest::keyClick(sheet, Qt::Key_Right);
  EXPECT_EQ(position->text(), QStringLiteral("2 of 3"));
  // From the second attachment the first press leads to the first one, and the next press finds
  // nothing before it and stays there, without wrapping round to the third.
  QTest::keyClick(sheet, Qt::Key_Left);
  QTest::keyClick(sheet, Qt::Key_Left);
  EXPECT_EQ(position->text(), QStringLiteral("1 of 3"));

  sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
  // The sheet is removed by a deferred deletion, so the check for it only makes sense after this
  // wait.
  settle();
  EXPECT_FALSE(window.findChild<QDialog*>(QStringLiteral("AttachmentPreviewSheet")));
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the preview's copies outlived the sheet";
}

TEST_F(PreviewSheet, SaysInOrangeHowManyAttachmentsCouldNotBeExtracted) {
  // A copy of a real row with another id and a hash that belongs to no stored content, so
  // everything about it is valid except that it cannot be read.
  AttachmentRow missing = attachments[0];
  missing.id += 100;
  missing.blobHash = std::string(64, 'f');  // no such blob: reading it fails
  QWidget window;
  window.show();
  showAttachmentPreview(&window, model->reading(), {attachments[0], missing}, 0);
  auto* sheet = window.findChild<QDialog*>(QStringLiteral("AttachmentPreviewSheet"));
  ASSERT_TRUE(sheet);
  // The notice depends on the outcome of reading both attachments, so that has to be finished
  // first.
  testing::drain(*model);
  settle();
  auto* notice = sheet->findChild<QLabel*>(QStringLiteral("skippedNotice"));
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), QStringLiteral("\u2022 1 could not be extracted"));
  // The colour is read through the label's own foreground role, the one it is really painted with,
  // and not through a fixed role that might not be used.
  EXPECT_EQ(notice->palette().color(notice->foregroundRole()), statuscolour::orange)
      << "the notice is drawn in the caption grey";
  // Closed while the window still exists, so the sheet's files are removed in the normal way
  // before the test ends.
  sheet->reject();
  settle();
}

TEST_F(PreviewSheet, OpenedCopiesArePrivateAndProgramFilesAskFirst) {
  // Outlives the window in the block below, so that the folder can be checked after the window is
  // gone.
  QString folder;
  {
    QWidget window;
    window.show();
    openWithDefaultApplication(&window, model->reading(), attachments[0]);
    testing::drain(*model);
    ASSERT_EQ(opened.size(), 1u);
    const QString copy = opened[0].toLocalFile();
    EXPECT_EQ(readAll(copy), "first minutes");
    EXPECT_EQ(modeOf(copy), 0600);
    folder = QFileInfo(copy).absolutePath();
    EXPECT_EQ(modeOf(folder), 0700);

    // The same name as before from another row: the copy gets a number, so the first file, which a
    // program may still have open, is not overwritten.
    openWithDefaultApplication(&window, model->reading(), attachments[1]);
    testing::drain(*model);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(QFileInfo(opened[1].toLocalFile()).fileName(), QStringLiteral("minutes 2.txt"));

    openWithDefaultApplication(&window, model->reading(), attachments[2]);
    testing::drain(*model);
    // The question is found as a child of the window, and the test goes on while it is open, so it
    // does not block its caller.
    auto* question = window.findChild<QMessageBox*>(QStringLiteral("programFileQuestion"));
    ASSERT_TRUE(question);
    EXPECT_EQ(opened.size(), 2u) << "a program file is not opened before the user agrees";
    // Refusing must leave the count at 2. The wait afterwards gives a wrongly queued opening the
    // chance to show itself.
    question->button(QMessageBox::Cancel)->click();
    settle();
    EXPECT_EQ(opened.size(), 2u);
  }
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the copies outlived their window";
}

// An opened copy is the erased message's plaintext: it goes with the erasure, while the
// window stays open. One opened from the preview sheet is the window's too: it outlives the
// sheet, since the program may read it late, and goes with the erasure as well.
TEST_F(PreviewSheet, OpenedCopiesOutliveTheirSheetAndGoWhenTheirMessageIsErased) {
  QWidget window;
  window.show();
  openWithDefaultApplication(&window, model->reading(), attachments[0]);
  testing::drain(*model);
  ASSERT_EQ(opened.size(), 1u);
  const QString copy = opened[0].toLocalFile();
  // Checked before the erasure, as otherwise its later absence would prove nothing.
  ASSERT_TRUE(QFileInfo::exists(copy));

  showAttachmentPreview(&window, model->reading(), attachments, 1);
  auto* sheet = window.findChild<QDialog*>(QStringLiteral("AttachmentPreviewSheet"));
  ASSERT_TRUE(sheet);
  testing::drain(*model);
  settle();
  sheet->findChild<QPushButton*>(QStringLiteral("openAttachment"))->click();
  // The copy is made after the click, so the test waits for the opener to be called before it
  // reads the second address.
  QTRY_COMPARE(opened.size(), 2u);
  const QString fromSheet = opened[1].toLocalFile();
  sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
  settle();
  EXPECT_EQ(readAll(fromSheet), "second minutes") << "the copy went with the sheet";
  // Both copies lie in one folder, so the one from the sheet was not put among the sheet's own
  // files, which are removed with it.
  EXPECT_EQ(QFileInfo(fromSheet).absolutePath(), QFileInfo(copy).absolutePath());

  // The erasure works on the selected message, so the one that owns the attachments has to be
  // selected and loaded first.
  model->setSelectedMessageIDs({attachments[0].messageID});
  testing::drain(*model);
  // Without this check a refused erasure would look like copies that were wrongly left behind.
  ASSERT_TRUE(model->reading().shownMessageErasable());
  model->reading().eraseSelectedMessage(QStringLiteral("Request"), QStringLiteral("Bob"));
  testing::drain(*model);
  // The removal follows the erasure with some delay, so the first copy is waited for. The second
  // is then expected to be gone already.
  QTRY_VERIFY(!QFileInfo::exists(copy));
  EXPECT_FALSE(QFileInfo::exists(fromSheet));
}

}  // namespace
}  // namespace vb
