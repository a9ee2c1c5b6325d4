#include "SyncEngine/Unattended/MXLookup.h"

#include <ares.h>
#include <arpa/nameser.h>

#include <algorithm>
#include <array>

#include "SyncEngine/Unattended/DNSQuery.h"

namespace vb {

namespace {

// A DNS name holds at most 253 characters in text form.
constexpr std::size_t maximumDomainLength = 253;

constexpr std::array<std::string_view, 2> microsoftSuffixes{"mail.protection.outlook.com", "protection.outlook.com"};
constexpr std::array<std::string_view, 3> googleSuffixes{"google.com", "googlemail.com", "smtp.google.com"};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string normalizedName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
  while (!lower.empty() && lower.back() == '.') lower.pop_back();
  return lower;
}

// On a label boundary: "notgoogle.com" is not under "google.com".
bool isUnder(std::string_view name, std::string_view suffix) {
  if (name == suffix) return true;
  return name.size() > suffix.size() && name.ends_with(suffix) && name[name.size() - suffix.size() - 1] == '.';
}

template <std::size_t N>
bool isUnderAny(std::string_view name, const std::array<std::string_view, N>& suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view s) { return isUnder(name, s); });
}

}  // namespace

std::vector<std::string> MXLookup::exchangers(std::string_view domain, double timeout, const Options& options) {
  while (!domain.empty() && (domain.front() == ' ' || domain.front() == '\t')) domain.remove_prefix(1);
  while (!domain.empty() && (domain.back() == ' ' || domain.back() == '\t')) domain.remove_suffix(1);
  const std::string name = normalizedName(domain);
  if (name.find('.') == std::string::npos || name.front() == '.' || name.size() > maximumDomainLength) return {};
  for (char c : name)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return {};

  std::vector<std::string> names;
  DNSQuery::ask(name, ns_t_mx, timeout, options.servers,
                [&](const unsigned char* answer, int length) { names = exchangersInReply(answer, length); });
  return names;
}

std::vector<std::string> MXLookup::exchangersInReply(const unsigned char* answer, int length) {
  std::vector<std::string> names;
  struct ares_mx_reply* records = nullptr;
  // c-ares follows the compression pointers of the reply and checks every length.
  if (ares_parse_mx_reply(answer, length, &records) != ARES_SUCCESS) return names;
  for (auto* r = records; r; r = r->next) {
    if (!r->host) continue;
    std::string exchanger = normalizedName(r->host);
    if (!exchanger.empty()) names.push_back(std::move(exchanger));
  }
  ares_free_data(records);
  return names;
}

std::optional<MXLookup::Provider> MXLookup::provider(const std::vector<std::string>& exchangers) {
  for (const std::string& exchanger : exchangers) {
    const std::string name = normalizedName(exchanger);
    if (isUnderAny(name, microsoftSuffixes)) return Provider::microsoft;
    if (isUnderAny(name, googleSuffixes)) return Provider::google;
  }
  return std::nullopt;
}

std::optional<MXLookup::Provider> MXLookup::provider(std::string_view domain, double timeout, const Options& options) {
  return provider(exchangers(domain, timeout, options));
}

}  // namespace vb
