#pragma once
// The screens vellumbox-screenshots draws, each a scene of its own in a Screenshots*.cpp file
// that registers itself; scenes run in the order of their names over one window that has the
// sample archive open.
#include <QDir>
#include <QPoint>
#include <QString>
#include <functional>
#include <initializer_list>

class QPixmap;
class QWidget;

namespace vb {

class ArchiveWindow;

struct ScreenshotSession {
  ArchiveWindow* window;  // showing the sample archive
  QDir into;

  // Writes `picture` as <name>.png; false when it could not be written.
  bool write(const QPixmap& picture, const QString& name) const;
  // The widget as <name>.png, and the texts it shows as <name>.txt (labels, buttons,
  // titles, placeholders, choices, tabs, list rows and headers, one a line).
  bool write(QWidget* widget, const QString& name) const;
  // The widget as <its objectName>.png and .txt.
  bool save(QWidget* widget) const;
  // The window with `over` (a window-modal dialog or an open menu) drawn at `at`.
  bool saveOver(QWidget* over, const QPoint& at, const QString& name) const;
  // Writes the texts the widgets show as <name>.txt.
  bool writeTexts(std::initializer_list<QWidget*> widgets, const QString& name) const;
  // A window-modal dialog drawn where it opens, centred below the toolbar.
  bool saveSheet(QWidget* sheet, const QString& name) const;
  // Lets queued events and layouts run; `waitFor` is polled up to about two seconds.
  static void settle(const std::function<bool()>& waitFor = {});
};

using ScreenshotScene = std::function<bool(ScreenshotSession&)>;

// Called from a static initialiser: `static const bool registered = registerScreenshotScene(...)`.
bool registerScreenshotScene(const char* name, ScreenshotScene scene);

}  // namespace vb
