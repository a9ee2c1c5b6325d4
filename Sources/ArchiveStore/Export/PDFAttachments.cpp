#include "ArchiveStore/Export/PDFAttachments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "Foundation/CryptoLibrary.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using Failure = PDFAttachments::Failure;

// White space between the words of a PDF's structure (form feed and NUL not included).
bool isByteSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
// White space inside dictionary texts, where keys and references are looked up.
bool isTextSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipping(std::string_view text, std::size_t at, bool (*isSpace)(char)) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

std::size_t digitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// "<digits> <digits> R" at `at`: the first number and where the match ends.
std::optional<std::pair<std::int64_t, std::size_t>> referenceAt(std::string_view text, std::size_t at) {
  const std::size_t numberEnd = digitsEnd(text, at);
  if (numberEnd == at) return std::nullopt;
  std::size_t i = skipping(text, numberEnd, isTextSpace);
  if (i == numberEnd) return std::nullopt;
  const std::size_t generationEnd = digitsEnd(text, i);
  if (generationEnd == i) return std::nullopt;
  i = skipping(text, generationEnd, isTextSpace);
  if (i == generationEnd || i >= text.size() || text[i] != 'R') return std::nullopt;
  const std::optional<std::int64_t> number = parseInteger<std::int64_t>(text.substr(at, numberEnd - at));
  if (!number) return std::nullopt;
  return std::make_pair(*number, i + 1);
}

std::string md5Hex(ByteView bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const CryptoLibrary& crypto = CryptoLibrary::load();
  if (crypto.EVP_Digest(bytes.data(), bytes.size(), digest, &length, crypto.EVP_md5(), nullptr) != 1)
    throw Failure("MD5 is unavailable in libcrypto");
  return hexEncode(ByteView(reinterpret_cast<const char*>(digest), length));
}

std::string paddedDecimal(std::int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

}  // namespace

std::string PDFAttachments::Document::word(ByteView data, std::int64_t from) {
  if (from < 0 || from >= static_cast<std::int64_t>(data.size())) return {};
  const std::size_t begin = skipping(data, static_cast<std::size_t>(from), isByteSpace);
  std::size_t end = begin;
  while (end < data.size() && !isByteSpace(data[end])) ++end;
  return std::string(data.substr(begin, end - begin));
}

std::optional<std::string> PDFAttachments::Document::balancedDictionary(ByteView data, std::int64_t from) {
  if (from < 0 || from >= static_cast<std::int64_t>(data.size())) return std::nullopt;
  const std::size_t start = skipping(data, static_cast<std::size_t>(from), isByteSpace);
  if (start + 1 >= data.size() || data[start] != '<' || data[start + 1] != '<') return std::nullopt;
  std::int64_t depth = 0, parentheses = 0;
  std::size_t i = start;
  while (i + 1 < data.size()) {
    const char c = data[i];
    if (parentheses > 0) {
      if (c == '\\') {
        i += 2;
        continue;
      }
      if (c == '(') ++parentheses;
      if (c == ')') --parentheses;
      ++i;
    } else if (c == '<' && data[i + 1] == '<') {
      ++depth;
      i += 2;
    } else if (c == '>' && data[i + 1] == '>') {
      i += 2;
      if (--depth == 0) return std::string(data.substr(start, i - start));
    } else if (c == 'e' && data.substr(i, 6) == "endobj") {
      // A dictionary whose end is missing would run on into the objects after it.
      return std::nullopt;
    } else {
      if (c == '(') parentheses = 1;
      ++i;
    }
  }
  return std::nullopt;
}

PDFAttachments::Document::CrossReference PDFAttachments::Document::crossReference(ByteView data, std::int64_t offset) {
  const Failure noTable("no cross-reference table at " + std::to_string(offset));
  if (offset < 0 || offset >= static_cast<std::int64_t>(data.size())) throw noTable;
  const std::size_t at = static_cast<std::size_t>(offset);
  if (data.substr(at, 4) != "xref") throw noTable;
  const std::size_t trailer = data.find("trailer", at);
  if (trailer == ByteView::npos) throw Failure("no trailer after the cross-reference table");

  std::vector<std::string_view> tokens;
  const ByteView table = at + 4 <= trailer ? data.substr(at + 4, trailer - at - 4) : ByteView();
  for (std::size_t i = 0; i < table.size();) {
    while (i < table.size() && (table[i] == ' ' || table[i] == '\n' || table[i] == '\r')) ++i;
    const std::size_t begin = i;
    while (i < table.size() && table[i] != ' ' && table[i] != '\n' && table[i] != '\r') ++i;
    if (i > begin) tokens.push_back(table.substr(begin, i - begin));
  }

  CrossReference section;
  for (std::size_t i = 0; tokens.size() >= 2 && i <= tokens.size() - 2;) {
    const std::optional<std::int64_t> first = parseInteger<std::int64_t>(tokens[i]);
    const std::optional<std::int64_t> count = parseInteger<std::int64_t>(tokens[i + 1]);
    if (!first || !count || *first < 0 || *count < 0) throw Failure("unreadable cross-reference table");
    const std::size_t remaining = tokens.size() - i - 2;
    if (static_cast<std::uint64_t>(*count) > remaining / 3) throw Failure("cross-reference table cut short");
    if (*first > std::numeric_limits<std::int64_t>::max() - *count) throw Failure("unreadable cross-reference table");
    for (std::int64_t j = 0; j < *count; ++j) {
      const std::size_t entry = i + 2 + 3 * static_cast<std::size_t>(j);
      if (tokens[entry + 2] != "n") continue;
      const std::optional<std::int64_t> objectOffset = parseInteger<std::int64_t>(tokens[entry]);
      if (!objectOffset) throw Failure("unreadable cross-reference entry");
      section.entries.emplace_back(*first + j, *objectOffset);
    }
    i += 2 + 3 * static_cast<std::size_t>(*count);
  }
  const std::optional<std::string> trailerDictionary = balancedDictionary(data, static_cast<std::int64_t>(trailer + 7));
  if (!trailerDictionary) throw Failure("unreadable trailer");
  section.trailer = *trailerDictionary;
  return section;
}

std::optional<std::int64_t> PDFAttachments::Document::reference(std::string_view key, std::string_view dictionary,
                                                                bool direct) {
  if (key.empty()) return std::nullopt;
  for (std::size_t at = dictionary.find(key); at != std::string_view::npos; at = dictionary.find(key, at + 1)) {
    const std::size_t value = skipping(dictionary, at + key.size(), isTextSpace);
    if (value == at + key.size()) continue;
    if (direct) {
      const std::size_t end = digitsEnd(dictionary, value);
      if (end == value) continue;
      return parseInteger<std::int64_t>(dictionary.substr(value, end - value));
    }
    if (const auto found = referenceAt(dictionary, value)) return found->first;
  }
  return std::nullopt;
}

std::string PDFAttachments::Document::dictionary(std::int64_t number, ByteView data,
                                                 const std::map<std::int64_t, std::int64_t>& offsets) {
  const auto listed = offsets.find(number);
  if (listed == offsets.end()) throw Failure("object " + std::to_string(number) + " is not listed");
  const Failure misplaced("object " + std::to_string(number) + " is not where the table says");
  const std::int64_t offset = listed->second;
  if (offset < 0 || offset >= static_cast<std::int64_t>(data.size())) throw misplaced;
  const std::string header = std::to_string(number) + " 0 obj";
  if (data.substr(static_cast<std::size_t>(offset), header.size()) != header) throw misplaced;
  const std::optional<std::string> found =
      balancedDictionary(data, offset + static_cast<std::int64_t>(header.size()));
  if (!found) throw misplaced;
  return *found;
}

std::vector<std::int64_t> PDFAttachments::Document::references(std::string_view key, std::string_view dictionary) {
  const std::size_t at = dictionary.find(key);
  if (key.empty() || at == std::string_view::npos) return {};
  const std::size_t open = dictionary.find('[', at + key.size());
  if (open == std::string_view::npos) return {};
  const std::size_t close = dictionary.find(']', open);
  if (close == std::string_view::npos) return {};
  const std::string_view array = dictionary.substr(open, close - open + 1);
  std::vector<std::int64_t> numbers;
  for (std::size_t i = 0; i < array.size();) {
    if (const auto found = referenceAt(array, i)) {
      numbers.push_back(found->first);
      i = found->second;
    } else {
      ++i;
    }
  }
  return numbers;
}

PDFAttachments::Document::Document(Bytes bytes) : data(std::move(bytes)) {
  const ByteView file = data;
  const std::size_t tailStart = file.size() > 2048 ? file.size() - 2048 : 0;
  const std::size_t keyword = file.substr(tailStart).rfind("startxref");
  if (keyword == ByteView::npos) throw Failure("no startxref");
  std::string number = word(file, static_cast<std::int64_t>(tailStart + keyword + 9));
  if (number.size() > 1 && number[0] == '+' && isDigit(number[1])) number.erase(0, 1);
  const std::optional<std::int64_t> newest = parseInteger<std::int64_t>(number);
  if (!newest) throw Failure("no startxref");
  startxref = *newest;

  // The chain from the newest section back; an offset read before ends it, so a /Prev
  // loop or a section naming itself cannot go round for ever.
  std::optional<std::string> trailer;
  std::set<std::int64_t> visited;
  for (std::int64_t current = startxref;;) {
    visited.insert(current);
    const CrossReference section = crossReference(file, current);
    for (const auto& [object, offset] : section.entries) offsets.emplace(object, offset);
    if (!trailer) trailer = section.trailer;
    const std::optional<std::int64_t> previous = reference("/Prev", section.trailer, true);
    if (!previous || visited.count(*previous)) break;
    current = *previous;
  }

  const std::optional<std::int64_t> trailerSize = reference("/Size", *trailer, true);
  const std::optional<std::int64_t> catalogNumber = reference("/Root", *trailer, false);
  if (!trailerSize || !catalogNumber) throw Failure("no trailer");
  size = *trailerSize;
  root = *catalogNumber;
  info = reference("/Info", *trailer, false);
  // Strings and streams of an encrypted file are read through its key: the unencrypted
  // ones an update would write would read back as garbage.
  if (trailer->find("/Encrypt") != std::string::npos) throw Failure("the document is encrypted");
  // New objects are numbered from /Size on; a /Size at or below a number in use would
  // make the update replace an object of the document instead of adding one.
  if (size <= 0 || (!offsets.empty() && size <= offsets.rbegin()->first) || root >= size)
    throw Failure("the trailer's /Size is not above every object number in use");
  if (const std::size_t key = trailer->find("/ID"); key != std::string::npos) {
    const std::size_t open = trailer->find('[', key + 3);
    const std::size_t close = open == std::string::npos ? std::string::npos : trailer->find(']', open);
    // Carried into the update's trailer only as hexadecimal strings: other text there
    // (a "trailer" keyword, a dictionary) would change what the update's trailer says.
    const auto isHexArray = [](std::string_view text) {
      bool inString = false;
      for (char c : text.substr(1, text.size() - 2)) {
        if (c == '<' || c == '>') {
          if (inString == (c == '<')) return false;
          inString = c == '<';
        } else if (!(inString ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : isTextSpace(c))) {
          return false;
        }
      }
      return !inString;
    };
    if (close != std::string::npos && isHexArray(std::string_view(*trailer).substr(open, close - open + 1)))
      id = trailer->substr(open, close - open + 1);
  }

  catalog = dictionary(root, file, offsets);
  const std::optional<std::int64_t> tree = reference("/Pages", catalog, false);
  if (!tree) throw Failure("no page tree");
  // A node reached twice would be walked twice: a tree of shared nodes could otherwise
  // take 2^32 visits within the depth limit.
  std::set<std::int64_t> walked;
  const auto walk = [&](const auto& self, std::int64_t node, int depth) -> void {
    if (depth >= 32) throw Failure("page tree too deep");
    if (!walked.insert(node).second) throw Failure("the page tree names a node twice");
    // The update rewrites the catalog and pages it annotates: a catalog that is also a
    // page would be written twice, and one of its edits lost.
    if (node == root) throw Failure("the page tree names the catalog");
    std::string nodeDictionary = dictionary(node, file, offsets);
    if (nodeDictionary.find("/Type /Pages") != std::string::npos ||
        nodeDictionary.find("/Type/Pages") != std::string::npos) {
      for (std::int64_t kid : references("/Kids", nodeDictionary)) self(self, kid, depth + 1);
    } else {
      pages.push_back(Page{node, std::move(nodeDictionary)});
    }
  };
  walk(walk, *tree, 0);
}

std::string PDFAttachments::name(std::string_view mimeType) {
  if (mimeType.empty()) return "/application#2Foctet-stream";
  static constexpr std::string_view delimiters = "()<>[]{}/%#";
  std::string out = "/";
  for (char c : mimeType) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte <= 0x7E && delimiters.find(c) == std::string_view::npos) {
      out += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "#%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string PDFAttachments::ascii(std::string_view fileName) {
  std::string out;
  for (char32_t scalar : unicode::decodeUTF8(fileName))
    out += scalar >= 0x20 && scalar <= 0x7F ? static_cast<char>(scalar) : '_';
  return out;
}

std::string PDFAttachments::text(std::string_view fileName) {
  std::string out = "<FEFF";
  char unit[8];
  const auto append = [&](unsigned value) {
    std::snprintf(unit, sizeof unit, "%04X", value);
    out += unit;
  };
  for (char32_t scalar : unicode::decodeUTF8(fileName)) {
    if (scalar > 0xFFFF) {
      append(0xD800 + ((scalar - 0x10000) >> 10));
      append(0xDC00 + ((scalar - 0x10000) & 0x3FF));
    } else {
      append(scalar);
    }
  }
  return out + ">";
}

std::string PDFAttachments::inserting(std::string_view entry, std::string_view dictionary) {
  const std::size_t end = dictionary.rfind(">>");
  if (end == std::string_view::npos) return std::string(dictionary);
  return std::string(dictionary.substr(0, end)) + std::string(entry) + " " + std::string(dictionary.substr(end));
}

std::string PDFAttachments::withAnnotations(std::string_view page, const std::vector<std::int64_t>& annotations) {
  std::string references;
  for (std::int64_t number : annotations) references += (references.empty() ? "" : " ") + std::to_string(number) + " 0 R";
  const std::size_t key = page.find("/Annots");
  if (key == std::string_view::npos) return inserting(" /Annots [ " + references + " ]", page);
  std::size_t at = key + 7;
  while (at < page.size() && (page[at] == ' ' || page[at] == '\n' || page[at] == '\r')) ++at;
  const std::size_t close = page.find(']', key);
  if (at >= page.size() || page[at] != '[' || close == std::string_view::npos)
    throw Failure("a page keeps its annotations elsewhere");
  return std::string(page.substr(0, close)) + " " + references + " " + std::string(page.substr(close));
}

Bytes PDFAttachments::attaching(const std::vector<EmbeddedFile>& files,
                                const std::map<std::int64_t, std::vector<PDFArea>>& clickAreas, const Bytes& pdf) {
  if (files.empty()) return pdf;
  Document document(pdf);
  if (document.catalog.find("/Names") != std::string::npos) throw Failure("the catalog already has a name dictionary");

  // The document's copy of the input becomes the output: the update is only appended.
  Bytes out = std::move(document.data);
  if (out.empty() || out.back() != '\n') out += '\n';
  std::map<std::int64_t, std::int64_t> written;
  const auto object = [&](std::int64_t number, std::string_view body) {
    written[number] = static_cast<std::int64_t>(out.size());
    out += std::to_string(number) + " 0 obj\n";
    out += body;
    out += "\nendobj\n";
  };

  // Object numbers beyond what readers take (and int64 arithmetic) are refused up front.
  std::int64_t newObjects = 2 * static_cast<std::int64_t>(files.size()) + 1;
  for (const auto& entry : clickAreas) newObjects += static_cast<std::int64_t>(entry.second.size());
  if (document.size > std::numeric_limits<std::int32_t>::max() - newObjects)
    throw Failure("the document has too many objects");

  std::int64_t next = document.size;
  std::vector<std::int64_t> filespecObjects;
  for (const EmbeddedFile& file : files) {
    const std::string length = std::to_string(file.data.size());
    std::string stream = "<< /Type /EmbeddedFile /Subtype " + name(file.mimeType) + " /Length " + length +
                         " /Params << /Size " + length + " /CheckSum <" + md5Hex(file.data) + "> >> >>\nstream\n";
    stream += file.data;
    stream += "\nendstream";
    object(next, stream);
    const std::string fileName = ascii(file.name);
    std::string literal;
    for (char c : fileName) {
      if (c == '\\' || c == '(' || c == ')') literal += '\\';
      literal += c;
    }
    object(next + 1, "<< /Type /Filespec /F (" + literal + ") /UF " + text(file.name) + " /Desc " + text(file.name) +
                         " /EF << /F " + std::to_string(next) + " 0 R /UF " + std::to_string(next) + " 0 R >> >>");
    filespecObjects.push_back(next + 1);
    next += 2;
  }

  const bool annotates = std::any_of(clickAreas.begin(), clickAreas.end(),
                                     [](const auto& entry) { return !entry.second.empty(); });
  if (annotates) {
    // One empty form as every annotation's appearance: the printed name stays visible.
    const std::int64_t appearance = next++;
    object(appearance, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\nstream\n\nendstream");
    std::map<std::size_t, std::vector<std::int64_t>> annotationsOfPage;
    for (const auto& [position, areas] : clickAreas) {
      if (position < 0 || position >= static_cast<std::int64_t>(files.size())) continue;
      const EmbeddedFile& file = files[static_cast<std::size_t>(position)];
      for (const PDFArea& area : areas) {
        if (area.page < 0 || area.page >= static_cast<std::int64_t>(document.pages.size())) continue;
        const PDFArea::Rect& r = area.rect;
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) continue;
        const auto page = static_cast<std::size_t>(area.page);
        const std::int64_t annotation = next++;
        object(annotation, "<< /Type /Annot /Subtype /FileAttachment /Rect [" +
                               formatFixed(std::min(r.x, r.x + r.width), 2) + " " +
                               formatFixed(std::min(r.y, r.y + r.height), 2) + " " +
                               formatFixed(std::max(r.x, r.x + r.width), 2) + " " +
                               formatFixed(std::max(r.y, r.y + r.height), 2) + "] /FS " +
                               std::to_string(filespecObjects[static_cast<std::size_t>(position)]) +
                               " 0 R /Contents " + text(file.name) + " /Name /Paperclip /AP << /N " +
                               std::to_string(appearance) + " 0 R >> /P " +
                               std::to_string(document.pages[page].number) + " 0 R >>");
        annotationsOfPage[page].push_back(annotation);
      }
    }
    for (const auto& [page, annotations] : annotationsOfPage)
      object(document.pages[page].number, withAnnotations(document.pages[page].dictionary, annotations));
  }

  std::string entries;
  for (std::size_t i = 0; i < files.size(); ++i)
    entries += (i ? " " : "") + ("(" + paddedDecimal(static_cast<std::int64_t>(i) + 1, 4) + ") ") +
               std::to_string(filespecObjects[i]) + " 0 R";
  object(document.root, inserting(" /Names << /EmbeddedFiles << /Names [ " + entries + " ] >> >>", document.catalog));

  const std::int64_t crossReferenceOffset = static_cast<std::int64_t>(out.size());
  // A cross-reference entry holds ten digits of offset.
  if (crossReferenceOffset > 9999999999) throw Failure("the document is too large for a cross-reference table");
  std::string section = "xref\n0 1\n0000000000 65535 f\r\n";
  for (auto run = written.begin(); run != written.end();) {
    auto end = std::next(run);
    while (end != written.end() && end->first == std::prev(end)->first + 1) ++end;
    section += std::to_string(run->first) + " " + std::to_string(std::distance(run, end)) + "\n";
    for (; run != end; ++run) section += paddedDecimal(run->second, 10) + " 00000 n\r\n";
  }
  out += section;
  out += "trailer\n<< /Size " + std::to_string(next) + " /Root " + std::to_string(document.root) + " 0 R /Prev " +
         std::to_string(document.startxref);
  if (document.info) out += " /Info " + std::to_string(*document.info) + " 0 R";
  if (document.id) out += " /ID " + *document.id;
  out += " >>\nstartxref\n" + std::to_string(crossReferenceOffset) + "\n%%EOF\n";
  return out;
}

PDFAttachments::Outcome PDFAttachments::attachingWherePossible(
    const std::vector<EmbeddedFile>& files, const std::map<std::int64_t, std::vector<PDFArea>>& clickAreas,
    const Bytes& pdf) {
  try {
    return Outcome{attaching(files, clickAreas, pdf), std::nullopt};
  } catch (const Failure& failure) {
    return Outcome{pdf, failure.text()};
  }
}

}  // namespace vb
