/*
 * Turns English texts into the interface language through two installed functions, one for plain
 * and one for counted texts. Both sit behind one mutex, and each call works on its own copy.
 * Messages and errors from lower layers take the same path: the format is translated first, then
 * filled, so a translation may reorder its arguments.
 */
#include "VellumboxApp/Support/Localisation.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace vb {

namespace {
std::mutex lookupMutex;
// Callers hold lookupMutex while they use the returned reference.
TranslationLookup& installedLookup() {
  static TranslationLookup lookup;
  return lookup;
}
CountedTranslationLookup& installedCountedLookup() {
  static CountedTranslationLookup lookup;
  return lookup;
}
}  // namespace

void setTranslationLookup(TranslationLookup lookup, CountedTranslationLookup counted) {
  std::lock_guard guard(lookupMutex);
  installedLookup() = std::move(lookup);
  installedCountedLookup() = std::move(counted);
}

std::string translated(const std::string& english) {
  TranslationLookup lookup;
  {
    // The lock covers the copy only, so a lookup that itself asks for a translation does not
    // deadlock.
    std::lock_guard guard(lookupMutex);
    lookup = installedLookup();
  }
  if (!lookup || english.empty()) return english;
  std::string text = lookup(english);
  return text.empty() ? english : text;
}

std::string countedTranslation(const char* one, const char* other, std::int64_t count) {
  CountedTranslationLookup lookup;
  {
    std::lock_guard guard(lookupMutex);
    lookup = installedCountedLookup();
  }
  // Clamped to int for the lookup: 3000000000 is passed as 2147483647.
  const int form = static_cast<int>(std::clamp<std::int64_t>(count, INT_MIN, INT_MAX));
  std::string text = lookup ? lookup(other, form) : std::string();
  if (text.empty()) text = other;
  // Text equal to the key means untranslated, so a count of 1 takes the English singular.
  return count == 1 && text == other ? std::string(one) : text;
}

std::string countedFill(const char* one, const char* other, std::int64_t count,
                        const std::vector<std::string>& arguments) {
  return LocalizedMessage::fill(countedTranslation(one, other, count), arguments);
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
