#pragma once
// Driving a web view of archived content as a reader does: waiting for the engine, asking
// the page, clicking an element with the mouse, opening its menu and copying from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <optional>

namespace vb::webtesting {

inline bool spinUntil(const std::function<bool()>& done, int milliseconds = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

inline QVariant evaluate(QWebEnginePage* page, const QString& script) {
  std::optional<QVariant> answer;
  page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) { answer = value; });
  EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }));
  return answer.value_or(QVariant());
}

// A click of the mouse in the middle of the element the script expression `element` finds.
inline void clickOn(QWebEngineView* view, const QString& element, Qt::MouseButton button = Qt::LeftButton) {
  const QVariantList rect =
      evaluate(view->page(), QStringLiteral("(function (e) { var r = e.getBoundingClientRect(); return [r.left + r.width / 2,"
                                            " r.top + r.height / 2]; })(%1)")
                                 .arg(element))
          .toList();
  ASSERT_EQ(rect.size(), 2) << element.toStdString();
  QWidget* surface = view->focusProxy();
  ASSERT_TRUE(surface);
  const QPoint at(static_cast<int>(rect[0].toDouble()), static_cast<int>(rect[1].toDouble()));
  QTest::mouseMove(surface, at);
  QCoreApplication::processEvents();
  QTest::mouseClick(surface, button, {}, at);
}

// The view's own menu once it shows, or none within a few seconds.
inline QMenu* shownMenu(const QWidget* owner) {
  QMenu* shown = nullptr;
  spinUntil(
      [&] {
        for (QMenu* menu : owner->findChildren<QMenu*>(QStringLiteral("bodyMenu")))
          if (menu->isVisible()) shown = menu;
        return shown != nullptr;
      },
      5000);
  return shown;
}

// The clipboard once `copy` has put something on it, or none within a few seconds.
inline const QMimeData* copiedBy(QAction* copy) {
  if (!copy) return nullptr;
  QGuiApplication::clipboard()->clear();
  copy->trigger();
  spinUntil([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5000);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  return copied && copied->hasText() ? copied : nullptr;
}

}  // namespace vb::webtesting
