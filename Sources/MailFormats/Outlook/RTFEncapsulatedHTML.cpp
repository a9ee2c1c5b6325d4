#include "MailFormats/Outlook/RTFEncapsulatedHTML.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailFormats/Outlook/CodePage.h"

namespace vb::RTFEncapsulatedHTML {

namespace {

constexpr std::array<std::string_view, 34> skippedDestinations = {
    "colortbl", "stylesheet", "info",     "pict",        "object",     "themedata",  "colorschememapping",
    "latentstyles", "datastore", "generator", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl",
    "mmathPr",  "wgrffmtfilter", "filetbl", "revtbl",    "header",     "footer",     "footnote",
    "pgdsctbl", "defchp",     "defpap",   "userprops",   "nonshppict", "shppict",    "fldinst",
    "pntext",   "pntxta",     "pntxtb",   "listtext",    "bkmkstart",  "bkmkend"};

bool isASCIILetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

int hexValue(char32_t c) {
  if (isDigit(c)) return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// A control word's letters and its parameter text ("-" and digits) from `at`.
struct Word {
  std::string letters;
  std::string parameterText;
  std::size_t end = 0;
};

Word scanWord(const std::u32string& text, std::size_t at) {
  Word word;
  std::size_t i = at;
  while (i < text.size() && isASCIILetter(text[i])) word.letters.push_back(static_cast<char>(text[i++]));
  if (i < text.size() && text[i] == '-') word.parameterText.push_back(static_cast<char>(text[i++]));
  while (i < text.size() && isDigit(text[i])) word.parameterText.push_back(static_cast<char>(text[i++]));
  word.end = i;
  return word;
}

}  // namespace

bool carriesHTML(std::string_view rtf) {
  std::u32string text = unicode::decodeUTF8(rtf);
  if (text.size() > 4096) text.resize(4096);
  bool braceSeen = false;
  int words = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '{') {
      if (braceSeen) return false;
      braceSeen = true;
      ++i;
    } else if (c == '\\') {
      Word word = scanWord(text, i + 1);
      if (word.letters.empty()) {
        i += 2;
        continue;
      }
      i = word.end;
      ++words;
      if (word.letters == "fromhtml" && word.parameterText == "1") return true;
      if (words >= 10) return false;
    } else {
      return false;
    }
  }
  return false;
}

std::optional<std::int64_t> codePage(std::int64_t charset) {
  switch (charset) {
    case 0: case 1: case 2: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return std::nullopt;
  }
}

Reader::Reader(std::u32string text, Mode mode) : text_(std::move(text)), mode_(mode) {}

bool Reader::dropsEverything() const {
  return state_.destination == Destination::fontTable || state_.destination == Destination::skipped;
}

bool Reader::passes() const {
  switch (state_.destination) {
    case Destination::fontTable:
    case Destination::skipped:
      return false;
    case Destination::htmltag:
      return mode_ == Mode::html;
    case Destination::document:
      return mode_ == Mode::text || !state_.suppressed;
  }
  return false;
}

std::int64_t Reader::currentCodePage() const {
  if (state_.destination == Destination::htmltag) return defaultCodePage_;
  const std::optional<std::int64_t> font = state_.font ? state_.font : defaultFont_;
  if (font) {
    auto found = fontCodePages_.find(*font);
    if (found != fontCodePages_.end()) return found->second;
  }
  return defaultCodePage_;
}

void Reader::flush() {
  if (pending_.empty()) return;
  const std::uint32_t codepage =
      pendingCodePage_ >= 1 && pendingCodePage_ <= 65535 ? static_cast<std::uint32_t>(pendingCodePage_) : 1252;
  out_ += CodePage::decode(pending_, codepage);
  pending_.clear();
}

void Reader::emitCharacter(char32_t c) {
  highSurrogate_.reset();
  if (!passes()) return;
  flush();
  out_ += unicode::encodeUTF8(c);
}

void Reader::emitByte(std::uint8_t b) {
  highSurrogate_.reset();
  if (!passes()) return;
  const std::int64_t codepage = currentCodePage();
  if (!pending_.empty() && pendingCodePage_ != codepage) flush();
  pending_.push_back(static_cast<char>(b));
  pendingCodePage_ = codepage;
}

void Reader::lineBreak() {
  highSurrogate_.reset();
  if (!passes()) return;
  flush();
  out_ += mode_ == Mode::html ? "\r\n" : "\n";
}

std::string Reader::run() {
  while (index_ < text_.size()) {
    const char32_t c = text_[index_];
    if (c == '\n' || c == '\r') {
      ++index_;
    } else if (c == '\\') {
      readControl();
    } else if (c == '{') {
      stack_.push_back(state_);
      atGroupStart_ = true;
      skip_ = 0;
      ++index_;
    } else if (c == '}') {
      flush();
      if (!stack_.empty()) {
        state_ = stack_.back();
        stack_.pop_back();
      }
      atGroupStart_ = false;
      skip_ = 0;
      ++index_;
    } else {
      atGroupStart_ = false;
      ++index_;
      if (skip_ > 0) {
        --skip_;
      } else if (!dropsEverything()) {
        if (c < 0x80 || c > 0xFF)
          emitCharacter(c);
        else
          emitByte(static_cast<std::uint8_t>(c));
      }
    }
  }
  flush();
  return std::move(out_);
}

std::pair<std::string, std::optional<std::int64_t>> Reader::readWord() {
  Word word = scanWord(text_, index_);
  index_ = word.end;
  if (index_ < text_.size() && text_[index_] == ' ') ++index_;
  std::optional<std::int64_t> parameter;
  if (!word.parameterText.empty() && word.parameterText != "-")
    parameter = parseInteger<std::int64_t>(word.parameterText);
  return {std::move(word.letters), parameter};
}

void Reader::readControl() {
  ++index_;
  if (index_ >= text_.size()) return;
  const bool wasAtGroupStart = atGroupStart_;
  atGroupStart_ = false;
  const char32_t c = text_[index_];
  switch (c) {
    case '\\':
    case '{':
    case '}':
      ++index_;
      if (skip_ > 0)
        --skip_;
      else
        emitCharacter(c);
      return;
    case '_':
      ++index_;
      emitCharacter(U'\u2011');
      return;
    case '~':
      ++index_;
      emitCharacter(U'\u00A0');
      return;
    case '\'': {
      const std::size_t digits = index_ + 1;
      index_ = std::min(text_.size(), index_ + 3);
      if (digits + 2 > text_.size()) return;
      const int high = hexValue(text_[digits]), low = hexValue(text_[digits + 1]);
      if (high < 0 || low < 0) return;
      if (skip_ > 0)
        --skip_;
      else if (!dropsEverything())
        emitByte(static_cast<std::uint8_t>(high * 16 + low));
      return;
    }
    case '*': {
      ++index_;
      while (index_ < text_.size() && (text_[index_] == ' ' || text_[index_] == '\r' || text_[index_] == '\n'))
        ++index_;
      if (index_ < text_.size() && text_[index_] == '\\' && scanWord(text_, index_ + 1).letters == "htmltag") {
        state_.destination = Destination::htmltag;
        ++index_;
        readWord();
      } else {
        state_.destination = Destination::skipped;
      }
      return;
    }
    case '\n':
      ++index_;
      lineBreak();
      return;
    case '\r':
      ++index_;
      if (index_ < text_.size() && text_[index_] == '\n') ++index_;
      lineBreak();
      return;
    default:
      break;
  }
  if (isASCIILetter(c)) {
    auto [word, parameter] = readWord();
    control(word, parameter, wasAtGroupStart);
  } else if (!u_isalpha(static_cast<UChar32>(c))) {
    ++index_;
  }
  // A letter outside ASCII names no control word; it is read as text next.
}

void Reader::control(const std::string& word, std::optional<std::int64_t> parameter, bool atGroupStart) {
  if (atGroupStart) {
    if (word == "fonttbl") {
      state_.destination = Destination::fontTable;
      return;
    }
    if (std::find(skippedDestinations.begin(), skippedDestinations.end(), word) != skippedDestinations.end()) {
      state_.destination = Destination::skipped;
      return;
    }
  }
  const bool inFontTable = state_.destination == Destination::fontTable;
  if (word == "ansicpg") {
    if (parameter) defaultCodePage_ = *parameter;
  } else if (word == "deff") {
    defaultFont_ = parameter;
  } else if (word == "f") {
    (inFontTable ? fontBeingDefined_ : state_.font) = parameter;
  } else if (word == "fcharset") {
    if (inFontTable && fontBeingDefined_ && parameter)
      if (auto page = codePage(*parameter)) fontCodePages_[*fontBeingDefined_] = *page;
  } else if (word == "cpg") {
    if (inFontTable && fontBeingDefined_ && parameter) fontCodePages_[*fontBeingDefined_] = *parameter;
  } else if (word == "htmlrtf") {
    state_.suppressed = !parameter || *parameter != 0;
  } else if (word == "uc") {
    state_.unicodeFallback = parameter ? std::clamp<std::int64_t>(*parameter, 0, 16) : 1;
  } else if (word == "u") {
    if (parameter) unicodeEscape(*parameter);
  } else if (word == "par" || word == "line" || word == "sect") {
    lineBreak();
  } else if (word == "tab") {
    emitCharacter(U'\t');
  } else if (word == "lquote") {
    emitCharacter(U'\u2018');
  } else if (word == "rquote") {
    emitCharacter(U'\u2019');
  } else if (word == "ldblquote") {
    emitCharacter(U'\u201C');
  } else if (word == "rdblquote") {
    emitCharacter(U'\u201D');
  } else if (word == "emdash") {
    emitCharacter(U'\u2014');
  } else if (word == "endash") {
    emitCharacter(U'\u2013');
  } else if (word == "bullet") {
    emitCharacter(U'\u2022');
  } else if (word == "bin") {
    if (parameter && *parameter > 0)
      index_ = static_cast<std::size_t>(
          std::min<std::uint64_t>(text_.size(), index_ + static_cast<std::uint64_t>(*parameter)));
  }
}

void Reader::unicodeEscape(std::int64_t value) {
  if (value < 0) value += 65536;
  if (value < 0 || value > 0xFFFFFFFFll) {
    highSurrogate_.reset();
  } else if (value >= 0xD800 && value <= 0xDBFF) {
    highSurrogate_ = static_cast<std::uint32_t>(value);
  } else if (value >= 0xDC00 && value <= 0xDFFF) {
    if (highSurrogate_) {
      const char32_t scalar = 0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (static_cast<std::uint32_t>(value) - 0xDC00);
      emitCharacter(scalar);
    }
  } else if (value != 0 && value <= 0x10FFFF) {
    emitCharacter(static_cast<char32_t>(value));
  }
  skip_ = state_.unicodeFallback;
}

}  // namespace vb::RTFEncapsulatedHTML
