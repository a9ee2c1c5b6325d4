#pragma once
// One seal of the audit journal: a signed statement that at a given second the journal
// ended in a given head after a given number of entries, with the catalog's message
// count. Stored as chain/seals/%08d.seal.json and inside the compliance report.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

struct ChainSeal {
  std::int64_t sealNumber = 0;
  Date createdAt;
  std::string chainHead;
  std::int64_t entryCount = 0;
  std::int64_t messageCount = 0;
  std::string publicKey;   // Base64 of the 32-byte raw Ed25519 public key
  std::string signature;   // Base64 of the 64-byte signature over signedPayload()
  std::string algorithm = "Ed25519";
  std::optional<std::string> timestampToken;
  std::optional<std::string> timestampAuthority;
  std::optional<Date> timestampedAt;
  std::optional<std::string> timestampFailure;

  // The signing text: six lines "seal=", "ts=" (whole seconds, rounded down), "head=",
  // "entries=", "messages=", "alg=", joined by LF with none after the last.
  Bytes signedPayload() const;

  // How a document that embeds a seal writes and reads its dates. The decoder returns
  // nullopt for a value it cannot read.
  struct DateCoding {
    std::function<nlohmann::ordered_json(Date)> encode;
    std::function<std::optional<Date>(const nlohmann::ordered_json&)> decode;

    // ISO 8601 UTC, whole seconds, "Z" (the seal file's own form).
    static DateCoding iso8601();
    // A JSON number of seconds since 1970.
    static DateCoding secondsSince1970();
    // A JSON number of seconds since the reference date 2001-01-01.
    static DateCoding secondsSinceReferenceDate();
  };

  struct DecodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // The members in field order; the four time-stamp members are left out when absent.
  nlohmann::ordered_json toJSON(const DateCoding& dates) const;
  // Requires the eight other members; an absent or null time-stamp member is no value;
  // unknown members are ignored. Throws DecodingError.
  static ChainSeal fromJSON(const nlohmann::ordered_json& json, const DateCoding& dates);

  // The seal file's bytes: pretty-printed JSON, members sorted by key, ISO 8601 dates.
  std::string fileText() const;
  // Reads a seal file's text (any valid JSON of the form above). Throws DecodingError.
  static ChainSeal fromFileText(std::string_view text);

  friend bool operator==(const ChainSeal&, const ChainSeal&) = default;
};

}  // namespace vb
