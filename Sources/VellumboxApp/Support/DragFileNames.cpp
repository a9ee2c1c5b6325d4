/*
 * Makes file names out of message subjects and attachment names, and picks a symbol for an
 * attachment's type. Names pass through small steps: separators are replaced, blanks and leading
 * dots removed, then the text is cut by characters and by bytes. The character limit keeps names
 * readable, the byte limit makes them fit a file name; neither cut splits a UTF-8 character. A
 * fallback name steps in when nothing is left.
 */
#include "VellumboxApp/Support/DragFileNames.h"

#include <algorithm>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

// A fixed ASCII set, independent of the locale; a no-break space is not a blank here.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// Text made up of dots alone, such as "..", becomes empty, and the callers then use their fallback
// name.
std::string withoutLeadingDots(std::string text) {
  const std::size_t dots = text.find_first_not_of('.');
  return dots == std::string::npos ? std::string() : text.substr(dots);
}

// Number of UTF-8 characters (code points) in `text`.
std::size_t characterCount(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx; counting all the others counts each character once,
  // so "é" with its two bytes is 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `limit` characters of `text`.
std::string firstCharacters(std::string_view text, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    // The cut falls where the first surplus character begins. For "aéb" and a limit of 2 that is
    // byte 3, which keeps both bytes of "é".
    if (seen == limit) return std::string(text.substr(0, at));
    ++seen;
  }
  return std::string(text);
}

// Separators as "-", control characters as blanks.
std::string withoutSeparators(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (char c : text) {
    // Plain char may be signed; without the cast the bytes of non-ASCII characters would be
    // negative, pass the test below 0x20 and turn into blanks.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == ':' || c == '\\')
      name += '-';
    else if (byte < 0x20 || byte == 0x7F)
      name += ' ';
    else
      name += c;
  }
  return name;
}

// The dot counts too, so up to 15 bytes may follow it; a longer tail is taken as part of the name.
constexpr std::size_t maximumExtensionBytes = 16;
constexpr std::size_t maximumAttachmentNameCharacters = 120;

}  // namespace

std::string cutToBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut lies inside
  // a character and moves back: "aé" cut to 2 bytes gives "a".
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

namespace {

constexpr std::string_view emlExtension = ".eml";

// A message file's base name cut so that it fits with ".eml" in a file name; cutting may
// uncover trailing blanks, and a name never ends in one.
std::string fittingWithExtension(std::string_view base) {
  return trimmed(cutToBytes(base, maximumFileNameBytes - emlExtension.size()));
}

}  // namespace

// "Re: Offer/2024" becomes "Re- Offer-2024.eml". The fallback is tested last, since cleaning and
// trimming can each empty the name.
std::string dragFileName(std::string_view subject) {
  std::string name =
      fittingWithExtension(firstCharacters(withoutLeadingDots(trimmed(withoutSeparators(subject))), 100));
  if (name.empty()) name = "message";
  return name + std::string(emlExtension);
}

// Returns the name without ".eml" but keeps room for it, so the caller can append it. It replaces
// more punctuation than dragFileName and stops at 80 characters.
std::string emlName(std::string_view subject) {
  std::string name = subject.empty() ? std::string("message") : std::string(subject);
  for (char& c : name)
    if (std::string_view("/\\:?%*|\"<>").find(c) != std::string_view::npos) c = '-';
  name = withoutLeadingDots(trimmed(name));
  if (name.empty()) name = "message";
  return fittingWithExtension(characterCount(name) > 80 ? firstCharacters(name, 80) : name);
}

std::string attachmentFileName(std::string_view name, std::string_view extension, std::size_t position) {
  const std::string fallback = "attachment-" + std::to_string(position + 1);
  std::string base = withoutLeadingDots(trimmed(withoutSeparators(name)));
  std::string suffix;
  // `extension` counts only for a name without any dot and is expected without its own dot.
  // "report.pdf" splits into "report" and ".pdf".
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) {
    // A long name is cut in its base, so that it keeps the extension it opens by.
    if (base.size() - dot <= maximumExtensionBytes) {
      suffix = base.substr(dot);
      base.resize(dot);
    }
  } else if (!extension.empty()) {
    suffix = "." + std::string(extension);
  }
  // The suffix is taken off both limits first: with ".pdf" the base may have 116 characters.
  base = trimmed(cutToBytes(unicode::prefixCharacters(base, maximumAttachmentNameCharacters - characterCount(suffix)),
                            maximumFileNameBytes - suffix.size()));
  // An empty name with extension "pdf" at position 0 gives "attachment-1.pdf".
  return (base.empty() ? fallback : base) + suffix;
}

std::string numberedFileName(std::string_view name, int number) {
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts a hidden file's name, not an extension: ".profile" becomes
  // ".profile 2", while "report.pdf" becomes "report 2.pdf".
  const bool hasExtension = dot != std::string_view::npos && dot > 0;
  const std::string_view base = hasExtension ? name.substr(0, dot) : name;
  const std::string_view extension = hasExtension ? name.substr(dot) : std::string_view();
  const std::string suffix = " " + std::to_string(number) + std::string(extension);
  // The sizes are unsigned, so the comparison keeps the subtraction from wrapping round to a huge
  // number.
  const std::size_t room = maximumFileNameBytes > suffix.size() ? maximumFileNameBytes - suffix.size() : 0;
  return cutToBytes(base, room) + suffix;
}

std::string_view attachmentDragSymbol(std::string_view mimeType) {
  struct Rule {
    bool prefix;
    std::string_view text;
    std::string_view symbol;
  };
  // Order matters: an OOXML spreadsheet type also contains "document".
  static constexpr Rule rules[] = {
      {true, "image/", "photo"},          {false, "pdf", "doc.richtext"},     {true, "audio/", "waveform"},
      {true, "video/", "film"},           {false, "zip", "doc.zipper"},       {false, "compressed", "doc.zipper"},
      {false, "spreadsheet", "tablecells"}, {false, "excel", "tablecells"}, {false, "csv", "tablecells"},
      {false, "word", "doc.text"},        {false, "document", "doc.text"},
  };
  // The first match wins, by prefix or anywhere in the type: "application/gzip" matches "zip".
  // Case matters, so types are expected in lower case.
  for (const Rule& rule : rules)
    if (rule.prefix ? mimeType.starts_with(rule.text) : mimeType.find(rule.text) != std::string_view::npos)
      return rule.symbol;
  return "paperclip";
}

}  // namespace vb
