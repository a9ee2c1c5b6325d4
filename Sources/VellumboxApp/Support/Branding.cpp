#include "VellumboxApp/Support/Branding.h"

#include <ctime>


namespace vb::Branding {

namespace {
std::optional<std::string> stamped(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}
}  // namespace

std::string versionOr(const std::optional<std::string>& value) { return value ? *value : "1.0.0"; }
std::string buildOr(const std::optional<std::string>& value) { return value ? *value : "\u2014"; }

std::string version() {
#ifdef VB_APP_VERSION
  return versionOr(stamped(VB_APP_VERSION));
#else
  return versionOr(std::nullopt);
#endif
}

std::string build() {
#ifdef VB_APP_BUILD
  return buildOr(stamped(VB_APP_BUILD));
#else
  return buildOr(std::nullopt);
#endif
}

std::string copyright(Date now) {
  // localtime_r writes into the caller's own struct, where localtime would share a static one
  // between threads.
  const std::time_t seconds = static_cast<std::time_t>(now.secondsSince1970);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900, so 126 becomes "2026"; std::to_string puts no grouping mark into the
  // year.
  return "\u00A9 " + std::to_string(local.tm_year + 1900) + " " + vendor;
}

std::string credits() {
  // The claim names the laws by their own names: it reads the same in every interface language.
  return std::string("Mail archiving that satisfies Swiss GeBüV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same "
                     "time.\n\n") +
         vendor + " \u00B7 " + website;
}

}  // namespace vb::Branding
