#pragma once
// The previews of documents: PDF pages (Qt PDF, their links read with poppler) and a picture turned upright by its EXIF
// orientation, read by Qt from their file; text and Markdown (as a formatted page or as
// written) as the model read them; and — for everything else — the file's facts with a
// button that hands a private copy to the desktop's program for it.
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <string_view>

class QLabel;
class QScrollArea;

namespace vb {

struct MarkdownPreview;
struct PreviewText;

// A PDF's pages, fitted to the width, one below the other; an empty page for a file Qt PDF
// cannot read. A click on a link to one of its pages scrolls to that page. A click on a
// link to an address opens it with the desktop's program only when `opensLinks` is set and
// it is an http, https or mailto address; other clicks on links are taken and do nothing.
QWidget* makePdfPreview(const QString& path, bool opensLinks, QWidget* parent);

// The picture fitted into the view, or at its natural size in a scroll area; a click
// anywhere toggles between the two.
class ImagePreview : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ImagePreview(const QString& path, QWidget* parent);
  bool isReadable() const { return !image_.isNull(); }
  bool isActualSize() const { return actualSize_; }
  // The decoded picture, turned as its EXIF orientation says.
  const QImage& image() const { return image_; }
  void toggle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOut();

  QImage image_;
  bool actualSize_ = false;
  QScrollArea* scroll_ = nullptr;
  QLabel* picture_ = nullptr;
};

// The beginning of a text file, monospaced and selectable, with a note when it was cut.
QWidget* makeTextPreview(const PreviewText& text, QWidget* parent);

// A Markdown file as a formatted page (drawn without network, scripts or local files) or as
// written. The page is drawn by the installed Markdown page view (the web engine's), or
// with Qt's own rich text where the program installed none.
QWidget* makeMarkdownPreview(const MarkdownPreview& page, const PreviewText& written, bool opensLinks, QWidget* parent);

// The file's name, kind and size, and "Open With Default Application".
QWidget* makeFileFacts(const QString& path, QWidget* parent);

// A page with a symbol, a title and a description: what a preview shows when it has nothing.
QWidget* makeEmptyPreview(const QString& title, const QString& description, QWidget* parent,
                          std::string_view symbol = {});

}  // namespace vb
