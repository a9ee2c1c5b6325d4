#pragma once
// Readable plain text from an HTML body. Not an HTML parser: one scan that drops tags,
// skips elements that are never shown, turns block tags into line breaks, decodes
// character references as an HTML parser does and tidies the lines.
#include <string>
#include <string_view>

namespace vb {
class WorkMeter;
}

namespace vb::HTMLText {

// The plain text of an HTML document or fragment. Never fails.
std::string strip(std::string_view html);
// The same, with a charge of nothing to the meter after every megabyte: that looks at its
// cancellation, and throws OperationCancelled once it is cancelled (or Exhausted once it
// is spent).
std::string strip(std::string_view html, WorkMeter& meter);

// Decodes every named reference of HTML (case-sensitive; the longest name that follows
// the "&" wins, and the legacy names such as «&auml» need no ";") and numeric references
// («&#65;», «&#x42;»); everything else stays as written. Never fails.
std::string decodeEntities(std::string_view text);
// The same for XML text, which names only amp, lt, gt, quot and apos.
std::string decodeXMLEntities(std::string_view text);

// The lower-case name of a tag, from the text between "<" and ">" («/P» gives «p»,
// «!DOCTYPE html» gives «!doctype»); empty when the text names nothing.
std::string tagName(std::string_view tagText);

// Text made safe to stand in HTML as text or a double-quoted attribute value: "&", "<",
// ">" and the double quote become references, and the apostrophe too when asked (for
// pages that may quote attributes with it).
enum class Apostrophe { kept, escaped };
std::string escape(std::string_view text, Apostrophe apostrophe = Apostrophe::kept);

// Splits at LF, turns no-break spaces into blanks, trims every line and keeps at most
// one empty line in a row, none at either end.
std::string collapse(std::string_view text);

}  // namespace vb::HTMLText
