#pragma once
// What the operating system says about the running program's own code signature, as
// evidence of which build wrote an archive or a report. Nothing is refused or switched
// because of it. Linux has no run-time code signature: the record of this build is always
// the empty one ("unsigned or the signature does not verify"), and nothing built into the
// binary is ever taken as a signature.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/JSONCoding.h"

namespace vb {

struct CodeSignature {
  std::optional<std::string> authority;       // common name of the leaf certificate
  std::optional<std::string> teamIdentifier;
  std::optional<std::string> identifier;      // signing identifier of the code
  bool isAdHoc = false;
  bool isValid = false;

  // The record of the running program, made once per process.
  static const CodeSignature& current();

  // A one-line description for reports and journal entries: the authority (and team), or
  // one of these three.
  static constexpr std::string_view unsignedSummary = "unsigned or the signature does not verify";
  static constexpr std::string_view adHocSummary = "ad-hoc signature \u2014 no identity behind it";
  static constexpr std::string_view noAuthoritySummary = "signed, authority unavailable";
  std::string summary() const;
  // Valid, not ad hoc, and with a certificate name.
  bool isAttributable() const;
  // The certificate name begins with "Developer ID Application" (validity not considered).
  bool isDistribution() const;
  // "Developer ID" or "Apple Development certificate" for an attributable record; else "".
  std::string kind() const;

  // "authority", "teamIdentifier", "identifier" left out when absent; "isAdHoc" and
  // "isValid" always written and required on reading.
  nlohmann::ordered_json toJSON() const;
  static CodeSignature fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

  friend bool operator==(const CodeSignature&, const CodeSignature&) = default;

 private:
  static CodeSignature read();
};

}  // namespace vb

template <>
struct std::hash<vb::CodeSignature> {
  std::size_t operator()(const vb::CodeSignature& s) const noexcept;
};
