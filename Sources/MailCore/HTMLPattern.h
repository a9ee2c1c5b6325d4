#pragma once
// A regular expression (PCRE2, Unicode properties, invalid UTF-8 tolerated) for reading
// and rewriting HTML and CSS: message bodies before they are printed, the tags a Markdown
// text may keep. Every match runs under limits. A pattern that cannot be compiled, or a
// match that exceeds the limits, finds nothing: the text the caller rewrites stays as it
// was, and hostile input ends a walk instead of stalling it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

class HTMLPattern {
 public:
  enum Options : unsigned { none = 0, ignoringCase = 1, dotMatchesLineBreaks = 2 };

  explicit HTMLPattern(std::string_view source, unsigned options = ignoringCase);
  ~HTMLPattern();
  HTMLPattern(const HTMLPattern&) = delete;
  HTMLPattern& operator=(const HTMLPattern&) = delete;

  struct Match {
    std::size_t begin = 0;
    std::size_t end = 0;
    // Byte ranges of the capture groups, from group 1; absent for a group that took nothing.
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;
  };

  // The first match that starts at or after `from`.
  std::optional<Match> find(std::string_view text, std::size_t from = 0) const;
  // Every match in order, none overlapping.
  std::vector<Match> matches(std::string_view text) const;
  // Each match replaced by what `replacement` makes of it.
  std::string replacing(std::string_view text, const std::function<std::string(const Match&)>& replacement) const;
  // Each match replaced by a fixed text.
  std::string replacing(std::string_view text, std::string_view replacement) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace vb
