#include "VellumboxApp/Views/Reading/MessageBodyView.h"

namespace vb {

namespace {
MessageBodyFactory& installedFactory() {
  static MessageBodyFactory factory;
  return factory;
}
}  // namespace

void setMessageBodyFactory(MessageBodyFactory factory) { installedFactory() = std::move(factory); }
const MessageBodyFactory& messageBodyFactory() { return installedFactory(); }

}  // namespace vb
