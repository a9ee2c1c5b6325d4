#include "VellumboxApp/Views/Reading/MessageBodyView.h"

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
  if (!installedFactory()) return;
  // A window holding an OpenGL child when it is first shown composes with OpenGL from then
  // on; this one is never shown itself.
  auto* composition = new QOpenGLWidget(window);
  composition->setObjectName(QStringLiteral("openGLComposition"));
  composition->setFixedSize(1, 1);
  composition->hide();
}

}  // namespace vb
