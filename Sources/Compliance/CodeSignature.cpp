#include "Compliance/CodeSignature.h"

namespace vb {

namespace {
constexpr std::string_view distributionPrefix = "Developer ID Application";
}

CodeSignature CodeSignature::read() {
  // Linux verifies no signature of a running program: there is nothing to ask, and the
  // empty record says so. It is deliberately never filled from values compiled into the
  // binary, which would be the program vouching for itself.
  return CodeSignature{};
}

const CodeSignature& CodeSignature::current() {
  static const CodeSignature record = read();
  return record;
}

std::string CodeSignature::summary() const {
  if (!isValid) return std::string(unsignedSummary);
  if (isAdHoc) return std::string(adHocSummary);
  if (!authority) return std::string(noAuthoritySummary);
  if (!teamIdentifier) return *authority;
  return *authority + " [" + *teamIdentifier + "]";
}

bool CodeSignature::isAttributable() const { return isValid && !isAdHoc && authority.has_value(); }

bool CodeSignature::isDistribution() const { return authority && authority->starts_with(distributionPrefix); }

std::string CodeSignature::kind() const {
  if (!isAttributable()) return {};
  return authority->starts_with(distributionPrefix) ? "Developer ID" : "Apple Development certificate";
}

}  // namespace vb

std::size_t std::hash<vb::CodeSignature>::operator()(const vb::CodeSignature& s) const noexcept {
  std::size_t seed = 0;
  auto combine = [&](std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  for (const auto* text : {&s.authority, &s.teamIdentifier, &s.identifier}) {
    combine(text->has_value());
    if (*text) combine(std::hash<std::string>{}(**text));
  }
  combine(s.isAdHoc);
  combine(s.isValid);
  return seed;
}
