#pragma once
// RTF bodies of Outlook items: the HTML that Outlook encapsulates in RTF (MS-OXRTFEX:
// \fromhtml1 in the header, markup in \*\htmltag groups, RTF-only text between \htmlrtf
// and \htmlrtf0), and the visible text of any RTF.
//
// One small reader serves both. It knows destinations, font code pages (\ansicpg,
// \deff, \f, \fcharset, \cpg), the escapes \'XX, \uN and \\ \{ \}, and a handful of
// character control words; every other control word is ignored. \'XX bytes and 8-bit
// characters are decoded in the code page of the current font (its \fcharset or \cpg),
// else of \ansicpg; inside \*\htmltag groups always in \ansicpg. An unknown code page
// reads as Windows-1252. It never fails.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::RTFEncapsulatedHTML {

enum class Mode { html, text };

// True when \fromhtml1 is among the first ten control words of the header, before any
// nested group or text (only the first 4096 characters are looked at).
bool carriesHTML(std::string_view rtf);

// The Windows code page of an RTF font character set (\fcharset); nothing for a value
// without one.
std::optional<std::int64_t> codePage(std::int64_t charset);

class Reader {
 public:
  Reader(std::u32string text, Mode mode);
  // HTML mode: the encapsulated HTML (\par as CR LF). Text mode: the document text
  // (\par as LF), without font table, skipped destinations and \*\htmltag groups.
  std::string run();

 private:
  enum class Destination { document, htmltag, fontTable, skipped };
  struct State {
    Destination destination = Destination::document;
    bool suppressed = false;
    std::optional<std::int64_t> font;
    std::int64_t unicodeFallback = 1;
  };

  bool passes() const;
  bool dropsEverything() const;
  std::int64_t currentCodePage() const;
  void emitCharacter(char32_t c);
  void emitByte(std::uint8_t b);
  void lineBreak();
  void flush();
  void readControl();
  std::pair<std::string, std::optional<std::int64_t>> readWord();
  void control(const std::string& word, std::optional<std::int64_t> parameter, bool atGroupStart);
  void unicodeEscape(std::int64_t value);

  std::u32string text_;
  Mode mode_;
  std::size_t index_ = 0;
  State state_;
  std::vector<State> stack_;
  bool atGroupStart_ = false;
  std::int64_t defaultCodePage_ = 1252;
  std::optional<std::int64_t> defaultFont_;
  std::map<std::int64_t, std::int64_t> fontCodePages_;
  std::optional<std::int64_t> fontBeingDefined_;
  std::int64_t skip_ = 0;
  std::optional<std::uint32_t> highSurrogate_;
  std::string out_;
  Bytes pending_;
  std::int64_t pendingCodePage_ = 1252;
};

}  // namespace vb::RTFEncapsulatedHTML
