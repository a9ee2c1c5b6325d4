#pragma once
// The OAuth 2.0 client of one mail provider: the authorisation-code flow with PKCE
// (RFC 7636, S256) as a public client without a secret. It builds the address the
// browser opens, redeems the returned code, refreshes tokens and reads the mailbox
// address from the ID token or the user-information endpoint. Client identifiers come
// from the environment at run time, never from the program.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class MailOAuth {
 public:
  enum class Provider { google, microsoft };
  static constexpr std::array allProviders{Provider::google, Provider::microsoft};

  // Where a provider's protocol steps go. The defaults are the provider's published
  // endpoints; tests point them at a server of their own.
  struct Endpoints {
    std::string authorisation;
    std::string token;
    std::optional<std::string> userInformation;
    std::optional<std::string> administratorConsent;
  };

  // The token set of one signed-in mailbox, kept in the secret store as JSON.
  struct Tokens {
    Provider provider = Provider::google;
    std::string accessToken;
    std::optional<std::string> refreshToken;
    Date expiresAt;
    std::optional<std::string> email;     // the address the provider reported
    std::optional<std::string> tenantID;  // the ID token's "tid" (Microsoft's directory)

    // The directory of Microsoft's consumer accounts.
    static constexpr std::string_view personalMicrosoftTenant = "9188040d-6c67-4c5b-b112-36a304b66dad";

    // True from one minute before expiresAt on.
    bool isExpired(Date now = Date::now()) const;
    bool isPersonalMicrosoftAccount() const;

    // The stored form: one compact JSON object, keys equal to the field names, absent
    // optionals omitted, "/" written as "\/", expiresAt in seconds since 2001-01-01.
    std::string json() const;
    // Any key order and escaping; unknown keys ignored, null reads as absent. None when a
    // required key is missing, a value has the wrong type or the provider is unknown.
    static std::optional<Tokens> fromJSON(std::string_view text);

    friend bool operator==(const Tokens&, const Tokens&) = default;
  };

  // The failures of sign-in and refresh, with their user-visible messages. `detail`
  // keeps the provider's own words and never enters the message.
  class Failure : public TranslatableError {
   public:
    enum class Kind { notConfigured, server, administratorConsentRequired, signInExpired, cancelled, noRefreshToken };

    static Failure notConfigured(Provider provider);
    static Failure server(std::string text);
    static Failure administratorConsentRequired(Provider provider, std::string link, std::string detail);
    static Failure signInExpired(Provider provider, std::string address, std::string detail);
    static Failure cancelled();
    static Failure noRefreshToken();

    Kind kind() const { return kind_; }
    Provider provider() const { return provider_; }
    const std::string& text() const { return text_; }      // server's text, consent link
    const std::string& address() const { return address_; }
    const std::string& detail() const { return detail_; }

   private:
    Failure(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
    Kind kind_;
    Provider provider_ = Provider::google;
    std::string text_;
    std::string address_;
    std::string detail_;
  };

  // The token endpoint or the user-information endpoint could not be reached, or its
  // reply was cut short or too large.
  class TransportError : public TranslatableError {
   public:
    explicit TransportError(std::string reason);
    const std::string& reason() const { return reason_; }

   private:
    std::string reason_;
  };

  MailOAuth(Provider provider, std::string clientID);
  MailOAuth(Provider provider, std::string clientID, Endpoints endpoints);

  Provider provider() const { return provider_; }
  const std::string& clientID() const { return clientID_; }

  // --- the provider's vocabulary ---
  static std::string_view rawValue(Provider provider);
  static std::optional<Provider> fromRaw(std::string_view raw);
  static std::string_view displayName(Provider provider);
  static std::string_view mailboxName(Provider provider);
  static std::string_view imapHost(Provider provider);
  static std::uint16_t imapPort(Provider provider);
  static bool needsOrganisationApproval(Provider provider);
  static std::string_view consentHelpURL(Provider provider);
  static std::string_view scope(Provider provider);
  static Endpoints endpoints(Provider provider);
  // The client identifier from the provider's environment variable
  // (VELLUMBOX_GOOGLE_CLIENT_ID, VELLUMBOX_MICROSOFT_CLIENT_ID), else from the source the
  // program named (its settings), read afresh on every call; none when both are unset or empty.
  static std::optional<std::string> configuredClientID(Provider provider);
  // Where client identifiers come from when the environment names none. Set at start,
  // before any sign-in; `source` is called from any thread.
  static void setClientIDSource(std::function<std::optional<std::string>(Provider)> source);
  static bool isConfigured(Provider provider) { return configuredClientID(provider).has_value(); }
  // The provider of a consumer address (Gmail, Outlook.com and their kin); none for
  // every other domain, also those whose mail Google or Microsoft hosts.
  static std::optional<Provider> provider(std::string_view address);

  // --- PKCE ---
  // 64 random bytes as unpadded base64url: 86 characters. Also used for the state.
  static std::string verifier();
  // The S256 code challenge of a verifier: 43 characters.
  static std::string challenge(std::string_view verifier);

  // --- protocol steps ---
  std::string authorisationURL(const std::string& redirectURI, const std::string& state,
                               const std::string& verifier, const std::optional<std::string>& hint) const;
  // None for providers without an approval step for organisations.
  std::optional<std::string> administratorConsentURL(const std::string& redirectURI) const;
  // The error text asks for an administrator's approval.
  static bool needsAdministratorConsent(std::string_view errorText);

  // Throws Failure (server, noRefreshToken), TransportError, or DecodingError when the
  // reply is no JSON.
  Tokens redeem(const std::string& code, const std::string& verifier, const std::string& redirectURI) const;
  // Throws Failure (noRefreshToken before any request, signInExpired for "invalid_grant",
  // server otherwise), TransportError or DecodingError.
  Tokens refresh(const Tokens& tokens) const;
  // The address the user-information endpoint names; none on any failure.
  std::optional<std::string> userInfoAddress(const std::string& accessToken) const;

  // The payload of an ID token as JSON text (members of an object), unchecked: the token
  // comes straight from the token endpoint over TLS and is read only for the address and
  // the directory. None when it is not a readable token.
  static std::optional<std::map<std::string, std::string>> stringClaims(const std::optional<std::string>& idToken);
  // The first of "email", "preferred_username" and "upn" that holds an "@".
  static std::optional<std::string> address(const std::optional<std::string>& idToken);

 private:
  Provider provider_;
  std::string clientID_;
  Endpoints endpoints_;
};

}  // namespace vb
