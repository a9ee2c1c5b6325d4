/*
 * Decodes a property list held in memory into a tree of PropertyListValue, choosing the decoder by
 * the first six bytes. The binary decoder checks the trailer first, then starts at the top object
 * and recurses through the offset table, copying each referenced object into its container. The
 * XML decoder lets expat drive a builder that keeps the open containers on a stack and attaches a
 * value to its parent when its element ends. Both give nothing for input they refuse and charge
 * the caller's meter as they go; an exhausted meter leaves as an exception instead.
 */
#include "MailFormats/Import/PropertyList.h"

#include <expat.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "Foundation/Base64.h"
#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"

namespace vb::PropertyList {

namespace {

// Swaps the bytes of each pair, so that 00 41 becomes 41 00, and leaves the decoding and repair to
// the little-endian routine. A last odd byte would stay in place, but the caller passes two bytes
// per unit.
std::string utf16BigEndian(ByteView bytes) {
  std::string swapped(bytes);
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return unicode::repairUTF16LE(swapped);
}

// Folds the bytes in from the most significant one: 01 02 gives 258. Only 64 bits are kept, so
// more than eight bytes would lose the leading ones.
std::uint64_t bigEndian(ByteView bytes) {
  std::uint64_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

// Expects exactly 4 or 8 bytes; the callers check the size first. Four are read as a float and
// widened.
double bigEndianReal(ByteView bytes) {
  if (bytes.size() == 4) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(bytes))));
  return std::bit_cast<double>(bigEndian(bytes));
}

class BinaryReader {
 public:
  // What the values read cost the meter: one unit per value and per container entry, and
  // two per byte of text or data. Objects that the binary form shares are charged each
  // time they are copied, so a list of references to one large string stops at the meter
  // instead of filling the memory.
  BinaryReader(ByteView data, int maximumDepth, WorkMeter& meter)
      : data_(data), maximumDepth_(maximumDepth), meter_(meter) {}

  // Checks the trailer and sets the sizes that the private methods rely on, so it has to run
  // before any of them.
  std::optional<PropertyListValue> read() {
    constexpr std::size_t trailerSize = 32;
    // The smallest size let through is 40 bytes, which keeps the subtraction that finds the
    // trailer from wrapping.
    if (data_.size() < 8 + trailerSize || data_.substr(0, 8) != "bplist00") return std::nullopt;
    const ByteView trailer = data_.substr(data_.size() - trailerSize);
    offsetSize_ = static_cast<unsigned char>(trailer[6]);
    referenceSize_ = static_cast<unsigned char>(trailer[7]);
    objectCount_ = bigEndian(trailer.substr(8, 8));
    const std::uint64_t top = bigEndian(trailer.substr(16, 8));
    tableStart_ = bigEndian(trailer.substr(24, 8));
    const std::uint64_t tableLimit = data_.size() - trailerSize;
    if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) return std::nullopt;
    // The table must start after the signature and end before the trailer. Dividing the room by
    // the entry size avoids a product that could overflow: with 10 bytes of room and 2-byte
    // offsets, at most 5 objects pass.
    if (tableStart_ < 8 || tableStart_ > tableLimit || objectCount_ == 0 || top >= objectCount_ ||
        objectCount_ > (tableLimit - tableStart_) / offsetSize_)
      return std::nullopt;
    return object(top, 0);
  }

 private:
  // A count that may follow the marker as an integer object (low nibble 15).
  std::optional<std::uint64_t> count(std::uint8_t marker, std::uint64_t& at) const {
    // Moves `at` past the integer object when there is one, so the caller finds the contents
    // there. Marker 0x5F followed by 10 14 gives 20 and advances `at` by two; marker 0x53 gives 3
    // and leaves it alone.
    const std::uint64_t small = marker & 0x0F;
    if (small != 0x0F) return small;
    if (at >= tableStart_) return std::nullopt;
    const auto intMarker = static_cast<std::uint8_t>(data_[at]);
    // Only integers of 1, 2, 4 or 8 bytes are taken as a count, so the value fits 64 bits.
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return std::nullopt;
    const std::uint64_t width = std::uint64_t{1} << (intMarker & 0x0F);
    if (width > tableStart_ - at - 1) return std::nullopt;
    const std::uint64_t value = bigEndian(data_.substr(at + 1, width));
    at += 1 + width;
    return value;
  }

  // `length` bytes at `at`, when they lie before the offset table.
  std::optional<ByteView> span(std::uint64_t at, std::uint64_t length) const {
    // Compared by subtraction, because `at + length` could wrap around for a huge length.
    if (at > tableStart_ || length > tableStart_ - at) return std::nullopt;
    return data_.substr(at, length);
  }

  // Reads the object number in slot `index` of the reference list that begins at `at`.
  std::optional<std::uint64_t> reference(std::uint64_t at, std::uint64_t index) const {
    auto bytes = span(at + index * referenceSize_, referenceSize_);
    if (!bytes) return std::nullopt;
    return bigEndian(*bytes);
  }

  // Copies out the object numbered `index`, with everything it refers to. `depth` is the number of
  // containers around it; as containers are refused at maximumDepth_, one that refers back to
  // itself ends there instead of recursing forever.
  std::optional<PropertyListValue> object(std::uint64_t index, int depth) {
    if (index >= objectCount_) return std::nullopt;
    meter_.charge(1);
    // This read stays inside the data because read() has checked that the table holds objectCount_
    // entries.
    std::uint64_t at = bigEndian(data_.substr(tableStart_ + index * offsetSize_, offsetSize_));
    if (at < 8 || at >= tableStart_) return std::nullopt;
    const auto marker = static_cast<std::uint8_t>(data_[at++]);
    const int low = marker & 0x0F;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08 || marker == 0x09) return PropertyListValue{marker == 0x09};
        return std::nullopt;  // null and fill bytes are no values
      case 0x1: {
        // Sizes run from 1 to 16 bytes. Those below 8 bytes are not sign-extended: a single byte
        // FF reads as 255.
        if (low > 4) return std::nullopt;
        auto bytes = span(at, std::uint64_t{1} << low);
        if (!bytes) return std::nullopt;
        // 8-byte integers are signed; a 16-byte one keeps its low 64 bits.
        return PropertyListValue{static_cast<std::int64_t>(bigEndian(bytes->substr(bytes->size() > 8 ? 8 : 0)))};
      }
      case 0x2: {
        if (low != 2 && low != 3) return std::nullopt;
        auto bytes = span(at, std::uint64_t{1} << low);
        if (!bytes) return std::nullopt;
        return PropertyListValue{bigEndianReal(*bytes)};
      }
      case 0x3: {
        auto bytes = span(at, 8);
        if (marker != 0x33 || !bytes) return std::nullopt;
        const double seconds = bigEndianReal(*bytes);
        // Infinities and NaN name no point in time, so they make the list unreadable.
        if (!std::isfinite(seconds)) return std::nullopt;
        return PropertyListValue{Date::fromReferenceDate(seconds)};
      }
      case 0x4: case 0x5: case 0x6: case 0x7: {
        auto length = count(marker, at);
        if (!length) return std::nullopt;
        const bool wide = marker >> 4 == 0x6;
        // The count is in two-byte units; this bound keeps the doubling below from overflowing.
        if (wide && *length > tableStart_ / 2) return std::nullopt;
        auto bytes = span(at, wide ? *length * 2 : *length);
        if (!bytes) return std::nullopt;
        // Charged before the copy is made, so an exhausted meter throws before the memory is
        // taken.
        meter_.charge(bytes->size() * 2);
        switch (marker >> 4) {
          case 0x4: return PropertyListValue{PropertyListValue::Data{Bytes(*bytes)}};
          case 0x5: return PropertyListValue{asciiScalarString(*bytes)};
          case 0x6: return PropertyListValue{utf16BigEndian(*bytes)};
          default: return PropertyListValue{unicode::repairUTF8(*bytes)};
        }
      }
      case 0xA: case 0xD: {
        if (depth >= maximumDepth_) return std::nullopt;
        auto length = count(marker, at);
        const bool dictionary = marker >> 4 == 0xD;
        // The first bound keeps the byte count from overflowing. The span then covers the whole
        // reference list, which is why the loops below may dereference reference() without a test.
        if (!length || *length > tableStart_ / referenceSize_ ||
            !span(at, *length * referenceSize_ * (dictionary ? 2 : 1)))
          return std::nullopt;
        meter_.charge(*length);
        if (!dictionary) {
          PropertyListValue::Array array;
          for (std::uint64_t i = 0; i < *length; ++i) {
            auto item = object(*reference(at, i), depth + 1);
            if (!item) return std::nullopt;
            array.push_back(std::move(*item));
          }
          return PropertyListValue{std::move(array)};
        }
        PropertyListValue::Dictionary entries;
        for (std::uint64_t i = 0; i < *length; ++i) {
          auto key = object(*reference(at, i), depth + 1);
          if (!key || !std::holds_alternative<std::string>(key->value)) return std::nullopt;
          // The value references follow all the key references: with three entries, key 1 is in
          // slot 1 and its value in slot 4.
          auto item = object(*reference(at, *length + i), depth + 1);
          if (!item) return std::nullopt;
          // When a key occurs twice, the later value replaces the earlier one.
          entries.insert_or_assign(std::get<std::string>(std::move(key->value)), std::move(*item));
        }
        return PropertyListValue{std::move(entries)};
      }
      default:
        return std::nullopt;  // UIDs, sets and unknown markers
    }
  }

  ByteView data_;
  int maximumDepth_;
  WorkMeter& meter_;
  // Taken from the trailer by read(). tableStart_ also serves as the end of the area in which
  // objects may lie.
  std::uint64_t offsetSize_ = 0, referenceSize_ = 0, objectCount_ = 0, tableStart_ = 0;
};

// Builds the value while expat walks the XML form. Any element, nesting or text that the
// form does not allow stops the parser, and the whole list is unreadable.
class XMLBuilder {
 public:
  // Each element costs the meter a value's size, each byte of text one unit.
  XMLBuilder(XML_Parser parser, int maximumDepth, WorkMeter& meter)
      : parser_(parser), maximumDepth_(maximumDepth), meter_(meter) {}

  // Decides whether an element may open here. A key or simple value can hold no other element, so
  // anything opening inside one fails.
  void start(std::string_view name) {
    if (inLeaf_ || !charged(sizeof(PropertyListValue))) return fail();
    if (name == "plist") {
      if (sawPlist_ || !stack_.empty() || result_) return fail();
      sawPlist_ = true;
    } else if (name == "dict" || name == "array") {
      // The stack's size is the number of containers already open, which gives the same limit as
      // `depth` in the binary form: a maximum of 1 allows one container holding only simple
      // values.
      if (static_cast<int>(stack_.size()) >= maximumDepth_) return fail();
      Frame frame;
      frame.value.value = name == "dict" ? PropertyListValue{PropertyListValue::Dictionary{}}.value
                                         : PropertyListValue{PropertyListValue::Array{}}.value;
      stack_.push_back(std::move(frame));
    } else if (name == "key") {
      // A key must stand directly in a dictionary, and not while an earlier key still waits for
      // its value.
      if (stack_.empty() || !isDictionary(stack_.back()) || stack_.back().key) return fail();
      inLeaf_ = true;
    } else if (name == "string" || name == "data" || name == "date" || name == "integer" || name == "real" ||
               name == "true" || name == "false") {
      // A simple value in a dictionary without a key is not noticed here; add() refuses it when
      // the element ends.
      inLeaf_ = true;
    } else {
      return fail();
    }
    text_.clear();
  }

  void end(std::string_view name) {
    // Expat may still report the end of an empty element after its start handler has stopped the
    // parser. Without this test such a call could reach for a frame that was never pushed.
    if (failed_) return;
    inLeaf_ = false;
    if (name == "plist") return;
    if (name == "key") {
      stack_.back().key = std::move(text_);
      return;
    }
    if (name == "dict" || name == "array") {
      // The frame leaves the stack before add() runs, so that the finished container goes into its
      // parent and not into itself.
      Frame frame = std::move(stack_.back());
      stack_.pop_back();
      if (frame.key) return fail();  // a key without its value
      return add(std::move(frame.value));
    }
    auto value = leaf(name);
    if (!value) return fail();
    add(std::move(*value));
  }

  // Expat may deliver one run of text in several pieces, so they are appended. Outside a key or
  // simple value only white space is allowed.
  void characters(std::string_view text) {
    if (!inLeaf_) {
      if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) fail();
      return;
    }
    if (!charged(text.size())) return fail();
    text_ += text;
  }

  // The meter's failure, rethrown once expat has returned.
  std::exception_ptr exhausted() const { return exhausted_; }

  void fail() {
    // XML_FALSE makes the stop final, so the parse cannot be resumed and XML_Parse reports an
    // error.
    if (!failed_) XML_StopParser(parser_, XML_FALSE);
    failed_ = true;
  }

  std::optional<PropertyListValue> result() && {
    if (failed_ || !stack_.empty()) return std::nullopt;
    return std::move(result_);
  }

 private:
  struct Frame {
    PropertyListValue value;
    std::optional<std::string> key;  // of a dictionary, waiting for its value
  };

  // Exceptions must not cross expat's frames: the meter's is kept for later.
  bool charged(std::uint64_t units) {
    try {
      meter_.charge(units);
      return true;
    } catch (const WorkMeter::Exhausted&) {
      exhausted_ = std::current_exception();
      return false;
    }
  }

  static bool isDictionary(const Frame& frame) {
    return std::holds_alternative<PropertyListValue::Dictionary>(frame.value.value);
  }

  // Converts the collected text by element name, with "real" as the case left at the end. Only
  // "string" keeps its surrounding white space as text; numbers, dates and booleans are judged on
  // the trimmed form.
  std::optional<PropertyListValue> leaf(std::string_view name) const {
    const std::string trimmedText = unicode::trimmed(text_);
    if (name == "string") return PropertyListValue{text_};
    if (name == "true" || name == "false") {
      if (!trimmedText.empty()) return std::nullopt;
      return PropertyListValue{name == "true"};
    }
    if (name == "data") return PropertyListValue{PropertyListValue::Data{base64::decodeLenient(text_, base64::Alphabet::standard)}};
    if (name == "date") {
      auto date = iso8601::parseWholeSeconds(trimmedText);
      if (!date) return std::nullopt;
      return PropertyListValue{*date};
    }
    if (name == "integer") {
      if (auto value = parseInteger<std::int64_t>(trimmedText)) return PropertyListValue{*value};
      // Numbers above the signed range keep their 64 bits: 18446744073709551615 is stored as -1.
      if (auto value = parseInteger<std::uint64_t>(trimmedText)) return PropertyListValue{static_cast<std::int64_t>(*value)};
      return std::nullopt;
    }
    auto value = parseFiniteDouble(trimmedText);
    if (!value) return std::nullopt;
    return PropertyListValue{*value};
  }

  // Hands a finished value to the innermost open container, or makes it the result when none is
  // open. A second top-level value fails.
  void add(PropertyListValue value) {
    if (stack_.empty()) {
      if (result_) return fail();
      result_ = std::move(value);
      return;
    }
    Frame& top = stack_.back();
    if (auto* array = std::get_if<PropertyListValue::Array>(&top.value.value)) {
      array->push_back(std::move(value));
      return;
    }
    if (!top.key) return fail();
    std::get<PropertyListValue::Dictionary>(top.value.value).insert_or_assign(std::move(*top.key), std::move(value));
    // Moving the string out leaves the optional engaged, so without the reset the next key would
    // be refused.
    top.key.reset();
  }

  XML_Parser parser_;
  int maximumDepth_;
  WorkMeter& meter_;
  std::exception_ptr exhausted_;
  std::vector<Frame> stack_;
  std::optional<PropertyListValue> result_;
  std::string text_;
  bool inLeaf_ = false;
  bool sawPlist_ = false;
  bool failed_ = false;
};

// `data` is the builder that readXML registers as expat's user data.
void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) { static_cast<XMLBuilder*>(data)->start(name); }
void XMLCALL onEnd(void* data, const XML_Char* name) { static_cast<XMLBuilder*>(data)->end(name); }
// Expat's text is not NUL-terminated, so the length must go with it.
void XMLCALL onText(void* data, const XML_Char* s, int length) {
  static_cast<XMLBuilder*>(data)->characters(std::string_view(s, static_cast<std::size_t>(length)));
}
// Property lists declare no entities; one that does is refused rather than expanded.
void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
  static_cast<XMLBuilder*>(data)->fail();
}

std::optional<PropertyListValue> readXML(ByteView data, int maximumDepth, WorkMeter& meter) {
  // XML_Parse takes its length as an int, so a larger size could not be passed in one call.
  if (data.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) return std::nullopt;
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XMLBuilder builder(parser.get(), maximumDepth, meter);
  XML_SetUserData(parser.get(), &builder);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
  // The whole list goes in as the final piece, so a document that breaks off early is an error.
  const bool parsed = XML_Parse(parser.get(), data.data(), static_cast<int>(data.size()), XML_TRUE) == XML_STATUS_OK;
  // Tested before `parsed`, since the builder also stops the parser when the meter runs out; the
  // other order would pass that off as a damaged list.
  if (builder.exhausted()) std::rethrow_exception(builder.exhausted());
  if (!parsed) return std::nullopt;
  return std::move(builder).result();
}

}  // namespace

// Data starting with "bplist" is never tried as XML, even when the binary reader then refuses its
// version or contents.
std::optional<PropertyListValue> read(ByteView data, int maximumDepth, WorkMeter& meter) {
  if (data.starts_with("bplist")) return BinaryReader(data, maximumDepth, meter).read();
  return readXML(data, maximumDepth, meter);
}

}  // namespace vb::PropertyList
