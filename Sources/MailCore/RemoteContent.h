#pragma once
// Remote content of HTML bodies: which references would make a viewer fetch something
// from a web server (and which images look like tracking pixels), and removal of the
// hints that make a browser connect on its own ("ping" attributes, "link" elements).
// Pure functions of their text; nothing here fails or throws.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

struct RemoteReference {
  enum class Kind { image, style, font, script, frame, other };
  static constexpr std::array allKinds{Kind::image, Kind::style, Kind::font,
                                       Kind::script, Kind::frame, Kind::other};

  std::string url;   // normalised: trimmed, "&amp;" → "&", "https:" before "//"
  std::string host;  // lower-cased host of url
  Kind kind = Kind::other;
  bool looksLikeTracker = false;

  RemoteReference() = default;
  RemoteReference(std::string url, std::string host, Kind kind, bool looksLikeTracker)
      : url(std::move(url)), host(std::move(host)), kind(kind), looksLikeTracker(looksLikeTracker) {}

  bool operator==(const RemoteReference&) const = default;
};

// Stored text ("image", "style", …) and the word shown to people ("stylesheet", "resource", …).
std::string_view rawValue(RemoteReference::Kind kind);
std::optional<RemoteReference::Kind> remoteReferenceKindFromRaw(std::string_view text);
std::string_view label(RemoteReference::Kind kind);

struct RemoteReferenceHash {
  std::size_t operator()(const RemoteReference& r) const;
};

struct RemoteContentSummary {
  std::vector<RemoteReference> references;  // in the order found

  RemoteContentSummary() = default;
  explicit RemoteContentSummary(std::vector<RemoteReference> references)
      : references(std::move(references)) {}

  bool isEmpty() const { return references.empty(); }
  std::ptrdiff_t count() const { return static_cast<std::ptrdiff_t>(references.size()); }
  std::ptrdiff_t trackerCount() const;
  // Images that are not flagged as trackers.
  std::ptrdiff_t imageCount() const;
  // Distinct non-empty hosts, most references first, ties in code-point order.
  std::vector<std::string> hosts() const;

  bool operator==(const RemoteContentSummary&) const = default;
};

class RemoteContentScanner {
 public:
  RemoteContentScanner() = delete;

  struct Tag {
    std::string name;                               // lower-cased
    std::map<std::string, std::string> attributes;  // lower-cased name → raw value
    bool operator==(const Tag&) const = default;
  };

  // Every remote reference of an HTML body.
  static RemoteContentSummary scan(std::string_view html);

  // The body without "ping" attributes on links and without "link" elements (style
  // sheets stay when keepingStyleSheets is set). Fails closed: should a pattern match
  // run out of its limits, a plain scan removes every "link" element and ping instead.
  static std::string withoutConnectionHints(std::string_view html, bool keepingStyleSheets);

  // Numeric and the five named character references decoded; others left as written.
  static std::string decodingCharacterReferences(std::string_view text);

  static bool isTracker(const Tag& tag, std::string_view url, RemoteReference::Kind kind);
  static std::vector<Tag> tags(std::string_view html);
  static std::vector<std::string> cssURLs(std::string_view style);
  // (normalised address, host), or none when the address is not a remote one.
  static std::optional<std::pair<std::string, std::string>> normalize(std::string_view raw);
  static std::string withoutPings(std::string_view html);
  static bool isStyleSheet(std::string_view linkElement);
};

}  // namespace vb

template <>
struct std::hash<vb::RemoteReference> {
  std::size_t operator()(const vb::RemoteReference& r) const { return vb::RemoteReferenceHash{}(r); }
};
