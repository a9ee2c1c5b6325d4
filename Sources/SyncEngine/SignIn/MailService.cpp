/*
 * Turns the one choice a service holds into what an account sheet shows and connects to. The
 * accessors ask oauthProvider() first, then profile(), and treat whatever is left as manual
 * settings, so a further alternative in the variant would get the manual answers until each of
 * them handles it. detected() and all() build services from an address or as a list; both consult
 * the client-ID configuration during the call, so their results can change while the program runs.
 */
#include "SyncEngine/SignIn/MailService.h"

#include <functional>

namespace vb {

namespace {

// Stirs one value into the running seed. The shifted seed takes part, so the order of calls
// matters as well as the values; the unsigned arithmetic wraps on overflow.
void combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

// A configured sign-in covers a profile when one of the profile's domains is a consumer
// domain of that provider: offering both would show the same mailbox twice.
bool coveredByConfiguredSignIn(const MailProviderProfile& profile) {
  for (const std::string& domain : profile.domains) {
    auto provider = MailOAuth::provider("x@" + domain);
    if (provider && MailOAuth::isConfigured(*provider)) return true;
  }
  return false;
}

}  // namespace

// The prefixes keep a provider and a profile apart even if both had the same name. A profile is
// identified by its name alone, so ids are distinct only while profile names are.
std::string MailService::id() const {
  if (auto provider = oauthProvider()) return "oauth:" + std::string(MailOAuth::rawValue(*provider));
  if (auto known = profile()) return "profile:" + known->name;
  return "manual";
}

LocalizedMessage MailService::name() const {
  if (auto provider = oauthProvider()) return LocalizedMessage("%@", MailOAuth::mailboxName(*provider));
  if (auto known = profile()) return LocalizedMessage("%@", known->name);
  return LocalizedMessage("Another provider");
}

LocalizedMessage MailService::summary() const {
  if (auto provider = oauthProvider())
    return LocalizedMessage("Sign in on %@'s own page. No password is entered here.",
                            MailOAuth::displayName(*provider));
  if (auto known = profile()) {
    switch (known->access) {
      case MailProviderProfile::Access::password:
        return LocalizedMessage("Your ordinary mailbox password. The server is filled in below.");
      case MailProviderProfile::Access::appPassword:
        return LocalizedMessage("Needs a password made for this program. Your account password will be refused.");
      case MailProviderProfile::Access::localBridge:
        return LocalizedMessage("Reached only through the program %@ provides for it, running on this computer.",
                                known->name);
    }
  }
  return LocalizedMessage("Enter the server, port and password from your provider.");
}

std::string MailService::symbol() const {
  if (oauthProvider()) return "person.badge.key";
  if (auto known = profile()) return known->access == MailProviderProfile::Access::password ? "key" : "key.horizontal";
  return "server.rack";
}

std::optional<std::pair<std::string, std::uint16_t>> MailService::server() const {
  if (auto provider = oauthProvider()) return std::pair{std::string(MailOAuth::imapHost(*provider)), std::uint16_t{993}};
  // An empty host marks a profile without a preset server and gives the same answer as manual
  // settings.
  if (auto known = profile(); known && !known->host.empty()) return std::pair{known->host, known->port};
  return std::nullopt;
}

std::optional<MailOAuth::Provider> MailService::oauthProvider() const {
  if (auto* provider = std::get_if<MailOAuth::Provider>(&choice_)) return *provider;
  return std::nullopt;
}

std::optional<MailProviderProfile> MailService::profile() const {
  if (auto* known = std::get_if<MailProviderProfile>(&choice_)) return *known;
  return std::nullopt;
}

std::optional<MailService> MailService::detected(std::string_view address) {
  if (address.find('@') == std::string_view::npos) return std::nullopt;
  auto provider = MailOAuth::provider(address);
  // The order decides for a domain that both a provider and a profile claim: with a client ID the
  // browser sign-in wins, without one the profile with its password access does.
  if (provider && MailOAuth::isConfigured(*provider)) return MailService(*provider);
  if (auto known = MailProviderProfile::matching(address)) return MailService(std::move(*known));
  if (provider) return MailService(*provider);
  return std::nullopt;
}

std::vector<MailService> MailService::all() {
  std::vector<MailService> services;
  for (MailOAuth::Provider provider : MailOAuth::allProviders)
    if (MailOAuth::isConfigured(provider)) services.emplace_back(provider);
  for (const MailProviderProfile& known : MailProviderProfile::known())
    if (!coveredByConfiguredSignIn(known)) services.emplace_back(known);
  // Manual settings need no configuration, so the list is never empty.
  services.push_back(manual());
  return services;
}

std::size_t MailService::hash() const {
  // The variant's index goes in first, so each kind of choice starts from its own seed; manual
  // settings consist of nothing else. Only values that count in the equality may be mixed in, or
  // equal services could hash differently.
  std::size_t seed = std::hash<std::size_t>{}(choice_.index());
  if (auto provider = oauthProvider()) {
    combine(seed, std::hash<std::string_view>{}(MailOAuth::rawValue(*provider)));
  } else if (auto known = profile()) {
    std::hash<std::string> text;
    combine(seed, text(known->name));
    for (const std::string& domain : known->domains) combine(seed, text(domain));
    combine(seed, text(known->host));
    combine(seed, known->port);
    combine(seed, static_cast<std::size_t>(known->access));
    combine(seed, std::hash<std::optional<std::string>>{}(known->credentialURL));
    combine(seed, std::hash<std::optional<std::string>>{}(known->helpURL));
    combine(seed, known->usernameIsLocalPart);
  }
  return seed;
}

}  // namespace vb
