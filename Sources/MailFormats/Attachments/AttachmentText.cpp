#include "MailFormats/Attachments/AttachmentText.h"

#include <algorithm>
#include <chrono>

#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Charset.h"
#include "MailCore/HTMLText.h"
#include "MailFormats/Attachments/PdfText.h"
#include "MailFormats/Attachments/ZipReader.h"
#include "MailFormats/Outlook/CompressedRTF.h"

namespace vb::AttachmentText {
namespace {

constexpr std::array<std::string_view, 5> rawValues{"extracted", "noText", "unsupported", "tooLarge", "failed"};

Result empty(Outcome outcome) { return {std::string(), outcome}; }

bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string extensionOf(const std::optional<std::string>& filename) {
  if (!filename) return {};
  std::string_view name(*filename);
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : unicode::asciiLowercased(name.substr(dot + 1));
}

// Strict UTF-8, else ISO 8859-1 (which reads any bytes).
std::string decodeText(ByteView bytes) {
  return unicode::isValidUTF8(bytes) ? std::string(bytes) : latin1String(bytes);
}

Result finish(std::string_view text) {
  std::string trimmed = unicode::trimmed(text);
  if (trimmed.empty()) return empty(Outcome::noText);
  if (trimmed.size() > maximumTextBytes) trimmed = unicode::repairUTF8(std::string_view(trimmed).substr(0, maximumTextBytes));
  return {std::move(trimmed), Outcome::extracted};
}

Result pdf(ByteView bytes, WorkMeter& meter) {
  using namespace std::chrono;
  PdfText::Limits limits;
  limits.timeLimit = std::min(limits.timeLimit, milliseconds(meter.left() / workPerMillisecond));
  if (limits.timeLimit.count() == 0) return empty(Outcome::tooLarge);
  const auto started = steady_clock::now();
  auto text = PdfText::extract(bytes, limits);
  const auto took = duration_cast<milliseconds>(steady_clock::now() - started);
  meter.charge(static_cast<std::uint64_t>(took.count()) * workPerMillisecond);
  if (!text) return empty(Outcome::failed);
  if (unicode::trimmed(*text).empty()) return empty(Outcome::noText);
  return finish(*text);
}

// Bytes that do not open an RTF group are no RTF document.
Result rtf(ByteView bytes) {
  if (bytes.substr(0, 5) != "{\\rtf") return empty(Outcome::failed);
  const std::string text = unicode::isValidUTF8(bytes) ? std::string(bytes) : Charset::decodeWindows1252(bytes);
  return finish(RTFText::strip(text));
}

// Reads the wanted members one at a time, keeping only their text, until enough text or
// members are in. Each member is charged before it is unpacked.
std::optional<std::string> memberTexts(ByteView bytes, const ZipReader::NameFilter& wanted, std::int64_t limit,
                                       WorkMeter& meter) {
  std::string joined;
  std::int64_t members = 0;
  const ZipReader::ReadCheck charged = [&](const ZipReader::Member& member) -> std::optional<std::string> {
    meter.charge(static_cast<std::uint64_t>(member.uncompressedSize));
    return std::nullopt;
  };
  ZipReader::forEachEntry(bytes, maximumMemberBytes, wanted, charged, nullptr, [&](ZipReader::Entry&& entry) {
    if (members > 0) joined += '\n';
    joined += xmlText(unicode::repairUTF8(entry.data));
    ++members;
    // Leading empty members add at most `limit` line feeds before the cut.
    const bool enoughText = joined.size() > maximumTextBytes + static_cast<std::size_t>(limit);
    return members < limit && !enoughText;
  });
  if (members == 0) return std::nullopt;
  return joined;
}

Result fromMembers(const std::optional<std::string>& text) {
  if (!text) return empty(Outcome::failed);
  if (text->empty()) return empty(Outcome::noText);
  return finish(*text);
}

Result ooxml(ByteView bytes, const std::string& ext, WorkMeter& meter) {
  ZipReader::NameFilter wanted;
  if (ext == "docx") {
    wanted = [](const std::string& n) {
      return n == "word/document.xml" || beginsWith(n, "word/footnotes") || beginsWith(n, "word/endnotes") ||
             beginsWith(n, "word/header") || beginsWith(n, "word/footer");
    };
  } else if (ext == "xlsx") {
    wanted = [](const std::string& n) { return n == "xl/sharedStrings.xml" || beginsWith(n, "xl/worksheets/sheet"); };
  } else {
    wanted = [](const std::string& n) { return beginsWith(n, "ppt/slides/slide") || beginsWith(n, "ppt/notesSlides/"); };
  }
  return fromMembers(memberTexts(bytes, wanted, maximumMembers, meter));
}

Result openDocument(ByteView bytes, WorkMeter& meter) {
  return fromMembers(memberTexts(bytes, [](const std::string& n) { return n == "content.xml"; }, 1, meter));
}

Result extractCharged(ByteView bytes, const std::optional<std::string>& filename, std::string_view mimeType,
                      WorkMeter& meter) {
  if (bytes.empty()) return empty(Outcome::noText);
  if (bytes.size() > maximumInputBytes) return empty(Outcome::tooLarge);
  meter.charge(bytes.size());
  const std::string type = unicode::asciiLowercased(mimeType);
  const std::string ext = extensionOf(filename);
  auto extIs = [&ext](std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), ext) != list.end();
  };

  if (beginsWith(type, "text/html") || extIs({"html", "htm"})) return finish(HTMLText::strip(decodeText(bytes)));
  if ((beginsWith(type, "text/") && type != "text/rtf") || extIs({"txt", "csv", "log", "md"}))
    return finish(decodeText(bytes));
  if (ext == "pdf" || type == "application/pdf") return pdf(bytes, meter);
  if (ext == "rtf" || type == "application/rtf" || type == "text/rtf") return rtf(bytes);
  if (extIs({"docx", "xlsx", "pptx"})) return ooxml(bytes, ext, meter);
  if (extIs({"odt", "ods", "odp"})) return openDocument(bytes, meter);
  return empty(Outcome::unsupported);
}

}  // namespace

std::string_view rawValue(Outcome outcome) { return rawValues[static_cast<std::size_t>(outcome)]; }

std::optional<Outcome> outcomeFromRaw(std::string_view text) {
  for (Outcome o : allOutcomes)
    if (rawValue(o) == text) return o;
  return std::nullopt;
}

std::string xmlText(std::string_view xml) {
  std::string stripped;
  stripped.reserve(xml.size() / 2);
  bool insideTag = false;
  for (char c : xml) {
    if (c == '<') {
      stripped += ' ';
      insideTag = true;
    } else if (c == '>') {
      insideTag = false;
    } else if (!insideTag) {
      stripped += c;
    }
  }
  const std::string decoded = HTMLText::decodeXMLEntities(stripped);
  std::string collapsed;
  collapsed.reserve(decoded.size());
  bool inSpace = false;
  for (char32_t cp : unicode::decodeUTF8(decoded)) {
    if (unicode::isWhiteSpace(cp)) {
      if (!inSpace) collapsed += ' ';
      inSpace = true;
    } else {
      collapsed += unicode::encodeUTF8(cp);
      inSpace = false;
    }
  }
  return unicode::trimmed(collapsed);
}

Result extract(ByteView bytes, const std::optional<std::string>& filename, std::string_view mimeType,
               WorkMeter& meter) {
  try {
    return extractCharged(bytes, filename, mimeType, meter);
  } catch (const WorkMeter::Exhausted&) {
    return empty(Outcome::tooLarge);
  }
}

}  // namespace vb::AttachmentText
