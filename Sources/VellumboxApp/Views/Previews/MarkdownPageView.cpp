/*
 * Holds one factory for the whole process in a function-local static; until one is installed,
 * markdownPageFactory() returns an empty std::function.
 */
#include "VellumboxApp/Views/Previews/MarkdownPageView.h"

namespace vb {

namespace {
MarkdownPageFactory& installedFactory() {
  static MarkdownPageFactory factory;
  return factory;
}
}  // namespace

void setMarkdownPageFactory(MarkdownPageFactory factory) { installedFactory() = std::move(factory); }
const MarkdownPageFactory& markdownPageFactory() { return installedFactory(); }

}  // namespace vb
