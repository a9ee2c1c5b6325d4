/*
 * Replaces the picture addresses in a message's HTML by data: URLs that hold the fetched pictures,
 * and records what was fetched and what failed. embedding() drives it: linkedReferences() finds
 * the addresses, fetch() gets each distinct one, dataURL() encodes it, and the results are spliced
 * into the original text. A reference without a picture keeps its text. Records are gathered
 * locally and joined to the shared lists under recordsMutex_; journalText() turns such lists into
 * JSON of bounded length.
 */
#include "ArchiveStore/Export/LinkedPictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Base64.h"
#include "Foundation/CurlLibrary.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"
#include "MailCore/HTMLPattern.h"
#include "MailCore/RemoteContent.h"

namespace vb {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long redirectsFollowed = 3;

// A quoted or unquoted attribute value, in groups 1 to 3.
constexpr std::string_view attributeValue = R"re((?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re";

// The white space required before "src" keeps data-src out, and the "=" after it keeps srcset out.
// The pattern is built on first use and shared from then on.
const HTMLPattern& imageSources() {
  static const HTMLPattern pattern(std::string(R"re(<\s*img\b[^>]*?\ssrc\s*=\s*)re") + std::string(attributeValue));
  return pattern;
}
const HTMLPattern& backgroundAttributes() {
  static const HTMLPattern pattern(std::string(R"re(<\s*(?:body|table|td|th|tr)\b[^>]*?\sbackground\s*=\s*)re") +
                                   std::string(attributeValue));
  return pattern;
}
// Searched in the whole HTML, so it finds style attributes and style elements alike. Excluding ; {
// } < > before url( keeps a match within one declaration.
const HTMLPattern& backgroundPictures() {
  static const HTMLPattern pattern(
      R"re(background(?:-image)?\s*:[^;{}<>]*?url\(\s*(?:"([^"]*)"|'([^']*)'|([^)\s"']+))\s*\))re");
  return pattern;
}

// Where a reference's value stands in the HTML, and the address it asks for.
struct Reference {
  // Byte offsets into the HTML as it was given, end exclusive; the address is decoded and
  // normalised, so its length may differ from end - begin.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string address;
};

// Where a "</name" (any letter case) starts from `from` on, or the end.
std::size_t closingTag(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2))
    if (unicode::asciiMatchesAt(html, at + 2, name)) {
      // The name must end here, so that "</styles>" does not close "style".
      const std::size_t after = at + 2 + name.size();
      if (after >= html.size() || html[after] == '>' || html[after] == '/' ||
          std::isspace(static_cast<unsigned char>(html[after])))
        return at;
    }
  return html.size();
}

// The stretches a page never draws: comments and noscript blocks (the text of style and
// script elements is no markup, so a "<!--" there hides nothing).
std::vector<std::pair<std::size_t, std::size_t>> undrawnStretches(std::string_view html) {
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  // Whether the tag that starts at `at` has exactly this name: "<scripted" does not open "script".
  auto opens = [&](std::size_t at, std::string_view name) {
    if (!unicode::asciiMatchesAt(html, at + 1, name)) return false;
    const std::size_t after = at + 1 + name.size();
    return after >= html.size() || html[after] == '>' || html[after] == '/' ||
           std::isspace(static_cast<unsigned char>(html[after]));
  };
  for (std::size_t lt = html.find('<'); lt != std::string_view::npos; lt = html.find('<', lt + 1)) {
    if (html.substr(lt, 4) == "<!--") {
      const std::size_t close = html.find("-->", lt + 4);
      // An unclosed comment hides everything to the end of the text.
      const std::size_t end = close == std::string_view::npos ? html.size() : close + 3;
      stretches.emplace_back(lt, end);
      // The loop searches on from lt + 1, hence the last byte of the stretch: for "<!--a-->" at 0,
      // end is 8, lt becomes 7 and the search goes on at 8.
      lt = end - 1;
    } else if (opens(lt, "noscript")) {
      const std::size_t end = closingTag(html, lt + 1, "noscript");
      stretches.emplace_back(lt, end);
      lt = std::max(lt, end == 0 ? 0 : end - 1);
    } else {
      for (std::string_view raw : {"style", "script", "textarea", "title", "xmp"})
        if (opens(lt, raw)) {
          // Jumps to just before the closing tag without recording a stretch: a "<!--" in the text
          // is passed over, yet a url() in a style element still counts as drawn.
          lt = std::max(lt, closingTag(html, lt + 1, raw) - 1);
          break;
        }
    }
  }
  return stretches;
}

std::vector<Reference> linkedReferences(std::string_view html) {
  const std::vector<std::pair<std::size_t, std::size_t>> undrawn = undrawnStretches(html);
  auto isDrawn = [&](std::size_t at) {
    return std::none_of(undrawn.begin(), undrawn.end(), [at](const auto& s) { return at >= s.first && at < s.second; });
  };
  std::vector<Reference> found;
  for (const HTMLPattern* pattern : {&imageSources(), &backgroundAttributes(), &backgroundPictures()})
    for (const HTMLPattern::Match& match : pattern->matches(html))
      for (const auto& group : match.groups) {
        if (!group) continue;
        // Judged by where the value starts. The other groups are alternatives of the same match,
        // so there is nothing more to look at.
        if (!isDrawn(group->first)) break;
        // The address is decoded ("&amp;" becomes "&") while the offsets keep pointing at the raw
        // text, which is what gets replaced.
        std::string value = RemoteContentScanner::decodingCharacterReferences(
            html.substr(group->first, group->second - group->first));
        // A url() inside a style attribute quotes its address with character references.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
          value = value.substr(1, value.size() - 2);
        // A value that normalize() turns down is no reference and stays in the HTML as it is.
        if (const auto normalised = RemoteContentScanner::normalize(value))
          found.push_back({group->first, group->second, normalised->first});
        break;
      }
  // The patterns run one after another, so their finds are not in text order. Both the overlap
  // check below and the splicing in embedding() rely on ascending offsets.
  std::sort(found.begin(), found.end(), [](const Reference& a, const Reference& b) { return a.begin < b.begin; });
  // A stretch two patterns both read is replaced once.
  std::vector<Reference> apart;
  // After a kept stretch 10 to 50, one beginning at 30 is dropped and one beginning at 50 is kept,
  // as the end is exclusive.
  for (Reference& reference : found)
    if (apart.empty() || reference.begin >= apart.back().end) apart.push_back(std::move(reference));
  return apart;
}

// The media type as a data: URL may carry it: "image/" and a plain subtype, else none.
std::optional<std::string> pictureType(std::string_view contentType) {
  // Parameters are cut off and case is levelled: "Image/PNG; name=x" gives "image/png".
  std::string type = unicode::asciiLowercased(unicode::trimmed(contentType.substr(0, contentType.find(';'))));
  if (!type.starts_with("image/") || type.size() == 6) return std::nullopt;
  // The type is written into the HTML within an attribute or a url(), so a quote, bracket or space
  // from the server's header must not get through.
  for (char c : type)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '+' || c == '-'))
      return std::nullopt;
  return type;
}

// The type of a picture told by its first bytes, for servers that do not say.
std::optional<std::string> sniffedType(ByteView bytes) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> signatures{{
      {"\x89PNG\r\n\x1A\n", "image/png"},
      {"\xFF\xD8\xFF", "image/jpeg"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {"RIFF", "image/webp"},
  }};
  // RIFF is a container that other formats use too, so it counts as WebP only with "WEBP" at bytes
  // 8 to 11, which takes at least 12 bytes.
  for (const auto& [signature, type] : signatures)
    if (bytes.starts_with(signature) && (type != "image/webp" || (bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP")))
      return std::string(type);
  return std::nullopt;
}

struct Picture {
  Bytes bytes;
  std::string mediaType;
  std::string finalAddress;  // empty when the address itself answered
};

// Used both before a request and for one broken off midway, so that the records read the same.
constexpr std::string_view cancelledReason = "not fetched: the export was cancelled";

// What collect() fills during a transfer. The limit has to be set first: at 0 the first byte would
// already be too much.
struct Reply {
  Bytes data;
  std::int64_t limit = 0;
  bool tooLarge = false;
};

// Called by libcurl for each piece of the body. A body of exactly the limit is accepted. Returning
// less than was offered makes libcurl fail the transfer with a write error, and tooLarge tells
// fetch() the real cause.
std::size_t collect(char* ptr, std::size_t size, std::size_t count, void* user) {
  auto* reply = static_cast<Reply*>(user);
  const std::size_t n = size * count;
  if (static_cast<std::int64_t>(reply->data.size() + n) > reply->limit) {
    reply->tooLarge = true;
    return 0;  // ends the transfer
  }
  reply->data.append(ptr, n);
  return n;
}

// Rounded up, so that a small limit never reads as 0 MB: 1572864 bytes (1.5 MB) give "2".
std::string megabytes(std::int64_t bytes) { return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

// One GET; the picture, or why there is none.
std::variant<Picture, std::string> fetch(const std::string& address, std::chrono::milliseconds limit,
                                         const LinkedPictures::Limits& limits, const CancellationToken& cancel) {
  const CurlLibrary* http = CurlLibrary::load();
  if (!http) return std::string("the HTTP client library (libcurl) could not be loaded");
  std::unique_ptr<CURL, decltype(http->easy_cleanup)> handle(http->easy_init(), http->easy_cleanup);
  if (!handle) return std::string("the HTTP client could not be started");
  Reply reply;
  reply.limit = limits.pictureBytes;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* h = handle.get();
  // The time limit is at least 1 ms because libcurl takes a timeout of 0 as none. The size limit
  // is given twice: to libcurl, which can refuse a reply by its announced length, and to
  // collect(), which counts what really arrives.
  http->setRequestOptions(h, {.url = address.c_str(),
                              .protocols = "http,https",
                              .limitMs = static_cast<long>(std::max<std::int64_t>(1, limit.count())),
                              .write = &collect,
                              .writeData = &reply,
                              .errorBuffer = errorBuffer,
                              .maximumReply = static_cast<curl_off_t>(limits.pictureBytes),
                              // Pictures move between hosts and from http to https; never
                              // to another scheme.
                              .redirects = redirectsFollowed,
                              .redirectProtocols = "http,https"});
  if (!limits.authorityFile.empty()) http->easy_setopt(h, CURLOPT_CAINFO, limits.authorityFile.c_str());

  const CURLcode result = http->performCancellably(h, cancel);
  if (result == CURLE_ABORTED_BY_CALLBACK) return std::string(cancelledReason);
  // Must come before the general error check: a transfer ended by collect() is also a failed one
  // and would be reported with libcurl's write error instead.
  if (reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    return "larger than " + megabytes(limits.pictureBytes) + " MB";
  if (result == CURLE_OPERATION_TIMEDOUT) return std::string("no reply in time");
  if (result != CURLE_OK) return std::string(errorBuffer[0] ? errorBuffer : http->easy_strerror(result));
  long status = 0;
  http->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Redirects have been followed by now, so this is the status of the last reply. Other successes,
  // such as 204, count as failures too.
  if (status != 200) return "HTTP " + std::to_string(status);
  char* contentType = nullptr;
  // The string belongs to the handle and is null when the reply had no such header; it is not
  // freed here.
  http->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
  std::optional<std::string> type = contentType ? pictureType(contentType) : std::nullopt;
  // Also reached when the server names a type that is no picture's, such as
  // application/octet-stream: the bytes then decide.
  if (!type) type = sniffedType(reply.data);
  if (!type || reply.data.empty()) return std::string("not a picture");
  char* effective = nullptr;
  http->easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  std::string finalAddress = effective ? splittingUserInfo(effective).address : std::string();
  // Compared without user and password on both sides, so that only a real change of address is
  // recorded as a redirect.
  if (finalAddress == splittingUserInfo(address).address) finalAddress.clear();
  return Picture{std::move(reply.data), std::move(*type), std::move(finalAddress)};
}

std::string dataURL(Picture picture) {
  // forPrinting() returns bytes and a media type that belong together; the URL uses that type, not
  // the fetched one.
  MessageReport::PrintablePicture printable = MessageReport::forPrinting(std::move(picture.bytes), picture.mediaType);
  std::string url = "data:" + printable.mediaType + ";base64,";
  const std::size_t prefix = url.size();
  // Sized once for the whole encoding, which is then written in place behind the prefix.
  url.resize(prefix + base64::encodedLength(printable.bytes.size()));
  base64::encodeInto(printable.bytes, url.data() + prefix);
  return url;
}

}  // namespace

std::string LinkedPictures::embedding(std::string_view html, const std::string& message) {
  const std::vector<Reference> references = linkedReferences(html);
  if (references.empty()) return std::string(html);
  // One deadline for the whole message: each request gets the smaller of requestTime and what is
  // left of it.
  const Clock::time_point deadline = Clock::now() + limits_.messageTime;
  // Each address is asked for once per message, however often the message names it.
  std::map<std::string, std::optional<std::string>> urls;
  std::vector<Fetched> fetched;
  std::vector<Failed> failed;
  int requests = 0;
  for (const Reference& reference : references) {
    if (urls.count(reference.address)) continue;
    // The entry is made before anything is tried. An address that fails stays in the map without a
    // URL, so a second mention neither asks again nor records a second failure.
    std::optional<std::string>& url = urls[reference.address];
    // What is recorded never carries a user and password.
    const std::string recorded = splittingUserInfo(reference.address).address;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (cancel_.isCancelled()) {
      failed.push_back({message, recorded, std::string(cancelledReason)});
      continue;
    }
    if (requests >= limits_.picturesPerMessage) {
      failed.push_back({message, recorded,
                        "more than " + std::to_string(limits_.picturesPerMessage) + " linked pictures in the message"});
      continue;
    }
    if (left.count() <= 0) {
      failed.push_back({message, recorded, "the time for the message's linked pictures ran out"});
      continue;
    }
    // Only requests really started count towards picturesPerMessage, whether they succeed or not.
    ++requests;
    std::variant<Picture, std::string> outcome =
        fetch(reference.address, std::min(left, limits_.requestTime), limits_, cancel_);
    if (auto* reason = std::get_if<std::string>(&outcome)) {
      failed.push_back({message, recorded, std::move(*reason)});
      continue;
    }
    Picture& picture = std::get<Picture>(outcome);
    // Size and hash are those of the bytes as received, taken before dataURL() consumes the
    // picture and prepares it for printing.
    fetched.push_back({message, recorded, picture.finalAddress, static_cast<std::int64_t>(picture.bytes.size()),
                       sha256Hex(picture.bytes)});
    url = dataURL(std::move(picture));
  }

  std::string out;
  std::size_t at = 0;
  for (const Reference& reference : references) {
    const std::optional<std::string>& url = urls[reference.address];
    // `at` stays where it is, so the next append carries the original address along. With 10 to 30
    // failed and 50 to 70 fetched, the output is bytes 0 to 50, the data: URL, then everything
    // from 70.
    if (!url) continue;
    out.append(html.substr(at, reference.begin - at));
    out += *url;
    at = reference.end;
  }
  out.append(html.substr(at));

  // Locked only after all fetching, so that messages handled in parallel do not wait for each
  // other's requests and the records of one message stay together.
  std::lock_guard lock(recordsMutex_);
  fetched_.insert(fetched_.end(), fetched.begin(), fetched.end());
  failed_.insert(failed_.end(), failed.begin(), failed.end());
  return out;
}

// Returns a copy made under the lock, so the caller can read it while other messages still add
// records.
std::vector<LinkedPictures::Fetched> LinkedPictures::fetched() const {
  std::lock_guard lock(recordsMutex_);
  return fetched_;
}

std::vector<LinkedPictures::Failed> LinkedPictures::failed() const {
  std::lock_guard lock(recordsMutex_);
  return failed_;
}

namespace {

// A message decides what an address and a failure's reason say: the journal keeps the
// first characters of each, as it does of a typed statement.
std::string journalled(const std::string& text) {
  // UTF-8 takes at most four bytes for a code point, so a cut at four times the limit keeps a very
  // long text cheap before characters are counted. Were the limit 100, at most 400 bytes would be
  // looked at.
  return unicode::prefixCharacters(
      std::string(unicode::prefixAtSequenceBoundary(text, LinkedPictures::journalledCharacters * 4)),
      LinkedPictures::journalledCharacters);
}

template <class Record>
std::string journalList(const std::vector<Record>& records, const std::function<nlohmann::json(const Record&)>& entry) {
  nlohmann::json list = nlohmann::json::array();
  for (std::size_t i = 0; i < records.size() && i < LinkedPictures::journalledRecords; ++i)
    list.push_back(entry(records[i]));
  // The list says how much it leaves out: three records over the limit add a last entry {"more":
  // 3}.
  if (records.size() > LinkedPictures::journalledRecords)
    list.push_back({{"more", records.size() - LinkedPictures::journalledRecords}});
  // Addresses and reasons can hold bytes that are not valid UTF-8. By default dump() throws on
  // those; here they become replacement characters.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string LinkedPictures::journalText(const std::vector<Fetched>& fetched) {
  return journalList<Fetched>(fetched, [](const Fetched& picture) {
    nlohmann::json entry{{"address", journalled(picture.address)},
                         {"bytes", picture.bytes},
                         {"message", picture.message},
                         {"sha256", picture.sha256}};
    // Present only when a redirect led to another address.
    if (!picture.finalAddress.empty()) entry["final_address"] = journalled(picture.finalAddress);
    return entry;
  });
}

std::string LinkedPictures::journalText(const std::vector<Failed>& failed) {
  return journalList<Failed>(failed, [](const Failed& picture) {
    return nlohmann::json{
        {"address", journalled(picture.address)}, {"message", picture.message}, {"reason", journalled(picture.reason)}};
  });
}

}  // namespace vb
