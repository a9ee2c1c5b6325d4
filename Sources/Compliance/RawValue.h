#pragma once
// Enumerations with text values: each one specialises these for itself, next to its
// `rawValue` overload, so callers write `vb::fromRaw<ComplianceRegime>("ch-gebuev")`.
#include <optional>
#include <string_view>

namespace vb {

// The case whose text value equals `text` exactly (letter case included), or none.
template <typename E>
std::optional<E> fromRaw(std::string_view text);

}  // namespace vb
