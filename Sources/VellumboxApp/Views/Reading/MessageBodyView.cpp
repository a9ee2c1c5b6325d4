#include "VellumboxApp/Views/Reading/MessageBodyView.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace vb {

namespace {
MessageBodyFactory& installedFactory() {
  static MessageBodyFactory factory;
  return factory;
}
}  // namespace

void setMessageBodyFactory(MessageBodyFactory factory) { installedFactory() = std::move(factory); }
const MessageBodyFactory& messageBodyFactory() { return installedFactory(); }

void prepareWindowForMessageBodies(QWidget* window) {
  // Where no OpenGL can be had (the offscreen platform), the engine composes without it.
  static const bool openGL = [] {
    QOpenGLContext context;
    return context.create();
  }();
  if (!installedFactory() || !openGL) return;
  // A window holding an OpenGL child when it is first shown composes with OpenGL from then
  // on; this one is never shown itself.
  auto* composition = new QOpenGLWidget(window);
  composition->setObjectName(QStringLiteral("openGLComposition"));
  composition->setFixedSize(1, 1);
  composition->hide();
}

}  // namespace vb
