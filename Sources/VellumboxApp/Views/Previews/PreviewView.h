#pragma once
// The preview of one file on disk (an attachment's copy, or a member unpacked from a
// container): it classifies the file off the main thread (Model/PreviewKind.h) and then shows
// the preview that fits — calendar, table, container browser, attached message, PDF,
// picture, Markdown, text — or the file's facts with "Open With Default Application". Until
// the decision arrives the facts are shown.
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "VellumboxApp/Model/PreviewKind.h"

class QVBoxLayout;

namespace vb {

class FilePreviewView : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // `depth`: how deeply the file lies inside container previews (0 for an attachment).
  // `opensLinks`: whether links in the file may open in the browser or mail program.
  FilePreviewView(QString path, std::string mimeType, int depth, bool opensLinks, QWidget* parent);

  // The decision, once made.
  const std::optional<PreviewKind::Kind>& kind() const { return kind_; }
  const QString& path() const { return path_; }
  // The preview shown now.
  QWidget* preview() const { return preview_; }

 private:
  void present(PreviewKind loaded);
  void replacePreview(QWidget* preview);

  QString path_;
  std::string mimeType_;
  int depth_;
  bool opensLinks_;
  std::optional<PreviewKind::Kind> kind_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* preview_ = nullptr;
};

}  // namespace vb
