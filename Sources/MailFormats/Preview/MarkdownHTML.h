#pragma once
// A Markdown attachment as a complete, self-contained HTML page for a web view: its
// Content-Security-Policy allows no script, no remote resource, no form target and no
// base address. Web, mail and in-page links stay anchors; every other link and every
// image becomes an inert, labelled span; raw HTML keeps only a fixed set of formatting
// tags and attributes and shows everything else as text. Parsed with cmark-gfm (tables
// and strikethrough); its tree is walked here, its own HTML renderer is never used.
//
// cmark-gfm fills every row of a table up to the header's width, so n short rows under a
// header of n columns make n² cells from a few bytes. The cells a text can make are
// counted before the library runs and charged to a work meter of tableCellBudget for
// the text's size; a text whose tables would overrun it is parsed without the table
// extension, its tables shown as the lines they are written in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

struct MarkdownHTML {
  MarkdownHTML() = delete;

  static constexpr std::string_view policy =
      "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
  static const std::set<std::string, std::less<>>& formattingTags();
  static const std::set<std::string, std::less<>>& formattingAttributes();

  static constexpr WorkMeter::Budget tableCellBudget{.factor = 4, .allowance = 4096};

  // At least as many cells as the tables of `markdown` hold once cmark-gfm has filled
  // their rows: for each delimiter row ("| --- | :-: |"), its columns times the lines up
  // to the next blank one, whatever block they sit in.
  static std::uint64_t tableCellsAtMost(std::string_view markdown);

  // The whole page; nothing when the body cannot be made.
  static std::optional<std::string> page(std::string_view markdown);
  // The HTML body; nothing only when the parser fails.
  static std::optional<std::string> html(std::string_view markdown);
  // Markdown bytes as text: UTF-16 with a byte-order mark, else UTF-8, else Windows-1252.
  // With `cutShort` (only the first part of a file was read) an incomplete last character
  // is dropped first. Never fails.
  static std::string text(ByteView bytes, bool cutShort);

  // Raw HTML with only the formatting tags and attributes kept; the rest shown as text.
  static std::string formatting(std::string_view rawHTML);
  // A heading's identifier: lower-cased letters, marks, digits, "_" and "-", blanks as "-".
  static std::string slug(std::string_view heading);
  // The end of the last whole UTF-8 character.
  static std::size_t completeUTF8End(ByteView bytes);
  // "&", "<", ">" and the double quote as entities.
  static std::string escaped(std::string_view text);
};

}  // namespace vb
