// The file previews, one picture each — PDF, picture, text, Markdown, table, calendar,
// archive listing with a member shown, attached message, file facts — drawn from files made
// here, and the attachment preview sheet over a sample message with attachments.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTime>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Previews/AttachmentPreview.h"
#include "VellumboxApp/Views/Previews/PreviewContainer.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"

namespace {

// An existing file of that name is overwritten. The bytes are flushed when `file` goes out of
// scope, so the file is complete on return.
void writeFile(const QDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// A ustar archive of the given members (name, contents).
QByteArray tarArchive(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
  QByteArray archive;
  for (const auto& [name, data] : members) {
    // Each member begins with a 512-byte header filled with zero bytes, so fields not set below
    // stay empty. The name field holds 100 bytes; a longer name would run into the fields after
    // it.
    QByteArray header(512, '\0');
    header.replace(0, name.size(), name);
    // Numbers are stored as octal text, padded with zeros to one less than the field's width, so
    // the last byte stays zero as terminator. A size of 8 in the 12-byte field becomes
    // 00000000010.
    const auto field = [&](int at, int width, qint64 value) {
      const QByteArray octal = QByteArray::number(value, 8).rightJustified(width - 1, '0');
      header.replace(at, octal.size(), octal);
    };
    field(100, 8, 0644);
    field(108, 8, 0);
    field(116, 8, 0);
    field(124, 12, data.size());
    field(136, 12, 1700000000);
    // Every member is marked as a regular file, "reports/" too; only its trailing slash tells that
    // it is a folder.
    header[156] = '0';
    // The explicit length keeps the zero byte that belongs to the magic value; without it the
    // array would end at the "r".
    header.replace(257, 6, QByteArray("ustar\0", 6));
    header.replace(263, 2, "00");
    // The checksum is defined over the header with its own field read as eight spaces, so they
    // must be in place before the sum and every other field must already be set.
    header.replace(148, 8, QByteArray(8, ' '));
    int sum = 0;
    // Bytes are added as unsigned values; where char is signed, a byte above 127 in a name would
    // otherwise lower the sum.
    for (char c : header) sum += static_cast<unsigned char>(c);
    const QByteArray checksum = QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2);
    header.replace(148, 8, checksum);
    // Contents are padded to a whole number of 512-byte blocks. For 8 bytes that adds 504; the
    // outer remainder turns 512 into 0, so empty or exactly filled contents get no extra block.
    archive += header + data + QByteArray((512 - data.size() % 512) % 512, '\0');
  }
  // Two blocks of zeros mark the end of a tar archive.
  return archive + QByteArray(1024, '\0');
}

// Writes the files that shootPreviews() opens by name, so a name changed here has to change in its
// table too.
void makeFiles(const QDir& folder) {
  {
    // The block ends the painter before the writer, because locals are destroyed in reverse order,
    // and so completes the PDF before anything reads it.
    QPdfWriter pdf(folder.filePath(QStringLiteral("Quarterly report.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Resolution and margins are set before painting begins and before width() is read. At 96 dots
    // per inch, the 170 mm left of A4 between the margins make about 642 units, to which the text
    // is then wrapped.
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    QPainter painter(&pdf);
    QTextDocument page;
    page.setHtml(QStringLiteral("<h1>Northwind — Quarterly report</h1><p>Revenue grew by <b>12 %</b> against last "
                                "year. The Zurich office opened in March; its first figures are in the table below.</p>"
                                "<table border=1 cellpadding=6><tr><th>Office</th><th>Revenue</th></tr>"
                                "<tr><td>Zurich</td><td>1.2 M</td></tr><tr><td>Geneva</td><td>0.9 M</td></tr></table>"));
    page.setPageSize(QSizeF(pdf.width(), pdf.height()));
    page.drawContents(&painter);
  }
  // A new QImage has undefined pixels; the gradient fill below covers all of them.
  QImage picture(640, 420, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, 420);
  sky.setColorAt(0, QColor(0x6c, 0xa6, 0xd9));
  sky.setColorAt(1, QColor(0xf4, 0xd0, 0x9a));
  painter.fillRect(picture.rect(), sky);
  painter.setBrush(QColor(0x2f, 0x5d, 0x3a));
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(QPolygon({QPoint(0, 420), QPoint(180, 180), QPoint(330, 330), QPoint(470, 150), QPoint(640, 420)}));
  // This painter is not in a block of its own, so it is ended explicitly before the image is
  // saved.
  painter.end();
  picture.save(folder.filePath(QStringLiteral("Alps.png")), "PNG");
  writeFile(folder, QStringLiteral("Minutes.md"),
            "# Board minutes\n\nPresent: **Anna Muster**, Tom Berger, *Ines Kovač*.\n\n## Decisions\n\n"
            "1. The Zurich office stays open.\n2. Budget review every **Tuesday**.\n\n| Item | Owner |\n|---|---|\n"
            "| Budget | Anna |\n| Hiring | Tom |\n\n> Next meeting: 12 March.\n\nSee [the agenda](#decisions).\n");
  // Longer than the half megabyte a text preview shows, so that its note is in the picture.
  QByteArray log("2024-03-05 09:00:01 INFO  collector started\n2024-03-05 09:00:02 INFO  INBOX: 312 new messages\n"
                 "2024-03-05 09:00:09 WARN  Sent: server asked to slow down\n2024-03-05 09:01:15 INFO  sealed the journal\n");
  // The time advances a second per line from 09:02:01. Just under 10,000 lines are needed to pass
  // the limit, so the clock stops before noon and never wraps round midnight.
  for (int stored = 1; log.size() <= 524288; ++stored)
    log += QStringLiteral("2024-03-05 %1 INFO  INBOX: stored message %2\n")
               .arg(QTime(9, 2).addSecs(stored).toString(QStringLiteral("HH:mm:ss")))
               .arg(stored)
               .toLatin1();
  writeFile(folder, QStringLiteral("server.log"), log);
  // Semicolons separate the columns, and "Sales; East" is quoted because it contains one: a reader
  // that ignored the quotes would find five columns in that row instead of four.
  writeFile(folder, QStringLiteral("Offices.csv"),
            "Office;City;Staff;Opened\nHead office;Zurich;120;1998\n\"Lake office\";Geneva;45;2004\n"
            "\"Sales; East\";Vienna;18;2019\nWarehouse;Basel;9;2021\n");
  // The start, 5 March 2024, is itself a Tuesday, so the six weekly repeats run to 9 April. One
  // attendee has no CN, leaving only the address to show, and the comma in the location is escaped
  // as the format requires.
  writeFile(folder, QStringLiteral("invite.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Northwind//Planner 4.2//EN\r\nMETHOD:REQUEST\r\n"
            "BEGIN:VEVENT\r\nUID:budget-2024@northwind.example\r\nSEQUENCE:2\r\nDTSTAMP:20240301T080000Z\r\n"
            "SUMMARY:Budget review\r\nLOCATION:Room 4.12\\, Zurich\r\nDTSTART:20240305T090000Z\r\n"
            "DTEND:20240305T103000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=6\r\n"
            "ORGANIZER;CN=Anna Muster:mailto:anna@northwind.example\r\n"
            "ATTENDEE;CN=Tom Berger;PARTSTAT=ACCEPTED:mailto:tom@northwind.example\r\n"
            "ATTENDEE;CN=Ines Kovač;PARTSTAT=TENTATIVE;ROLE=OPT-PARTICIPANT:mailto:ines@northwind.example\r\n"
            "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:board@northwind.example\r\n"
            "DESCRIPTION:Figures for the first quarter. Please bring the office reports.\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // In plain character order office10 comes before office2, so the pair shows how the listing
  // sorts numbers. The scene selects reports/summary.txt by this exact path.
  writeFile(folder, QStringLiteral("Reports.tar"),
            tarArchive({{"reports/", ""},
                        {"reports/summary.txt", "Northwind summary\n\nRevenue grew by 12 % in the first quarter.\n"},
                        {"reports/office2.csv", "a;b\n1;2\n"},
                        {"reports/office10.csv", "a;b\n3;4\n"},
                        {"README.md", "# Reports\n"}}));
  writeFile(folder, QStringLiteral("Forwarded.eml"),
            "From: Anna Muster <anna@northwind.example>\r\nTo: Tom Berger <tom@northwind.example>\r\n"
            "Cc: board@northwind.example\r\nSubject: Fwd: Lease of the Geneva office\r\n"
            "Date: Mon, 4 Mar 2024 16:20:00 +0100\r\nMessage-ID: <lease-42@northwind.example>\r\n"
            "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
            "Tom,\r\n\r\nthe landlord agreed to extend the lease by five years. The signed copy follows by post.\r\n\r\n"
            "Anna\r\n");
  writeFile(folder, QStringLiteral("Setup data.bin"), QByteArray(4096, '\x5a'));
}

bool shootPreviews(vb::ScreenshotSession& session) {
  // The folder and its files are deleted when this object is destroyed, which is after the last of
  // the views made in the loop.
  QTemporaryDir files;
  if (!files.isValid()) return false;
  const QDir folder(files.path());
  makeFiles(folder);
  struct Shot {
    const char* file;
    const char* mime;
    const char* name;
  };
  bool written = true;
  // server.log and Setup data.bin are given the same general type, so the declared type alone
  // cannot tell the text preview from the file facts.
  for (const Shot& shot : {Shot{"Quarterly report.pdf", "application/pdf", "Preview-PDF"},
                           Shot{"Alps.png", "image/png", "Preview-Image"},
                           Shot{"server.log", "application/octet-stream", "Preview-Text"},
                           Shot{"Minutes.md", "text/markdown", "Preview-Markdown"},
                           Shot{"Offices.csv", "text/csv", "Preview-Table"},
                           Shot{"invite.ics", "text/calendar", "Preview-Calendar"},
                           Shot{"Reports.tar", "application/x-tar", "Preview-Container"},
                           Shot{"Forwarded.eml", "message/rfc822", "Preview-Message"},
                           Shot{"Setup data.bin", "application/octet-stream", "Preview-Facts"}}) {
    vb::FilePreviewView view(folder.filePath(QString::fromLatin1(shot.file)), shot.mime, 0, false, nullptr);
    view.resize(820, 560);
    view.show();
    // kind() is empty until the view has worked out what the file is, and the checks below depend
    // on it. The second settle lets the chosen preview draw.
    vb::ScreenshotSession::settle([&] { return view.kind().has_value(); });
    vb::ScreenshotSession::settle();
    // Qt PDF draws its pages on a thread of its own, the web engine a Markdown page in a
    // process of its own.
    if (*view.kind() == vb::PreviewKind::Kind::pdf || *view.kind() == vb::PreviewKind::Kind::markdown)
      vb::ScreenshotSession::settle([] { return false; });
    // The cast gives null for previews that are not containers, so these steps are skipped for
    // them. The listing must have loaded before a member can be selected.
    if (auto* container = dynamic_cast<vb::ContainerPreviewView*>(view.preview())) {
      vb::ScreenshotSession::settle([&] { return !container->isLoading(); });
      container->select(std::string("reports/summary.txt"));
      // The member opens in a FilePreviewView nested in the container. It may not exist yet on the
      // first checks, so the condition needs both the view and its kind.
      vb::ScreenshotSession::settle([&] {
        const auto* inner = dynamic_cast<vb::FilePreviewView*>(container->findChild<QWidget*>(QStringLiteral("FilePreviewView")));
        return inner && inner->kind();
      });
      vb::ScreenshotSession::settle();
    }
    written &= session.write(&view, QString::fromLatin1(shot.name));
  }

  vb::AppModel& model = session.window->model();
  // Stops at the first message with two or more attachments. If none has that many, the list holds
  // what the last message flagged as having attachments returned.
  std::vector<vb::AttachmentRow> attachments;
  for (const vb::MessageRow& message : model.search().messages())
    if (message.hasAttachments) {
      attachments = model.reader()->catalog().attachments(message.id);
      if (attachments.size() >= 2) break;
    }
  if (attachments.empty()) return false;
  vb::showAttachmentPreview(session.window, model.reading(), attachments, 0);
  // The sheet is found by its object name among the window's children; without it there is nothing
  // to draw and the scene fails.
  auto* sheet = session.window->findChild<QDialog*>(QStringLiteral("AttachmentPreviewSheet"));
  if (!sheet) return false;
  // As in the loop above, the picture waits until the preview inside the sheet knows its kind. The
  // search starts at the sheet, so a preview elsewhere in the window cannot satisfy it.
  vb::ScreenshotSession::settle([&] {
    const auto* preview = dynamic_cast<vb::FilePreviewView*>(sheet->findChild<QWidget*>(QStringLiteral("FilePreviewView")));
    return preview && preview->kind();
  });
  vb::ScreenshotSession::settle();
  written &= session.write(sheet, QStringLiteral("AttachmentPreviewSheet"));
  sheet->close();
  vb::ScreenshotSession::settle();
  return written;
}

const bool registered = vb::registerScreenshotScene("Previews", shootPreviews);

}  // namespace
