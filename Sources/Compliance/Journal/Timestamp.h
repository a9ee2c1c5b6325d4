#pragma once
// The RFC 3161 time-stamp client: builds the DER request for a SHA-256 digest, posts it
// to one authority over HTTP, checks that the reply answers this very request and keeps
// the authority's token whole so that it can be verified later with standard tools.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class TimestampError : public TranslatableError {
 public:
  enum class Kind { rejected, malformed, transport, notConfigured, imprintMismatch, nonceMismatch };

  static TimestampError rejected(std::uint64_t status, std::optional<std::string> text);
  static TimestampError malformed(const std::string& detail);
  static TimestampError transport(const std::string& detail);
  static TimestampError notConfigured();
  static TimestampError imprintMismatch();
  static TimestampError nonceMismatch();

  Kind kind() const { return kind_; }
  // rejected: the PKIStatus and its status string, when the reply had one.
  std::uint64_t status() const { return status_; }
  const std::optional<std::string>& statusText() const { return text_; }

 private:
  TimestampError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
  std::uint64_t status_ = 0;
  std::optional<std::string> text_;
};

struct TimestampToken {
  std::string token;  // the TimeStampToken (CMS ContentInfo) in Base64
  std::optional<Date> generatedAt;
  std::string authority;
  std::string digest;  // lower-case hex of the stamped digest

  // Keys token, generatedAt (seconds since 1970; left out when absent), authority, digest.
  nlohmann::json toJSON() const;
  // Throws std::runtime_error when a required member is missing or of the wrong type.
  static TimestampToken fromJSON(const nlohmann::json& json);

  friend bool operator==(const TimestampToken&, const TimestampToken&) = default;
};

struct TimestampAuthority {
  std::string url;  // without user information: what a token, a seal and a report name
  // "user:password" as a URL writes it, sent with the request and never recorded.
  std::optional<std::string> userInfo;
  bool requestCertificate = true;
  double timeout = 20;  // seconds for the whole exchange

  // Largest reply read from an authority; a token with its certificate chain is a few
  // kilobytes.
  static constexpr std::size_t maximumReplySize = 1 << 20;
  // An authority that has moved is followed this many times, and only to https: a request
  // that started out encrypted never goes on in the clear. The timeout and the reply's
  // size limit hold for the whole chain.
  static constexpr long maximumRedirects = 5;

  // A user and password written into the URL become `userInfo`, whatever characters the
  // password holds.
  explicit TimestampAuthority(const std::string& address);

  // The DER TimeStampReq for a SHA-256 digest: version 1, the imprint, the nonce and,
  // when asked, certReq TRUE.
  static Bytes request(ByteView digest, ByteView nonce, bool requestCertificate);

  // One complete exchange, blocking the calling thread for at most `timeout`. Throws
  // TimestampError.
  TimestampToken stampSynchronously(ByteView digest) const;

  // Checks a TimeStampResp against the digest (and nonce, when one was sent) and makes
  // the token. Throws TimestampError.
  static TimestampToken readReply(ByteView reply, ByteView digest, const std::string& authority,
                                  const std::optional<Bytes>& nonce);
};

// Where the user names and passwords of authorities are kept, outside the archive: the
// desktop's secret store, which the engine cannot reach itself. Keyed by the authority's
// address without them.
class TimestampCredentialStore {
 public:
  virtual ~TimestampCredentialStore() = default;
  // The "user:password" kept for the address; none when there is none or it cannot be read
  // without asking the user.
  virtual std::optional<std::string> userInfo(const std::string& address) = 0;
  // Replaces what is kept for the address; false when it could not be kept.
  virtual bool store(const std::string& address, const std::string& userInfo) = 0;
};

namespace TimestampDefaults {
extern const std::string swissSign;
extern const std::string digicert;
extern const std::string freeTSA;
// True exactly when VELLUMBOX_NO_TIMESTAMP is "1"; read once per process.
bool disabledByEnvironment();
// The three defaults in that order, or none when disabled by the environment.
std::vector<std::string> authorities();
void setAuthorities(std::vector<std::string> list);
std::optional<std::string> authority();
// The archive setting `timestamp_authority` applied to a list: absent keeps `current`,
// "" or "none" gives no authorities, otherwise the comma-separated URLs that parse
// (or the defaults when none does).
std::vector<std::string> fromSetting(const std::optional<std::string>& setting,
                                     const std::vector<std::string>& current);
// The process's credential store, handed in once by a program at start; none: authorities
// are asked without credentials unless their address carries them.
void setCredentialStore(std::shared_ptr<TimestampCredentialStore> store);
std::shared_ptr<TimestampCredentialStore> credentialStore();
// The addresses of a setting, separated by commas and trimmed of blanks. A comma after an
// address's "://" with an "@" after it before the next "://" belongs to the user
// information, so that no part of a password is ever taken for an address of its own.
std::vector<std::string> addresses(std::string_view setting);
// The setting's text with the user and password of each address moved into `store`: the
// text that may be recorded (the same text when no address carries any), or none when a
// pair could not be kept there (no store, or it refused) and so nothing may be recorded.
std::optional<std::string> settingWithoutCredentials(const std::string& setting, TimestampCredentialStore* store);
}  // namespace TimestampDefaults

// The host of a URL as written ("tsa.example.com"), or none when it has no host.
std::optional<std::string> urlHost(const std::string& url);

}  // namespace vb
