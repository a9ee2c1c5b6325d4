#pragma once
// The rules of sender pictures that need no network: the cache key of an address (which is
// also its Gravatar hash), the Gravatar path, the sender's domain and the logo address a
// domain's BIMI record names, and how long cached answers count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb::senderimage {

// How long a picture, and a recorded absence of one, count on disk.
inline constexpr double hitLifetimeSeconds = 2'592'000;
inline constexpr double missLifetimeSeconds = 604'800;
// The largest response body taken as a picture.
inline constexpr std::int64_t maximumBytes = 524'288;
// Below the per-user cache folder.
inline constexpr const char* cacheSubfolder = "ch.brackenfield.vellumbox/sender-images";
inline constexpr const char* gravatarHost = "gravatar.com";

// SHA-256, in 64 lower-case hex digits, of the address with spaces and tabs trimmed from
// both ends and lower-cased. Line breaks are not trimmed.
std::string key(std::string_view address);
// "/avatar/<key>?s=128&d=404": a 128-pixel picture, or the not-found status when there is none.
std::string gravatarPathAndQuery(std::string_view address);

// The last non-empty piece of the address split at "@", as written; nothing when none.
std::optional<std::string> domain(std::string_view address);
// Whether a domain may go into a DNS question: a dot inside, no leading dot, at most 253
// characters, no space or control character. Anything else in a From header is refused
// rather than asked about.
bool isLookupDomain(std::string_view domain);
// The logo address of a BIMI record: the first ";"-separated tag (trimmed of spaces and
// tabs) that begins with "l=" in any letter case, without those two characters. Only an
// address whose scheme is exactly "https" with a host counts.
std::optional<std::string> bimiLogoAddress(std::string_view record);

// Whether a cache file of the given age, in seconds, still counts.
inline bool isFresh(double ageSeconds, double lifetimeSeconds) { return ageSeconds < lifetimeSeconds; }

}  // namespace vb::senderimage
