/*
 * Carries out the OAuth steps of a mailbox sign-in: it builds the authorisation URL, trades the
 * returned code for tokens and later renews them. verifier() comes first; authorisationURL() sends
 * only its hash, and redeem() must get the same verifier and redirect URI for the provider to
 * accept the code. redeem() and refresh() post forms to the token endpoint and turn a reply
 * without an access token into a Failure. What differs between the providers is chosen by static
 * functions, so an object holds just its provider, client ID and endpoints. The client ID source
 * is shared by the whole process behind a mutex.
 */
#include "SyncEngine/SignIn/MailOAuth.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "Foundation/SHA256.h"
#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"
#include "MailCore/URLParts.h"
#include "SyncEngine/SignIn/OAuthHTTP.h"
#include "SyncEngine/SyncEngineJSON.h"

namespace vb {

namespace {

// Characters outside this set are escaped, so a value cannot break out of its item: "a b&c"
// becomes "a%20b%26c".
constexpr std::string_view kUnreserved =
    "-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string encodeValue(std::string_view value) { return url::percentEncoded(value, kUnreserved); }

// The URL form of base64, without padding, so the text needs no escaping in a query: 32 bytes give
// 43 characters instead of 44, and 64 bytes give 86 instead of 88.
std::string base64url(ByteView bytes) {
  std::string text = strictbase64::encode(bytes);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  text.erase(std::remove(text.begin(), text.end(), '='), text.end());
  return text;
}

using Query = std::vector<std::pair<std::string, std::string>>;

// An endpoint that already has a query is continued with "&" instead of a second "?". Names are
// inserted as they are and must need no escaping; only values are encoded.
std::string withQuery(const std::string& endpoint, const Query& items) {
  std::string out = endpoint;
  char separator = endpoint.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : items) {
    out += separator;
    out += name + "=" + encodeValue(value);
    separator = '&';
  }
  return out;
}

// The error text of a reply: "error — error_description".
std::string message(const syncjson::OAuthReply& reply) {
  std::string text = reply.member("error").value_or("unknown error");
  if (auto description = reply.member("error_description")) text += " \u2014 " + *description;
  return text;
}

// Counts from the local clock at the time of the call. isExpired() takes 60 s off, so a lifetime
// of 3600 s is used for 3540 s and the fallback of 3500 s for 3440 s. A given 0 is accepted and
// makes the token expired at once.
Date expiry(const syncjson::OAuthReply& reply) {
  double seconds = 3500;
  if (reply.expiresIn) {
    double given = *reply.expiresIn;
    // A lifetime that is no finite, non-negative number of at most a year is not believed.
    if (std::isfinite(given) && given >= 0 && given <= 366.0 * 86400) seconds = given;
  }
  return Date{Date::now().secondsSince1970 + seconds};
}

// The map orders the fields by key, which has no meaning in a form body. Keys are not encoded:
// {"code": "a/b"} becomes "code=a%2Fb".
std::string form(const std::map<std::string, std::string>& fields) {
  std::string body;
  for (const auto& [key, value] : fields) {
    if (!body.empty()) body += '&';
    body += key + "=" + encodeValue(value);
  }
  return body;
}

}  // namespace

// --- tokens ---

bool MailOAuth::Tokens::isExpired(Date now) const { return now.secondsSince1970 >= expiresAt.secondsSince1970 - 60; }

// A set without a tenant ID counts as not personal. Only the stored ID is lower-cased, so the
// constant it is compared with has to be lower-case already.
bool MailOAuth::Tokens::isPersonalMicrosoftAccount() const {
  return provider == Provider::microsoft && tenantID && unicode::asciiLowercased(*tenantID) == personalMicrosoftTenant;
}

// --- failures ---

MailOAuth::Failure MailOAuth::Failure::notConfigured(Provider provider) {
  Failure f(Kind::notConfigured,
            LocalizedMessage("No %1$@ client ID is configured in this build, so %2$@ sign-in is unavailable.",
                             displayName(provider), mailboxName(provider)));
  f.provider_ = provider;
  return f;
}

MailOAuth::Failure MailOAuth::Failure::server(std::string text) {
  // The message is built from `text` before the next line moves it away; the factories below keep
  // the same order.
  Failure f(Kind::server, LocalizedMessage("The provider refused the sign-in: %@", text));
  f.text_ = std::move(text);
  return f;
}

MailOAuth::Failure MailOAuth::Failure::administratorConsentRequired(Provider provider, std::string link,
                                                                    std::string detail) {
  Failure f(Kind::administratorConsentRequired,
            LocalizedMessage("%1$@ will not let one person approve mailbox access for themselves \u2014 an "
                             "administrator of the organisation has to approve it once, for everybody. Send them "
                             "this link:\n\n%2$@\n\nAfter they have approved it, sign in again here. The link ends "
                             "on a page that fails to load; the approval is recorded before that happens.",
                             displayName(provider), link));
  f.provider_ = provider;
  f.text_ = std::move(link);
  f.detail_ = std::move(detail);
  return f;
}

MailOAuth::Failure MailOAuth::Failure::signInExpired(Provider provider, std::string address, std::string detail) {
  // refresh() passes an empty address when the tokens carry none; the message then names the
  // mailbox service instead. address_ still stores the empty string.
  std::string shown = address.empty() ? std::string(mailboxName(provider)) : address;
  Failure f(Kind::signInExpired,
            LocalizedMessage("The saved %1$@ sign-in for %2$@ has stopped working. This happens when the password "
                             "changes, when the approval is withdrawn, or after a long spell unused. Sign in again "
                             "to resume collecting.",
                             displayName(provider), shown));
  f.provider_ = provider;
  f.address_ = std::move(address);
  f.detail_ = std::move(detail);
  return f;
}

MailOAuth::Failure MailOAuth::Failure::cancelled() {
  return Failure(Kind::cancelled, LocalizedMessage("Sign-in was cancelled."));
}

MailOAuth::Failure MailOAuth::Failure::noRefreshToken() {
  // Thrown by redeem() when the reply lacks a refresh token, and by refresh() before any request
  // when the stored set has none.
  return Failure(Kind::noRefreshToken,
                 LocalizedMessage("No refresh token came back, so this account cannot be used unattended. Revoke the "
                                  "application\u2019s access in the account settings and sign in again \u2014 a "
                                  "refresh token is usually issued only on the first consent."));
}

// The base class is initialised before reason_, so the message has read `reason` by the time it is
// moved.
MailOAuth::TransportError::TransportError(std::string reason)
    : TranslatableError(LocalizedMessage(
          "The sign-in service could not be reached (%@). Nothing was changed; check the connection and try again.",
          reason)),
      reason_(std::move(reason)) {}

// --- providers ---

MailOAuth::MailOAuth(Provider provider, std::string clientID)
    : MailOAuth(provider, std::move(clientID), endpoints(provider)) {}

// Replaces only the addresses the requests go to; scope and sign-in parameters still follow
// `provider`.
MailOAuth::MailOAuth(Provider provider, std::string clientID, Endpoints endpoints)
    : provider_(provider), clientID_(std::move(clientID)), endpoints_(std::move(endpoints)) {}

// fromRaw() accepts exactly these strings, so changing one would make values saved under the old
// one unreadable. A further provider would fall into the Microsoft branch here and in the name,
// host and scope functions below.
std::string_view MailOAuth::rawValue(Provider provider) {
  return provider == Provider::google ? "google" : "microsoft";
}

// The comparison is case-sensitive: "Google" gives none.
std::optional<MailOAuth::Provider> MailOAuth::fromRaw(std::string_view raw) {
  for (Provider p : allProviders)
    if (rawValue(p) == raw) return p;
  return std::nullopt;
}

std::string_view MailOAuth::displayName(Provider provider) {
  return provider == Provider::google ? "Google" : "Microsoft";
}

std::string_view MailOAuth::mailboxName(Provider provider) {
  return provider == Provider::google ? "Gmail" : "Microsoft 365 / Outlook.com";
}

std::string_view MailOAuth::imapHost(Provider provider) {
  return provider == Provider::google ? "imap.gmail.com" : "outlook.office365.com";
}

std::uint16_t MailOAuth::imapPort(Provider) { return 993; }

bool MailOAuth::needsOrganisationApproval(Provider provider) { return provider == Provider::microsoft; }

std::string_view MailOAuth::consentHelpURL(Provider provider) {
  return provider == Provider::google
             ? "https://support.google.com/a/answer/7281227"
             : "https://learn.microsoft.com/en-us/entra/identity/enterprise-apps/grant-admin-consent";
}

// The same scope goes into the authorisation URL, the administrator link and both token requests.
// Microsoft issues a refresh token because of offline_access; Google is asked for one through
// access_type in authorisationURL().
std::string_view MailOAuth::scope(Provider provider) {
  return provider == Provider::google ? "https://mail.google.com/"
                                      : "https://outlook.office.com/IMAP.AccessAsUser.All offline_access openid email";
}

// The missing entries steer other methods: without an administrator endpoint
// administratorConsentURL() returns none for Google, and without a user information endpoint a
// Microsoft address can come only from the ID token.
MailOAuth::Endpoints MailOAuth::endpoints(Provider provider) {
  if (provider == Provider::google)
    return {"https://accounts.google.com/o/oauth2/v2/auth", "https://oauth2.googleapis.com/token",
            "https://www.googleapis.com/oauth2/v3/userinfo", std::nullopt};
  return {"https://login.microsoftonline.com/common/oauth2/v2.0/authorize",
          "https://login.microsoftonline.com/common/oauth2/v2.0/token", std::nullopt,
          "https://login.microsoftonline.com/organizations/v2.0/adminconsent"};
}

namespace {

// Guards clientIDSource, which may be replaced while another thread looks up an ID.
std::mutex clientIDSourceMutex;
std::function<std::optional<std::string>(MailOAuth::Provider)> clientIDSource;

}  // namespace

void MailOAuth::setClientIDSource(std::function<std::optional<std::string>(Provider)> source) {
  std::lock_guard<std::mutex> lock(clientIDSourceMutex);
  clientIDSource = std::move(source);
}

std::optional<std::string> MailOAuth::configuredClientID(Provider provider) {
  const char* value =
      std::getenv(provider == Provider::google ? "VELLUMBOX_GOOGLE_CLIENT_ID" : "VELLUMBOX_MICROSOFT_CLIENT_ID");
  // The environment variable goes before the registered source; set but empty, it counts as unset.
  if (value && *value) return std::string(value);
  // Copied under the lock and called outside it, so the source may itself call setClientIDSource()
  // without deadlock, and a slow one does not block other threads.
  std::function<std::optional<std::string>(Provider)> source;
  {
    std::lock_guard<std::mutex> lock(clientIDSourceMutex);
    source = clientIDSource;
  }
  std::optional<std::string> configured = source ? source(provider) : std::nullopt;
  // An empty ID is turned into none, so callers need to test for one case only.
  if (configured && configured->empty()) return std::nullopt;
  return configured;
}

// Knows only the providers' own mail domains, matched whole and without regard to case. Subdomains
// and organisations' own domains give none, even when one of the two hosts them.
std::optional<MailOAuth::Provider> MailOAuth::provider(std::string_view address) {
  static const std::array<std::string_view, 2> google = {"gmail.com", "googlemail.com"};
  // The size must match the list: one entry too many does not compile, and one too few leaves an
  // empty string, which a non-empty domain cannot match.
  static const std::array<std::string_view, 28> microsoft = {
      "outlook.com", "outlook.de", "outlook.fr", "outlook.it", "outlook.es", "outlook.at", "outlook.be",
      "outlook.dk", "outlook.jp", "outlook.com.au", "hotmail.com", "hotmail.de", "hotmail.fr", "hotmail.it",
      "hotmail.es", "hotmail.co.uk", "hotmail.ch", "live.com", "live.de", "live.fr", "live.it",
      "live.nl", "live.co.uk", "live.ch", "live.at", "msn.com", "passport.com", "windowslive.com"};
  // The last non-empty piece between "@" signs.
  std::string_view domain;
  std::size_t start = 0;
  while (start <= address.size()) {
    std::size_t at = address.find('@', start);
    std::string_view piece = address.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!piece.empty()) domain = piece;
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  if (domain.empty()) return std::nullopt;
  std::string lower = unicode::asciiLowercased(domain);
  if (std::find(google.begin(), google.end(), lower) != google.end()) return Provider::google;
  if (std::find(microsoft.begin(), microsoft.end(), lower) != microsoft.end()) return Provider::microsoft;
  return std::nullopt;
}

// --- PKCE ---

std::string MailOAuth::verifier() {
  // 64 bytes become 86 characters, within the 43 to 128 that PKCE allows for a verifier.
  unsigned char bytes[64];
  // RAND_bytes returns 1 on success; on anything else the buffer must not be used, so the sign-in
  // fails here.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the system's random source failed");
  return base64url(ByteView(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// Hashes the verifier's text, not the random bytes behind it, because the provider repeats this on
// the text that redeem() sends.
std::string MailOAuth::challenge(std::string_view verifier) {
  SHA256Digest digest = sha256(ByteView(verifier.data(), verifier.size()));
  return base64url(ByteView(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

// --- protocol steps ---

std::string MailOAuth::authorisationURL(const std::string& redirectURI, const std::string& state,
                                        const std::string& verifier, const std::optional<std::string>& hint) const {
  // The state comes back unchanged in the redirect, where it can be compared with the one sent.
  // The challenge commits to the verifier without revealing it.
  Query items = {{"client_id", clientID_},
                 {"redirect_uri", redirectURI},
                 {"response_type", "code"},
                 {"scope", std::string(scope(provider_))},
                 {"code_challenge", challenge(verifier)},
                 {"code_challenge_method", "S256"},
                 {"state", state}};
  if (provider_ == Provider::microsoft) items.emplace_back("prompt", "select_account");
  // A hint without "@" is no address and is left out.
  if (hint && hint->find('@') != std::string::npos) items.emplace_back("login_hint", *hint);
  // Google issues a refresh token only for offline access, and on repeated sign-ins only when
  // consent is asked again; without these items redeem() could end in noRefreshToken. The two
  // provider branches exclude each other, so "prompt" appears once.
  if (provider_ == Provider::google) {
    items.emplace_back("access_type", "offline");
    items.emplace_back("prompt", "select_account consent");
  }
  return withQuery(endpoints_.authorisation, items);
}

std::optional<std::string> MailOAuth::administratorConsentURL(const std::string& redirectURI) const {
  if (!endpoints_.administratorConsent) return std::nullopt;
  return withQuery(*endpoints_.administratorConsent,
                   {{"client_id", clientID_}, {"scope", std::string(scope(provider_))}, {"redirect_uri", redirectURI}});
}

// Looks for the markers anywhere in the text, so an error code joined with its description works
// as input. The text is lower-cased first, so a new marker has to be written in lower case.
bool MailOAuth::needsAdministratorConsent(std::string_view errorText) {
  std::string lower = unicode::asciiLowercased(errorText);
  for (std::string_view marker : {"aadsts65001", "aadsts90094", "admin_consent", "consent_required"})
    if (lower.find(marker) != std::string::npos) return true;
  return false;
}

// The redirect URI is not visited again; the provider compares it with the one in the
// authorisation request. A code can be redeemed once, so a failure after this request needs a new
// sign-in.
MailOAuth::Tokens MailOAuth::redeem(const std::string& code, const std::string& verifier,
                                    const std::string& redirectURI) const {
  syncjson::OAuthReply reply =
      syncjson::oauthReply(oauthhttp::postForm(endpoints_.token, form({{"client_id", clientID_},
                                                                        {"code", code},
                                                                        {"code_verifier", verifier},
                                                                        {"grant_type", "authorization_code"},
                                                                        {"redirect_uri", redirectURI},
                                                                        {"scope", std::string(scope(provider_))}})));
  // Success is judged by the access token being there; a reply without one is reported by its
  // error members, or as "unknown error" when it has none.
  auto accessToken = reply.member("access_token");
  if (!accessToken) throw Failure::server(message(reply));
  // A set without a refresh token cannot serve unattended collection and is never kept.
  auto refreshToken = reply.member("refresh_token");
  if (!refreshToken) throw Failure::noRefreshToken();
  auto idToken = reply.member("id_token");
  Tokens tokens;
  tokens.provider = provider_;
  tokens.accessToken = *accessToken;
  tokens.refreshToken = *refreshToken;
  // The ID token is read first because it costs no request. The address stays none when neither
  // way yields one, and the tokens are returned all the same.
  tokens.email = address(idToken);
  if (!tokens.email) tokens.email = userInfoAddress(*accessToken);
  tokens.expiresAt = expiry(reply);
  // Microsoft's ID tokens name the tenant in "tid". Without that claim tenantID stays none and
  // isPersonalMicrosoftAccount() is false.
  if (auto claims = stringClaims(idToken); claims && claims->count("tid")) tokens.tenantID = claims->at("tid");
  return tokens;
}

// Leaves its argument unchanged and returns a renewed copy that keeps the address and tenant. The
// caller has to store the copy, since the refresh token in it may be a new one.
MailOAuth::Tokens MailOAuth::refresh(const Tokens& tokens) const {
  if (!tokens.refreshToken) throw Failure::noRefreshToken();
  syncjson::OAuthReply reply =
      syncjson::oauthReply(oauthhttp::postForm(endpoints_.token, form({{"client_id", clientID_},
                                                                        {"refresh_token", *tokens.refreshToken},
                                                                        {"grant_type", "refresh_token"},
                                                                        {"scope", std::string(scope(provider_))}})));
  if (auto accessToken = reply.member("access_token")) {
    Tokens renewed = tokens;
    renewed.accessToken = *accessToken;
    renewed.expiresAt = expiry(reply);
    // Providers may leave the refresh token out of a renewal; the old one then stays in use.
    if (auto refreshToken = reply.member("refresh_token")) renewed.refreshToken = *refreshToken;
    return renewed;
  }
  // This error means the refresh token itself is no longer accepted, so only a new sign-in helps.
  // Other errors become a server failure, which does not declare the saved sign-in dead.
  if (reply.member("error") == "invalid_grant")
    throw Failure::signInExpired(provider_, tokens.email.value_or(""), message(reply));
  throw Failure::server(message(reply));
}

std::optional<std::string> MailOAuth::userInfoAddress(const std::string& accessToken) const {
  if (!endpoints_.userInformation) return std::nullopt;
  // The address is an extra: a failed lookup must not lose the tokens that redeem() has already
  // obtained with a code that works once.
  try {
    return syncjson::oauthReply(oauthhttp::getWithBearer(*endpoints_.userInformation, accessToken)).member("email");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An ID token is header, payload and signature joined by dots, and the claims are in the second
// piece. None results when there are fewer than two non-empty pieces, when the payload is over 64
// KiB, or when it does not decode.
std::optional<std::map<std::string, std::string>> MailOAuth::stringClaims(const std::optional<std::string>& idToken) {
  if (!idToken) return std::nullopt;
  std::vector<std::string_view> pieces;
  std::string_view rest = *idToken;
  while (!rest.empty()) {
    std::size_t dot = rest.find('.');
    std::string_view piece = rest.substr(0, dot);
    if (!piece.empty()) pieces.push_back(piece);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (pieces.size() < 2 || pieces[1].size() > 64 * 1024) return std::nullopt;
  std::string payload(pieces[1]);
  // Reverses base64url(): the two URL characters are swapped back and the padding is restored up
  // to a multiple of four, so 43 characters get one "=" and 86 get two.
  std::replace(payload.begin(), payload.end(), '-', '+');
  std::replace(payload.begin(), payload.end(), '_', '/');
  while (payload.size() % 4 != 0) payload += '=';
  auto decoded = strictbase64::decode(payload);
  if (!decoded) return std::nullopt;
  return syncjson::idTokenClaims(*decoded);
}

std::optional<std::string> MailOAuth::address(const std::optional<std::string>& idToken) {
  auto claims = stringClaims(idToken);
  if (!claims) return std::nullopt;
  // Tried in this order, and a value without "@" is passed over because a user name need not be an
  // address: with no "email" and a "preferred_username" of "jdoe", "upn" decides.
  for (const char* key : {"email", "preferred_username", "upn"}) {
    auto it = claims->find(key);
    if (it != claims->end() && it->second.find('@') != std::string::npos) return it->second;
  }
  return std::nullopt;
}

}  // namespace vb
