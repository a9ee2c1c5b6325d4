// The attachment strip of a sample message with attachments, the information sheet of one
// of them (File and Message tabs), and the information panel of a picture with its Image tab.
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Reading/AttachmentInspector.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"

namespace {

// Draws a message's attachment strip, its information sheet on two tabs, and an information panel
// for a picture made on the spot. The message is picked from the search list and selected in the
// model; its loaded detail then feeds the strip, the sheet and, as a copied row, the last panel.
// Loading takes time, so the code waits for a particular fact before drawing or switching a tab. A
// missing message, widget or picture file ends the scene early with false, while a failed save
// lets it continue.
bool shootAttachments(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  std::optional<std::int64_t> carrier;
  // Takes the first message with two or more attachments: with counts of 0, 1 and 3 the third row
  // is chosen and the search stops.
  for (const vb::MessageRow& row : model.search().messages())
    if (row.attachmentCount >= 2) {
      carrier = row.id;
      break;
    }
  if (!carrier) return false;
  model.setSelectedMessageIDs({*carrier});
  // The id is compared as well, because the detail of a message selected earlier may still be in
  // place when the wait begins.
  vb::ScreenshotSession::settle([&] { return model.reading().detail() && model.reading().detail()->row.id == *carrier; });
  auto* strip = dynamic_cast<vb::AttachmentStrip*>(window->findChild<QWidget*>(QStringLiteral("attachmentStrip")));
  // Tested after the wait, which may have ended without a detail; the order of the tests keeps a
  // null strip from being dereferenced.
  if (!model.reading().detail() || !strip || strip->tiles().empty()) return false;
  bool written = session.save(strip);
  auto* pane = window->findChild<QWidget*>(QStringLiteral("MessageDetailView"));
  // Grabs the top of the pane, at most 420 pixels high: a pane of 900 gives 420, one of 300 gives
  // 300, so the rectangle never reaches below the widget.
  if (pane) written &= session.write(pane->grab(QRect(0, 0, pane->width(), std::min(pane->height(), 420))),
                                     QStringLiteral("AttachmentStrip-pane"));

  vb::showAttachmentInformation(window, model.reading(), model.reading().detail(), 0);
  auto* sheet = window->findChild<QDialog*>(QStringLiteral("AttachmentInspector"));
  if (!sheet) return false;
  auto* panel = dynamic_cast<vb::AttachmentInfoPanel*>(sheet->findChild<QWidget*>(QStringLiteral("AttachmentInfoPanel")));
  if (!panel) return false;
  // The type is filled in after the panel appears, so the File tab is drawn once it is known.
  vb::ScreenshotSession::settle([&] { return panel->facts().uniformType.has_value(); });
  written &= session.saveSheet(sheet, QStringLiteral("AttachmentInspector-file"));
  panel->setTab(vb::AttachmentInfoPanel::Tab::message);
  vb::ScreenshotSession::settle();
  written &= session.saveSheet(sheet, QStringLiteral("AttachmentInspector-message"));
  // The sheet is closed before a second dialog is put up over the same window.
  sheet->reject();
  vb::ScreenshotSession::settle();

  // A picture of our own, beside a detail copy, so the Image tab has something to say.
  QTemporaryDir folder;
  // The folder deletes itself and its contents when it goes out of scope. It is declared before
  // the host dialog, so the dialog and its panel are destroyed first and the file outlives them.
  const QString picturePath = QDir(folder.path()).filePath(QStringLiteral("harbour.jpg"));
  QImage picture(1600, 1200, QImage::Format_RGB32);
  picture.fill(QColor(30, 110, 170));
  if (!picture.save(picturePath, "JPG")) return false;
  // What a camera leaves in a photo, written by exiftool where it is installed.
  QProcess exiftool;
  // The arguments go to the program as a list, without a shell, so values with spaces need no
  // quoting. Keywords is given twice to store two entries, and an exposure of 0.004 is 1/250
  // second.
  exiftool.start(QStringLiteral("exiftool"),
                 {QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Fujifilm"), QStringLiteral("-Model=X100V"),
                  QStringLiteral("-LensModel=23mm F2"), QStringLiteral("-DateTimeOriginal=2019:06:14 06:42:10"),
                  QStringLiteral("-CreateDate=2019:06:14 06:42:10"), QStringLiteral("-ExposureTime=0.004"),
                  QStringLiteral("-FNumber=5.6"), QStringLiteral("-ISO=200"), QStringLiteral("-FocalLength=23"),
                  QStringLiteral("-GPSLatitude=47.3663"), QStringLiteral("-GPSLatitudeRef=N"),
                  QStringLiteral("-GPSLongitude=8.5413"), QStringLiteral("-GPSLongitudeRef=E"),
                  QStringLiteral("-Artist=Jörg Jäggi"), QStringLiteral("-Copyright=© 2019 Jörg Jäggi"),
                  QStringLiteral("-Keywords=Hafen"), QStringLiteral("-Keywords=Zürichsee"), picturePath});
  // Waits up to 20 seconds, and the outcome is not examined: where the program cannot be started,
  // the picture is shown without these tags.
  exiftool.waitForFinished(20000);
  // A copy, so the new name and type stay out of the model's detail; the remaining fields are
  // still those of the real first attachment.
  vb::AttachmentRow row = model.reading().detail()->attachments.front();
  row.filename = "harbour.jpg";
  row.mimeType = "image/jpeg";
  QDialog host(window);
  host.setObjectName(QStringLiteral("AttachmentInfoPanel-image"));
  host.resize(380, 720);
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  // Belongs to the host through Qt's parent relation and is deleted with it, which is why nothing
  // here deletes it.
  auto* imagePanel = new vb::AttachmentInfoPanel(model.reading(), &host);
  layout->addWidget(imagePanel);
  imagePanel->showAttachment(row, picturePath, model.reading().detail()->row, QString::fromStdString(model.reading().detail()->subject()),
                             vb::AttachmentInfoPanel::senderOf(*model.reading().detail()));
  host.show();
  // The Image tab has to exist before it can be chosen, so the wait is for the third tab to be
  // added beside the other two.
  vb::ScreenshotSession::settle([&] { return imagePanel->tabs().size() == 3; });
  imagePanel->setTab(vb::AttachmentInfoPanel::Tab::image);
  vb::ScreenshotSession::settle();
  written &= session.write(&host, QStringLiteral("AttachmentInfoPanel-image"));
  return written;
}

const bool registered = vb::registerScreenshotScene("Attachments", shootAttachments);

}  // namespace
