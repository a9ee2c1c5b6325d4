#include "VellumboxApp/Support/Localisation.h"

#include <mutex>

namespace vb {

namespace {
std::mutex lookupMutex;
TranslationLookup& installedLookup() {
  static TranslationLookup lookup;
  return lookup;
}
}  // namespace

void setTranslationLookup(TranslationLookup lookup) {
  std::lock_guard guard(lookupMutex);
  installedLookup() = std::move(lookup);
}

std::string translated(const std::string& english) {
  TranslationLookup lookup;
  {
    std::lock_guard guard(lookupMutex);
    lookup = installedLookup();
  }
  if (!lookup || english.empty()) return english;
  std::string text = lookup(english);
  return text.empty() ? english : text;
}

std::string localised(const LocalizedMessage& message) {
  std::string format = translated(message.format());
  if (message.arguments().empty()) return format;
  return LocalizedMessage::fill(format, message.arguments());
}

std::string localised(const std::exception& error) {
  if (const auto* translatable = dynamic_cast<const TranslatableError*>(&error)) return localised(translatable->message());
  return error.what();
}

}  // namespace vb
