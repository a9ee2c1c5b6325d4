#pragma once
// Everything the loopback receiver sends to the browser during an OAuth sign-in: the
// page shown after the provider's redirect, the status JSON that page polls while the
// new mailbox is checked, the page language and the logo. Pages are self-contained
// (inline style, script and logo), follow the light or dark appearance, and exist in
// English, German, French, Italian and Spanish.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb::SignInPage {

enum class OutcomeKind { checking, refused, closed };
struct Outcome {
  OutcomeKind kind;
  std::optional<std::string> detail;  // the provider's words, for `refused`
  static Outcome checking() { return {OutcomeKind::checking, std::nullopt}; }
  static Outcome refused(std::optional<std::string> detail) { return {OutcomeKind::refused, std::move(detail)}; }
  static Outcome closed() { return {OutcomeKind::closed, std::nullopt}; }
};

// The first of the preferred language tags ("de-CH", "fr_FR") whose language is one of
// "en", "de", "fr", "it", "es"; "en" when none is.
std::string language(const std::vector<std::string>& preferredTags);
// The user's preferred language tags from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in
// that order ("de_CH.UTF-8" gives "de_CH").
std::vector<std::string> preferredLanguages();

// The page of an outcome; a retry URL adds the "Close" and "Try again" buttons. A key
// the table lacks falls back to English.
std::string html(const Outcome& outcome, const std::optional<std::string>& retryURL, std::string_view language);
// One line of JSON: state ("checking", "connected", "failed"), detail and the texts the
// page paints with, in that key order.
std::string statusJSON(std::string_view state, std::string_view detail, std::string_view language);

// The logo, one SVG document with a 1024 by 1024 view box.
std::string_view logoSVG();

// Text safe inside HTML: & < > " and ' escaped.
std::string escape(std::string_view text);
// Text safe inside a JSON string that sits in a page: no literal < > &, every control
// character escaped.
std::string escapeJSONString(std::string_view text);

}  // namespace vb::SignInPage
