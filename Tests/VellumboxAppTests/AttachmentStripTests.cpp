// The reading pane's attachment strip and the attachment information panel on a real
// archive: tiles in their order, preview and open handed to their entry points, saving and
// dragging out as real files, the facts of decoded copies, and the panel's tabs, digests and
// other carriers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>
#include <sys/stat.h>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/FileIO.h"
#include "Foundation/StrictBase64.h"
#include "MailFormatsTests/TnefWriter.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/FileFacts.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"
#include "VellumboxApp/Views/Reading/AttachmentInspector.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb {
namespace {

using archivetest::createArchive;
using archivetest::makeFolder;
using archivetest::source;

// Our views carry no meta-object of their own: they are found by object name.
template <class View>
View* child(QObject* parent, const char* name) {
  // The search by name yields a plain QWidget, and the cast then checks its C++ class. A missing
  // name and a widget of another class both give null, so callers assert the result before they
  // use it.
  return dynamic_cast<View*>(parent->findChild<QWidget*>(QLatin1String(name)));
}

// Breaks base64 into lines of at most 76 characters, the limit MIME sets for encoded lines. 100
// characters become one line of 76 and one of 24, and the last line gets its CRLF too, so whatever
// is appended next starts at the beginning of a line.
std::string wrapped(const std::string& base64) {
  std::string out;
  for (std::size_t at = 0; at < base64.size(); at += 76) out += base64.substr(at, 76) + "\r\n";
  return out;
}

// Builds one body part for a multipart message whose boundary is "b"; the messages below must
// declare that same boundary. Each line in headers has to end in CRLF already, because the
// transfer encoding header is appended straight after it.
std::string part(const std::string& headers, const Bytes& content) {
  return "--b\r\n" + headers + "Content-Transfer-Encoding: base64\r\n\r\n" + wrapped(strictbase64::encode(content));
}

// A JPEG from a camera, with its place and maker, written by exiftool.
Bytes cameraPhoto(const std::filesystem::path& folder) {
  // The size is part of the expectations: the information panel is later checked for a width of 40
  // and for "40 × 30 px".
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(200, 120, 40));
  const QString file = qtext((folder / "photo.jpg").string());
  EXPECT_TRUE(picture.save(file, "JPG"));
  QProcess tool;
  // The arguments go to the tool as a list, so no shell quoting applies to the path. With
  // -overwrite_original the tags are written into the same file and no backup copy stays beside
  // it.
  tool.start(QStringLiteral("exiftool"),
             {QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Fujifilm"), QStringLiteral("-Model=X100V"),
              QStringLiteral("-GPSLatitude=47.3769"), QStringLiteral("-GPSLatitudeRef=N"),
              QStringLiteral("-GPSLongitude=8.5417"), QStringLiteral("-GPSLongitudeRef=E"), file});
  // Waits up to two minutes. The result is also false when the program could not be started, so
  // the tests built on this photo need exiftool on the machine.
  EXPECT_TRUE(tool.waitForFinished(120000));
  // The bytes are read back from disk because the tags exist only in the file, not in the QImage.
  return fileio::readFile(folder / "photo.jpg");
}

// A message with four attachments in a fixed order: photo, notes, a part without a name, and an
// inline picture. Tests address them by index 0 to 3, so a new part belongs at the end. Two
// messages built with the same photo differ only in their subject, which lets the panel find one
// attachment in both.
Bytes mixedMessage(const std::string& subject, const Bytes& photo) {
  return "From: \"Ann Archer\" <ann@example.org>\r\nTo: bob@example.org\r\nSubject: " + subject +
         "\r\nDate: 2 Apr 2023 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
         "--b\r\nContent-Type: text/plain\r\n\r\nSee attached.\r\n" +
         part("Content-Type: image/jpeg; name=\"photo.jpg\"\r\nContent-Disposition: attachment; filename=\"photo.jpg\"\r\n",
              photo) +
         part("Content-Type: text/plain; name=\"notes.txt\"\r\nContent-Disposition: attachment; filename=\"notes.txt\"\r\n",
              "one\r\ntwo\r\nthree") +
         part("Content-Type: application/octet-stream\r\nContent-Disposition: attachment\r\n", "no name here") +
         part("Content-Type: image/png\r\nContent-ID: <logo@x>\r\nContent-Disposition: inline\r\n", "\x89PNG\r\n\x1a\nxx") +
         "--b--\r\n";
}

// A winmail.dat with two files of the same name, and one ordinary attachment.
Bytes tnefMessage() {
  // Both files inside the container share a title but differ in content, so any mix-up between
  // them shows in the bytes.
  testing::TnefWriter writer;
  writer.message(testing::TnefWriter::attBody, "Text inside winmail");
  // The length 11 takes in the terminating zero after the ten characters of "report.txt", since
  // TNEF stores its strings with that zero.
  writer.beginAttachment()
      .attachment(testing::TnefWriter::attAttachTitle, Bytes("report.txt", 11))
      .attachment(testing::TnefWriter::attAttachData, "first report");
  writer.beginAttachment()
      .attachment(testing::TnefWriter::attAttachTitle, Bytes("report.txt", 11))
      .attachment(testing::TnefWriter::attAttachData, "second report");
  // The strip shows four tiles for this message: the two unpacked reports, then winmail.dat itself
  // and sums.csv.
  return "From: carol@example.org\r\nSubject: Outlook\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nBody\r\n" +
         part("Content-Type: application/ms-tnef\r\nContent-Disposition: attachment; filename=\"winmail.dat\"\r\n",
              writer.bytes()) +
         part("Content-Type: text/csv\r\nContent-Disposition: attachment; filename=\"sums.csv\"\r\n", "a,b\n1,2\n") +
         "--b--\r\n";
}

// Gives each test a fresh archive of four messages, opened through a real AppModel and shown in a
// MessageDetailView inside a visible window. A test selects a message with show(), then works on
// the tiles of the strip. Tiles have to be fetched again after each selection, because the views
// replace their parts.
class AttachmentStripTest : public ::testing::Test {
 protected:
  archivetest::ScratchFolder scratch;
  testing::ScratchFolder files{"attachment-files"};
  // Declared before the model, which is constructed with it, so that it is destroyed after the
  // model.
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<QWidget> window;
  // Points into the window's widget tree and is not owned here; it must not be used once the
  // window has been reset.
  AttachmentStrip* strip = nullptr;
  // Archive ids of the four messages. The messages mixed and again carry the same attachments,
  // outlook holds the winmail.dat, and plain has no attachment.
  std::int64_t mixed = 0, again = 0, outlook = 0, plain = 0;
  Bytes photo;

  // Lets the model's pending work finish first, since its results can make views drop widgets, and
  // then carries out those deletions. Qt holds deferred deletions back until an event loop gets to
  // them, so without the second step a lookup by name could still find a widget that has been
  // replaced.
  void drain() {
    testing::drain(*model);
    // Views replace their parts with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void SetUp() override {
    // The photo has to exist before the messages are built, as two of them embed its bytes.
    photo = cameraPhoto(files.path());
    {
      // The archive is filled directly, without the model, and closed at the end of this block,
      // before the model opens the same path.
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
      const std::int64_t inbox = makeFolder(*archive, "INBOX");
      mixed = archive->ingest(source(mixedMessage("Holiday", photo)), inbox).id;
      again = archive->ingest(source(mixedMessage("Holiday again", photo)), inbox).id;
      outlook = archive->ingest(source(tnefMessage()), inbox).id;
      plain = archive->ingest(source(archivetest::plainMessage("Plain words")), inbox).id;
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    // Opening is waited for here, so the check below sees the final outcome rather than an opening
    // still under way.
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    window = std::make_unique<QWidget>();
    window->resize(900, 700);
    // The window is the pane's parent and deletes it, so resetting the window takes down the whole
    // view tree, the strip included.
    auto* pane = new MessageDetailView(messageActions(*model), window.get());
    pane->resize(900, 700);
    window->show();
    drain();
    strip = child<AttachmentStrip>(window.get(), "attachmentStrip");
    ASSERT_TRUE(strip);
  }

  // The window goes first because its views work with the model. The drain afterwards needs the
  // model alive, which it is until the fixture itself is destroyed. Resetting a window that a test
  // has already reset does nothing.
  void TearDown() override {
    window.reset();
    drain();
  }

  // Selects one message and waits until its detail is loaded. The returned shared pointer keeps
  // that detail alive even when the selection moves on, so a test can go on comparing against it.
  std::shared_ptr<const MessageDetail> show(std::int64_t id) {
    model->setSelectedMessageIDs({id});
    drain();
    EXPECT_TRUE(model->reading().detail() && model->reading().detail()->row.id == id);
    return model->reading().detail();
  }

  static QString tileName(AttachmentTile* tile) { return tile->findChild<QLabel*>(QStringLiteral("name"))->text(); }

  // The file a drag of the tile carries.
  static QString dragged(AttachmentTile* tile) {
    // The caller owns the mime data that the tile hands out. No data at all, or anything other
    // than exactly one URL, gives an empty string, which tests can check in one step.
    std::unique_ptr<QMimeData> data(tile->dragData());
    if (!data || data->urls().size() != 1) return {};
    return data->urls().front().toLocalFile();
  }

  static Bytes contents(const QString& path) { return fileio::readFile(std::filesystem::path(utf8(path))); }
};

TEST_F(AttachmentStripTest, TilesShowUnpackedFilesFirstThenEveryAttachment) {
  std::shared_ptr<const MessageDetail> detail = show(mixed);
  ASSERT_EQ(detail->attachments.size(), 4u);
  std::vector<AttachmentTile*> tiles = strip->tiles();
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_TRUE(strip->isVisible());
  // The inline picture gets a tile like any other; a part without a name shows its section.
  std::vector<QString> names;
  for (AttachmentTile* tile : tiles) names.push_back(tileName(tile));
  // A name from a message is never read as markup.
  for (AttachmentTile* tile : tiles)
    EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("name"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(names[0], QStringLiteral("photo.jpg"));
  EXPECT_EQ(names[1], QStringLiteral("notes.txt"));
  // The nameless part is compared with the model's display name first; the next check fixes the
  // shape of that name, "part-" in front and ".bin" behind.
  EXPECT_EQ(names[2], qtext(detail->attachments[2].displayName()));
  EXPECT_TRUE(names[2].startsWith(QStringLiteral("part-")) && names[2].endsWith(QStringLiteral(".bin")));
  EXPECT_EQ(tiles[0]->findChild<QLabel*>(QStringLiteral("size"))->text(),
            qtext(FormatterCache::shared().bytes(detail->attachments[0].sizeDecoded)));

  show(outlook);
  tiles = strip->tiles();
  ASSERT_EQ(tiles.size(), 4u);
  // The two unpacked files come before the container they were found in, so indexes 0 and 1 are
  // the reports although the message itself lists winmail.dat first.
  for (int at : {0, 1}) EXPECT_EQ(tileName(tiles[static_cast<std::size_t>(at)]), QStringLiteral("report.txt"));
  EXPECT_EQ(tileName(tiles[2]), QStringLiteral("winmail.dat"));
  EXPECT_EQ(tileName(tiles[3]), QStringLiteral("sums.csv"));
  // An unpacked file's tooltip names its container, which tells it apart from an ordinary
  // attachment.
  EXPECT_TRUE(tiles[0]->toolTip().contains(QStringLiteral("winmail.dat")));

  // A message without attachments must also clear the tiles of the message shown before it, and
  // hide the strip.
  show(plain);
  EXPECT_TRUE(strip->tiles().empty());
  EXPECT_FALSE(strip->isVisible());
}

TEST_F(AttachmentStripTest, PreviewAndOpenGoToTheirEntryPointsWithTheChosenAttachment) {
  std::shared_ptr<const MessageDetail> detail = show(mixed);
  // Records each preview request as the list handed over and the index to start with, so that both
  // can be compared after the calls.
  std::vector<std::pair<std::vector<AttachmentRow>, std::size_t>> previews;
  std::vector<AttachmentRow> opened;
  // The callbacks write into local vectors by reference, so they are valid only while this test
  // runs.
  strip->previewAttachments = [&](std::vector<AttachmentRow> rows, std::size_t first) { previews.emplace_back(rows, first); };
  strip->openAttachment = [&](const AttachmentRow& row) { opened.push_back(row); };
  AttachmentTile* third = strip->tiles()[2];

  // Preview is asked for in three ways: a click, the menu action and the Space key. The key goes
  // to the tile with the focus, hence setFocus before it.
  QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(third->width() / 2, 10));
  third->action("preview")->trigger();
  third->setFocus();
  QTest::keyClick(third, Qt::Key_Space);
  ASSERT_EQ(previews.size(), 3u);
  for (const auto& [rows, first] : previews) {
    // The whole list is handed over, not just the chosen row, so that a preview can move on to the
    // neighbours; the index 2 marks the third tile.
    EXPECT_EQ(rows, detail->attachments);
    EXPECT_EQ(first, 2u);
  }
  third->action("open")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), detail->attachments[2]);

  // Without an archive there is nothing to preview or drop.
  model->close();
  drain();
  previews.clear();
  // The tiles outlive the closing of the archive, so their actions can still be triggered and have
  // to do nothing.
  ASSERT_FALSE(strip->tiles().empty());
  strip->tiles()[0]->action("preview")->trigger();
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(strip->tiles()[0]->dragData(), nullptr);
}

TEST_F(AttachmentStripTest, SaveWritesTheDecodedBytesWhereTheUserChose) {
  show(mixed);
  strip->tiles()[0]->action("save")->trigger();
  // Triggering the action returns while the dialog is still open, so the test can find it under
  // the window and operate it.
  auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("saveAttachment"));
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->windowModality() == Qt::WindowModal);
  const QString target = qtext((files.path() / "saved.jpg").string());
  dialog->selectFile(target);
  // accept() is protected in QFileDialog, so it is called by name through the meta-object.
  QMetaObject::invokeMethod(dialog, "accept");
  drain();
  EXPECT_EQ(contents(target), photo);

  // A name longer than a file name may be is proposed cut so that it can be written, and it is.
  AttachmentRow longName = model->reading().detail()->attachments[1];
  longName.filename = std::string(320, 'n') + ".txt";
  saveAttachmentAs(strip, model->reading(), longName);
  // The lookup uses the same object name as before, so the earlier dialog must have been deleted
  // by the drain for this one to be found.
  dialog = window->findChild<QFileDialog*>(QStringLiteral("saveAttachment"));
  ASSERT_TRUE(dialog);
  const QStringList proposed = dialog->selectedFiles();
  ASSERT_EQ(proposed.size(), 1);
  const QString name = QFileInfo(proposed.front()).fileName();
  // Counted in UTF-8 bytes, because file systems commonly limit a name to 255 bytes, not
  // characters. The cut has to fall before the extension, which the next check looks for.
  EXPECT_LE(name.toUtf8().size(), 255);
  EXPECT_TRUE(name.endsWith(QStringLiteral(".txt")));
  dialog->selectFile(qtext((files.path() / utf8(name)).string()));
  QMetaObject::invokeMethod(dialog, "accept");
  drain();
  EXPECT_EQ(contents(qtext((files.path() / utf8(name)).string())), "one\r\ntwo\r\nthree");
  EXPECT_FALSE(model->errorMessage());
}

TEST_F(AttachmentStripTest, DraggingWritesRealFilesIntoThePrivateFolderOnce) {
  show(mixed);
  const QString photoFile = dragged(strip->tiles()[0]);
  ASSERT_FALSE(photoFile.isEmpty());
  EXPECT_EQ(QFileInfo(photoFile).fileName(), QStringLiteral("photo.jpg"));
  EXPECT_EQ(contents(photoFile), photo);
  struct stat folder {}, file {};
  ASSERT_EQ(::stat(QFileInfo(photoFile).absolutePath().toLocal8Bit().constData(), &folder), 0);
  ASSERT_EQ(::stat(photoFile.toLocal8Bit().constData(), &file), 0);
  // Only the owner may enter the folder, and the file in it carries no execute bit for anyone.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0111, 0u);
  // Dragged again: the same file, not a second one.
  EXPECT_EQ(dragged(strip->tiles()[0]), photoFile);
  // A part without a name and a binary type keeps its display name.
  EXPECT_EQ(QFileInfo(dragged(strip->tiles()[2])).fileName(), qtext(model->reading().detail()->attachments[2].displayName()));

  // Two unpacked files of the same name become two files with their own bytes.
  show(outlook);
  const QString first = dragged(strip->tiles()[0]);
  const QString second = dragged(strip->tiles()[1]);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(first, second);
  EXPECT_EQ(contents(first), "first report");
  EXPECT_EQ(contents(second), "second report");
  // Dragging the second report must not have taken over the first one's file, although both have
  // the same name.
  EXPECT_EQ(dragged(strip->tiles()[0]), first);

  // The drag folder goes with the window.
  const QString folderPath = QFileInfo(first).absolutePath();
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(folderPath));
}

TEST_F(AttachmentStripTest, EmbeddedFilePreviewShowsWhereItCameFrom) {
  show(outlook);
  // Index 1 is the second report, so the text checked below also proves that the right one of two
  // equal names was previewed.
  strip->tiles()[1]->action("preview")->trigger();
  auto* sheet = window->findChild<QDialog*>(QStringLiteral("EmbeddedFileSheet"));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->windowModality() == Qt::WindowModal);
  bool origin = false;
  for (QLabel* label : sheet->findChildren<QLabel*>())
    if (label->text().startsWith(QStringLiteral("Unpacked from winmail.dat"))) {
      origin = true;
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  EXPECT_TRUE(origin);
  // The file itself is shown in the sheet, by the preview that suits it.
  auto* preview = dynamic_cast<FilePreviewView*>(sheet->findChild<QWidget*>(QStringLiteral("FilePreviewView")));
  ASSERT_TRUE(preview);
  // The preview settles on its kind some time after the sheet opens, so this keeps processing
  // events until the kind is known or the wait times out.
  QTRY_VERIFY(preview->kind().has_value());
  auto* text = sheet->findChild<QPlainTextEdit*>(QStringLiteral("previewText"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("second report"));
  sheet->reject();
}

// Kinds that icon themes seldom draw still get a picture of their own, not the generic
// file's, and no two of them the same one (here no theme is installed at all).
TEST(AttachmentFileSymbols, KindsWithoutThemePicturesAreDrawnEachTheirOwn) {
  QWidget host;
  // Renders every icon at one size and in one pixel format, so that two images differ only if
  // their drawings do.
  const auto image = [&](const QIcon& icon) { return icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32); };
  const QImage generic = image(host.style()->standardIcon(QStyle::SP_FileIcon));
  std::vector<QImage> seen;
  for (const char* symbol : {"paintpalette", "ruler", "cube", "arrow.down.circle", "map", "point.3.connected.trianglepath.dotted"}) {
    const QImage drawn = image(fileSymbolIcon(symbol, host.style()));
    EXPECT_FALSE(drawn.isNull()) << symbol;
    EXPECT_NE(drawn, generic) << symbol;
    // Each new picture is compared with all those before it, so every pair is covered once.
    for (const QImage& other : seen) EXPECT_NE(drawn, other) << symbol;
    seen.push_back(drawn);
  }
}

// ---- File facts

TEST(FileFactsRead, TypeAndOneMeasurementPerKindOfFile) {
  testing::ScratchFolder folder("file-facts");
  // Writes the bytes under the given name and returns the full path, so a case can vary the
  // extension and the MIME type independently of the content.
  auto write = [&](const char* name, const Bytes& bytes) {
    fileio::writeFileAtomically(folder.path() / name, bytes);
    return qtext((folder.path() / name).string());
  };
  {
    // The block ends the painter and then the writer, which completes the PDF on disk. Reading the
    // file before that would give an unfinished document.
    QPdfWriter pdf(qtext((folder.path() / "two.pdf").string()));
    QPainter painter(&pdf);
    painter.drawText(100, 100, QStringLiteral("one"));
    pdf.newPage();
    painter.drawText(100, 100, QStringLiteral("two"));
  }
  const QString pdf = qtext((folder.path() / "two.pdf").string());
  const Bytes pdfBytes = fileio::readFile(folder.path() / "two.pdf");
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::white);
  const QString png = qtext((folder.path() / "dot.png").string());
  picture.save(png, "PNG");

  const FileFacts byType = FileFacts::read(pdf, "application/pdf");
  EXPECT_EQ(byType.pageCount, 2);
  EXPECT_EQ(byType.uniformType, std::optional<std::string>("application/pdf"));
  EXPECT_TRUE(byType.typeDescription);
  // A generic MIME type: the extension makes it a PDF, in any case of letters.
  EXPECT_EQ(FileFacts::read(write("scan.PDF", pdfBytes), "application/octet-stream").pageCount, 2);
  // A damaged cross-reference table is rebuilt, as the preview and other readers do.
  const std::size_t table = pdfBytes.rfind("startxref");
  EXPECT_EQ(FileFacts::read(write("damaged.pdf", pdfBytes.substr(0, table) + "startxref\n999999\n%%EOF\n"),
                            "application/pdf")
                .pageCount,
            2);
  // The MIME test is exact; a .txt name does not make a PDF either.
  const FileFacts capitals = FileFacts::read(write("scan.txt", pdfBytes), "APPLICATION/PDF");
  EXPECT_FALSE(capitals.pageCount);
  // A file that passes the PDF test but is none gets no other measurement.
  const FileFacts fake = FileFacts::read(write("fake.pdf", "line\nline\n"), "application/pdf");
  // Compares the whole struct, so no measurement may slip in. Read as text, the content would have
  // given a line count of 3.
  EXPECT_EQ(fake, (FileFacts{{}, {}, {}, false, byType.uniformType, byType.typeDescription, false}));

  const FileFacts image = FileFacts::read(png, "image/png");
  ASSERT_TRUE(image.pixelSize);
  EXPECT_EQ(image.pixelSize->width, 7);
  EXPECT_EQ(image.pixelSize->height, 5);
  EXPECT_TRUE(image.isImage);
  // A missing picture keeps the type from its MIME type, and nothing else.
  const FileFacts missing = FileFacts::read(qtext((folder.path() / "gone.png").string()), "image/png");
  EXPECT_EQ(missing.uniformType, std::optional<std::string>("image/png"));
  EXPECT_EQ(missing.typeDescription, image.typeDescription);
  EXPECT_FALSE(missing.pixelSize);
  // The MIME type's registered type wins over the extension.
  EXPECT_EQ(FileFacts::read(write("photo.jpg", "x"), "text/plain").uniformType, std::optional<std::string>("text/plain"));

  // The count is the number of line breaks plus one: "a\nb\n" has two breaks and gives 3, and an
  // empty text gives 1. A CRLF is one break. Bytes that are not valid UTF-8, as in the last case,
  // give no count.
  const std::pair<Bytes, std::optional<std::int64_t>> texts[] = {
      {"a", 1}, {"a\nb", 2}, {"a\nb\n", 3}, {"", 1}, {"a\r\nb\r\n", 3}, {"caf\xC3", std::nullopt}};
  for (const auto& [text, lines] : texts)
    EXPECT_EQ(FileFacts::read(write("notes.txt", text), "text/plain").textLineCount, lines) << text;
  // Only the first 2 MiB count; a cut inside a character gives no count.
  Bytes longText(FileFacts::textCountLimit - 1, 'a');
  longText += "\xC3\xA9\n\n\n";
  EXPECT_FALSE(FileFacts::read(write("long.txt", longText), "text/plain").textLineCount);
  EXPECT_FALSE(FileFacts::read(qtext((folder.path() / "gone.txt").string()), "text/plain").textLineCount);
  // A longer text counts its first part and says so; one of exactly the limit is counted whole.
  const FileFacts counted = FileFacts::read(write("longer.txt", Bytes(FileFacts::textCountLimit, '\n') + "more"), "text/plain");
  // The limit is filled with line breaks alone, so the count is the limit plus one. The word
  // "more" lies beyond it and affects only the flag.
  EXPECT_EQ(counted.textLineCount, FileFacts::textCountLimit + 1);
  EXPECT_TRUE(counted.textLineCountIsOfTheStart);
  EXPECT_FALSE(FileFacts::read(write("exact.txt", Bytes(FileFacts::textCountLimit, 'a')), "text/plain").textLineCountIsOfTheStart);
}

// ---- The information panel

TEST_F(AttachmentStripTest, InformationPanelShowsFactsDigestsPictureAndOtherCarriers) {
  std::shared_ptr<const MessageDetail> detail = show(mixed);
  strip->tiles()[0]->setFocus();
  QTest::keyClick(strip->tiles()[0], Qt::Key_I, Qt::ControlModifier);
  drain();
  auto* sheet = window->findChild<QDialog*>(QStringLiteral("AttachmentInspector"));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->windowModality() == Qt::WindowModal);
  auto* panel = child<AttachmentInfoPanel>(sheet, "AttachmentInfoPanel");
  ASSERT_TRUE(panel);

  using Tab = AttachmentInfoPanel::Tab;
  EXPECT_EQ(panel->tabs(), (std::vector<Tab>{Tab::file, Tab::image, Tab::message}));
  ASSERT_TRUE(panel->facts().pixelSize);
  EXPECT_EQ(panel->facts().pixelSize->width, 40);
  EXPECT_EQ(panel->image().locationText, std::optional<std::string>("47.37690, 8.54170"));

  // Finds a row by its label property and reads its value, which is held either in a label or in a
  // text field. A missing row gives a text of its own, so it can't be mistaken for an empty value.
  auto value = [&](const QString& label) -> QString {
    for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("infoRow")))
      if (row->property("label").toString() == label) {
        if (auto* text = row->findChild<QLabel*>(QStringLiteral("value"))) return text->text();
        if (auto* text = row->findChild<QTextEdit*>(QStringLiteral("value"))) return text->toPlainText();
      }
    return QStringLiteral("(no row)");
  };
  const AttachmentRow& row = detail->attachments[0];
  ASSERT_TRUE(row.contentHash);
  EXPECT_EQ(value(QStringLiteral("SHA-256 (content)")), qtext(*row.contentHash));
  EXPECT_EQ(value(QStringLiteral("Name")), QStringLiteral("photo.jpg"));
  EXPECT_EQ(value(QStringLiteral("Dimensions")), QStringLiteral("40 \u00D7 30 px"));
  EXPECT_EQ(value(QStringLiteral("Placement")), QStringLiteral("Attachment"));
  // The row must be there exactly when the encoded and decoded sizes differ; the comparison fails
  // both for a missing row and for a needless one.
  EXPECT_EQ(value(QStringLiteral("Encoded in message")) == QStringLiteral("(no row)"), row.sizeEncoded == row.sizeDecoded);

  panel->setTab(Tab::image);
  EXPECT_EQ(value(QStringLiteral("Camera")), QStringLiteral("Fujifilm X100V"));
  EXPECT_EQ(value(QStringLiteral("Coordinates")), QStringLiteral("47.37690, 8.54170"));

  panel->setTab(Tab::message);
  EXPECT_EQ(value(QStringLiteral("From")), QStringLiteral("Ann Archer <ann@example.org>"));
  EXPECT_EQ(value(QStringLiteral("MIME section")), qtext(row.section));
  // The message being shown is left out of its own list of carriers, so only the second message
  // with the same photo remains.
  ASSERT_EQ(panel->alsoIn().size(), 1u);
  EXPECT_EQ(panel->alsoIn().front().message.id, again);
  auto* other = panel->findChild<QPushButton*>(QStringLiteral("otherCarrier"));
  ASSERT_TRUE(other);
  // Clicking the other carrier selects that message in the main window's model.
  other->click();
  drain();
  EXPECT_EQ(model->selectedMessageID(), again);

  // The copy lives as long as the sheet.
  sheet->reject();
  drain();
}

TEST_F(AttachmentStripTest, InformationPanelOfATextHasNoImageTabAndFallsBackToFile) {
  std::shared_ptr<const MessageDetail> detail = show(mixed);
  // The panel is used here on its own, without the sheet around it, and is handed file copies
  // directly. The photo copy is the one SetUp left in the files folder.
  AttachmentInfoPanel panel(model->reading(), nullptr);
  const QString notes = qtext((files.path() / "notes.txt").string());
  fileio::writeFileAtomically(files.path() / "notes.txt", "one\r\ntwo\r\nthree");
  const QString photoFile = qtext((files.path() / "photo.jpg").string());
  panel.showAttachment(detail->attachments[0], photoFile, detail->row, QStringLiteral("Holiday"), QStringLiteral("Ann"));
  drain();
  panel.setTab(AttachmentInfoPanel::Tab::image);
  // Moving to a file whose metadata is empty leaves the image tab for the file tab.
  panel.showAttachment(detail->attachments[1], notes, detail->row, QStringLiteral("Holiday"), QStringLiteral("Ann"));
  drain();
  EXPECT_EQ(panel.tabs(), (std::vector<AttachmentInfoPanel::Tab>{AttachmentInfoPanel::Tab::file, AttachmentInfoPanel::Tab::message}));
  EXPECT_EQ(panel.tab(), AttachmentInfoPanel::Tab::file);
  // Two CRLF breaks in the notes make three lines. The missing pixel size shows that nothing of
  // the photo's facts was carried over.
  EXPECT_EQ(panel.facts().textLineCount, 3);
  EXPECT_FALSE(panel.facts().pixelSize);
}

TEST(AttachmentInfoPanelMap, AddressKeepsSignsAndRefusesWhatIsNoPosition) {
  const QUrl south = AttachmentInfoPanel::mapAddress(QStringLiteral("-33.86880, -70.64830"));
  ASSERT_TRUE(south.isValid());
  EXPECT_EQ(south.scheme(), QStringLiteral("https"));
  const QUrlQuery query(south);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("mlat")), QStringLiteral("-33.86880"));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("mlon")), QStringLiteral("-70.64830"));
  // Refused in turn: an empty text, a single number, words, a latitude above 90 degrees, and three
  // numbers instead of two.
  for (const char* bad : {"", "12.3", "north, east", "95.0, 10.0", "1, 2, 3"})
    EXPECT_FALSE(AttachmentInfoPanel::mapAddress(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(AttachmentDragCard, SymbolByCaseSensitiveTestsInOrder) {
  // The order matters where types overlap: the spreadsheet and presentation types share a long
  // prefix, yet the first must come out as a table and the second as a document. Likewise text/csv
  // is a table while text/plain gets the paperclip, and capitals in "IMAGE/PNG" match no picture
  // test.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"application/pdf", "doc.richtext"},
      {"image/svg+xml", "photo"},
      {"audio/mpeg", "waveform"},
      {"video/mp4", "film"},
      {"application/x-zip-compressed", "doc.zipper"},
      {"text/csv", "tablecells"},
      {"application/vnd.ms-excel", "tablecells"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "tablecells"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "doc.text"},
      {"application/msword", "doc.text"},
      {"IMAGE/PNG", "paperclip"},
      {"text/plain", "paperclip"},
      {"message/rfc822", "paperclip"},
  };
  for (const auto& [mimeType, symbol] : cases) EXPECT_EQ(attachmentDragSymbol(mimeType), symbol) << mimeType;
}

TEST(AttachmentDragCard, ALongNameKeepsTheCardItsWidth) {
  QWidget source;
  const QPixmap shortName = attachmentDragPicture("application/pdf", QStringLiteral("a.pdf"), 10, &source, 1);
  const QPixmap longName = attachmentDragPicture("application/pdf", QString(300, u'x'), 10, &source, 1);
  // A name of 300 letters must be shortened inside the card, since neither width nor height may
  // change with it. The bounds below keep the width from 220 to 239 pixels.
  EXPECT_EQ(shortName.size(), longName.size());
  EXPECT_GE(shortName.width(), 220);
  EXPECT_LT(shortName.width(), 240);
}

}  // namespace
}  // namespace vb
