/*
 * Obtains time stamps for SHA-256 digests over HTTP. A digest and a random nonce are encoded as a
 * DER request and posted with libcurl, and the reply is read back by comparing its status, digest
 * and echoed nonce with what was sent before a token is returned. User info is split from an
 * address on construction and rejoined only for the request itself, so the authority recorded in a
 * token is the bare address. The second half keeps the process-wide list of authorities and the
 * credential store, each behind its own mutex, and turns setting text into addresses.
 */
#include "Compliance/Journal/Timestamp.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "Foundation/CryptoLibrary.h"
#include "Foundation/CurlLibrary.h"
#include "Foundation/DER.h"
#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"

namespace vb {

// ---- errors ----------------------------------------------------------------------

TimestampError TimestampError::rejected(std::uint64_t status, std::optional<std::string> text) {
  // The message is built from *text first, because text is moved into the error only afterwards.
  // Status and text are also kept as fields, so a caller can use them without parsing the message.
  TimestampError e =
      text ? TimestampError(Kind::rejected,
                            LocalizedMessage("The time-stamping authority refused the request (status %1$@): %2$@",
                                             status, *text))
           : TimestampError(Kind::rejected,
                            LocalizedMessage("The time-stamping authority refused the request (status %@).", status));
  e.status_ = status;
  e.text_ = std::move(text);
  return e;
}

TimestampError TimestampError::malformed(const std::string& detail) {
  return TimestampError(Kind::malformed, LocalizedMessage("The authority's reply could not be read: %@.", detail));
}

TimestampError TimestampError::transport(const std::string& detail) {
  return TimestampError(Kind::transport, LocalizedMessage("Could not reach the time-stamping authority: %@", detail));
}

TimestampError TimestampError::notConfigured() {
  return TimestampError(Kind::notConfigured,
                        LocalizedMessage("No time-stamping authority is configured for this archive."));
}

// Raised by readReply before it builds a result, so a caller never receives a token for another
// digest.
TimestampError TimestampError::imprintMismatch() {
  return TimestampError(Kind::imprintMismatch,
                        LocalizedMessage("The authority timestamped a different digest from the one sent. The token "
                                         "does not cover this seal and has not been kept."));
}

TimestampError TimestampError::nonceMismatch() {
  return TimestampError(Kind::nonceMismatch,
                        LocalizedMessage("The authority's reply answers a different request from the one sent. It may "
                                         "be an older reply played back, so it has not been kept."));
}

// ---- request and reply -----------------------------------------------------------

namespace {

constexpr const char* sha256OID = "2.16.840.1.101.3.4.2.1";
constexpr const char* tstInfoOID = "1.2.840.113549.1.9.16.1.4";

// Strips leading zero bytes so that two encodings of one number compare equal. DER puts 00 before
// a positive integer whose top bit is set, so a nonce 8F 01 may come back as 00 8F 01, and both
// reduce to 8F 01. One byte is always left, so 00 00 becomes 00, and empty input stays empty.
Bytes unsignedBytes(Bytes bytes) {
  std::size_t drop = 0;
  while (bytes.size() - drop > 1 && bytes[drop] == '\0') ++drop;
  return bytes.substr(drop);
}

// The positions in fields are offsets into der, not into the token they came from, so the two must
// be kept and passed together.
struct TSTInfo {
  Bytes der;
  std::vector<DER::Element> fields;
};

// Finds the TSTInfo without walking the signed-data layers around it: it looks for the
// content-type identifier, then takes the first octet string after it, whose content is the
// TSTInfo. Gives none when either is absent or the content does not start with a SEQUENCE.
std::optional<TSTInfo> tstInfo(ByteView token) {
  Bytes oid = DER::objectIdentifier(tstInfoOID);
  auto oidElement = DER::element(oid, 0);
  if (!oidElement) return std::nullopt;
  // Only the identifier's content is compared, as the search passes the predicate an element's
  // content without its tag and length.
  Bytes oidContent = DER::body(*oidElement, oid);
  auto found = DER::firstElement(token, 0x06, 0, std::nullopt, 0,
                                 [&](ByteView content) { return content == oidContent; });
  if (!found) return std::nullopt;
  auto octets = DER::firstElement(token, 0x04, found->end, std::nullopt, 0);
  if (!octets) return std::nullopt;
  TSTInfo info;
  info.der = DER::body(*octets, token);
  auto sequence = DER::element(info.der, 0);
  if (!sequence || sequence->tag != 0x30) return std::nullopt;
  info.fields = DER::children(*sequence, info.der);
  // Cuts off bytes after the sequence. The sequence starts at offset 0, so the offsets already
  // stored in fields stay valid.
  info.der = info.der.substr(0, static_cast<std::size_t>(sequence->end));
  return info;
}

// The first five TSTInfo fields are mandatory, and the serial number at index 3 is an INTEGER too,
// so the search must not start before index 5. The optional accuracy (SEQUENCE) and ordering
// (BOOLEAN) may come before the nonce, which makes the first INTEGER from there on the nonce,
// wherever it stands.
std::optional<Bytes> echoedNonce(const TSTInfo& info) {
  if (info.fields.size() <= 5) return std::nullopt;
  if (info.fields[5].tag == 0x02) return DER::body(info.fields[5], info.der);
  for (std::size_t i = 6; i < info.fields.size(); ++i)
    if (info.fields[i].tag == 0x02) return DER::body(info.fields[i], info.der);
  return std::nullopt;
}

}  // namespace

// Field order is fixed by the protocol: version 1, the imprint (algorithm and digest), the nonce,
// then the certificate flag. The flag defaults to false, and DER leaves default values out, so it
// is written only when true.
Bytes TimestampAuthority::request(ByteView digest, ByteView nonce, bool requestCertificate) {
  std::vector<Bytes> parts;
  parts.push_back(DER::integer(1));
  parts.push_back(DER::sequence({DER::sequence({DER::objectIdentifier(sha256OID), DER::null()}),
                                 DER::octetString(digest)}));
  parts.push_back(DER::integerFromBytes(nonce));
  if (requestCertificate) parts.push_back(DER::boolean(true));
  return DER::sequence(parts);
}

// Works from the outside in: status, token, TSTInfo, then its fields. The status comes first
// because a refusal normally carries no token, and the caller should see the authority's reason
// rather than a complaint about a missing token.
TimestampToken TimestampAuthority::readReply(ByteView reply, ByteView digest, const std::string& authority,
                                             const std::optional<Bytes>& nonce) {
  auto response = DER::element(reply, 0);
  if (!response || response->tag != 0x30) throw TimestampError::malformed("not a DER sequence");
  auto parts = DER::children(*response, reply);
  if (parts.empty() || parts[0].tag != 0x30) throw TimestampError::malformed("no status");
  auto statusInfo = DER::children(parts[0], reply);
  std::optional<std::int64_t> status;
  if (!statusInfo.empty()) status = DER::integerValue(statusInfo[0], reply);
  if (!status) throw TimestampError::malformed("unreadable status");
  // A negative status turns into a very large unsigned value here and so is treated as a refusal.
  // Only 0 (granted) and 1 (granted with modifications) go on.
  auto statusValue = static_cast<std::uint64_t>(*status);
  if (statusValue != 0 && statusValue != 1) {
    std::optional<std::string> text;
    // The second element may be the failure bits instead of text, hence the tag test. The first
    // UTF-8 string in the list is used and repaired, since it ends up in a message.
    if (statusInfo.size() > 1 && statusInfo[1].tag == 0x30) {
      for (const auto& piece : DER::children(statusInfo[1], reply)) {
        if (piece.tag == 0x0C) {
          text = unicode::repairUTF8(DER::body(piece, reply));
          break;
        }
      }
    }
    throw TimestampError::rejected(statusValue, text);
  }
  if (parts.size() < 2) throw TimestampError::malformed("granted but no token");
  // Taken from start to end, tag and length included, so the stored token is a complete DER
  // element that can be parsed by itself.
  Bytes token(reply.substr(static_cast<std::size_t>(parts[1].start),
                           static_cast<std::size_t>(parts[1].end - parts[1].start)));

  auto info = tstInfo(token);
  if (!info) throw TimestampError::malformed("no TSTInfo in the token");
  if (info->fields.size() < 5) throw TimestampError::malformed("TSTInfo is missing fields");

  // Index 2 is the message imprint, an algorithm followed by the digest as an octet string. The
  // size check above makes indexes 2 and 4 valid.
  auto imprint = DER::children(info->fields[2], info->der);
  if (imprint.size() < 2 || imprint[1].tag != 0x04 || DER::body(imprint[1], info->der) != digest)
    throw TimestampError::imprintMismatch();

  if (info->fields[4].tag != 0x18) throw TimestampError::malformed("TSTInfo has no genTime");

  if (nonce) {
    if (auto echoed = echoedNonce(*info)) {
      if (unsignedBytes(*echoed) != unsignedBytes(*nonce)) throw TimestampError::nonceMismatch();
    }
  }

  TimestampToken result;
  result.token = strictbase64::encode(token);
  result.generatedAt = DER::generalizedTime(info->fields[4], info->der);
  result.authority = authority;
  result.digest = hexEncode(digest);
  return result;
}

// ---- HTTP exchange ---------------------------------------------------------------

namespace {

struct ReplyBuffer {
  Bytes data;
  bool tooLarge = false;
};

// Write callback of libcurl; user is the ReplyBuffer given as writeData. A reply of exactly
// maximumReplySize bytes still fits, one byte more stops it. Returning fewer bytes than were
// offered makes libcurl fail with a general write error, so the tooLarge flag records the real
// cause.
std::size_t collect(char* ptr, std::size_t size, std::size_t count, void* user) {
  auto* buffer = static_cast<ReplyBuffer*>(user);
  std::size_t n = size * count;
  if (buffer->data.size() + n > TimestampAuthority::maximumReplySize) {
    buffer->tooLarge = true;
    return 0;  // aborts the transfer
  }
  buffer->data.append(ptr, n);
  return n;
}

// Text for an error message, fraction dropped: 9.7 gives "9". The bounds are needed because
// converting a NaN, an infinity or a value too big for long long is undefined behaviour.
std::string wholeSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "0";
  if (seconds > 9.0e15) seconds = 9.0e15;
  return std::to_string(static_cast<long long>(seconds));
}

}  // namespace

TimestampAuthority::TimestampAuthority(const std::string& address) {
  URLWithoutUserInfo split = splittingTypedUserInfo(address);
  url = std::move(split.address);
  userInfo = std::move(split.userInfo);
}

TimestampToken TimestampAuthority::stampSynchronously(ByteView digest) const {
  Bytes nonce(8, '\0');
  if (CryptoLibrary::load().RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), 8) != 1)
    throw TimestampError::transport("no random nonce could be made");
  Bytes body = request(digest, nonce, requestCertificate);

  const CurlLibrary* http = CurlLibrary::load();
  if (!http) throw TimestampError::transport("the HTTP client library (libcurl) could not be loaded");
  std::unique_ptr<CURL, decltype(http->easy_cleanup)> curl(http->easy_init(), http->easy_cleanup);
  if (!curl) throw TimestampError::transport("the HTTP client could not be started");
  struct curl_slist* headers = nullptr;
  headers = http->slist_append(headers, "Content-Type: application/timestamp-query");
  headers = http->slist_append(headers, "Accept: application/timestamp-reply");
  // libcurl does not copy the header list, so it has to outlive easy_perform. The same goes for
  // reply and errorBuffer, which are written during the transfer.
  std::unique_ptr<curl_slist, decltype(http->slist_free_all)> headerList(headers, http->slist_free_all);

  // An unusable timeout (zero, negative, NaN or infinite) becomes 20 seconds, and a day is the
  // upper limit. Rounding up matters because libcurl takes 0 ms as no limit: 0.0004 s would
  // truncate to 0 but becomes 1 ms.
  double limit = std::isfinite(timeout) && timeout > 0 ? std::min(timeout, 86400.0) : 20.0;
  auto limitMs = static_cast<long>(std::ceil(limit * 1000));
  ReplyBuffer reply;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* h = curl.get();
  const std::string requestURL = userInfo ? joiningUserInfo(url, *userInfo) : url;
  http->setRequestOptions(h, {.url = requestURL.c_str(),
                              .protocols = "http,https",
                              .headers = headers,
                              .postBody = &body,
                              .limitMs = limitMs,
                              .write = &collect,
                              .writeData = &reply,
                              .errorBuffer = errorBuffer,
                              .maximumReply = static_cast<curl_off_t>(maximumReplySize),
                              .redirects = maximumRedirects,
                              .redirectProtocols = "https"});

  CURLcode result = http->easy_perform(h);
  // Must come before the general result check, as an aborted callback otherwise surfaces as a
  // plain write error. The second condition covers a reply that libcurl itself refuses for its
  // size.
  if (reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    throw TimestampError::transport("reply larger than " + std::to_string(maximumReplySize) + " bytes");
  if (result == CURLE_OPERATION_TIMEDOUT)
    throw TimestampError::transport("no reply within " + wholeSeconds(timeout) + " seconds");
  // A first address may be http, but redirects may lead only to https. The redirect count tells a
  // refused redirect from an unsupported scheme in the configured address, which falls through to
  // the general error. The text in next belongs to the handle and must not be freed.
  if (result == CURLE_UNSUPPORTED_PROTOCOL) {
    long redirects = 0;
    char* next = nullptr;
    http->easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects);
    http->easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &next);
    if (redirects > 0 && next)
      throw TimestampError::transport("redirected to " + splittingUserInfo(next).address + ", which is not https");
  }
  if (result != CURLE_OK)
    throw TimestampError::transport(errorBuffer[0] ? std::string(errorBuffer) : http->easy_strerror(result));
  long code = 0;
  http->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
  if (code != 0 && code != 200) throw TimestampError::transport("HTTP " + std::to_string(code));
  if (reply.data.empty()) throw TimestampError::transport("empty reply");
  return readReply(reply.data, digest, url, nonce);
}

// ---- defaults --------------------------------------------------------------------

std::optional<std::string> urlHost(const std::string& url) {
  const CurlLibrary* curl = CurlLibrary::load();
  CURLU* handle = curl ? curl->url() : nullptr;
  if (!handle) return std::nullopt;
  std::optional<std::string> host;
  if (curl->url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (curl->url_get(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK && part && *part) host = part;
    // The host text is allocated by libcurl and has to be released with its own free; it has been
    // copied into host by then. A null part is accepted.
    curl->free(part);
  }
  curl->url_cleanup(handle);
  return host;
}

namespace TimestampDefaults {

const std::string swissSign = "https://tsa.swisssign.net";
const std::string digicert = "http://timestamp.digicert.com";
const std::string freeTSA = "https://freetsa.org/tsr";

namespace {
std::mutex& listMutex() {
  static std::mutex m;
  return m;
}
// Callers must hold listMutex. The default is chosen once, at first use; when stamping is disabled
// by the environment it is empty, though setAuthorities can still fill it.
std::vector<std::string>& list() {
  static std::vector<std::string> l = disabledByEnvironment() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{swissSign, digicert, freeTSA};
  return l;
}

// A piece of the setting that libcurl reads as an absolute URL.
bool readsAsURL(const std::string& text) {
  const CurlLibrary* curl = CurlLibrary::load();
  CURLU* handle = curl ? curl->url() : nullptr;
  if (!handle) return false;
  // No default scheme is supplied, so a bare host name fails. The flag lets through schemes that
  // libcurl cannot transfer, as only the form is tested here.
  const bool ok = curl->url_set(handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  curl->url_cleanup(handle);
  return ok;
}
}  // namespace

bool disabledByEnvironment() {
  // Read once per process, so changing the variable after the first call has no effect. Only the
  // exact value "1" disables.
  static const bool disabled = [] {
    const char* value = std::getenv("VELLUMBOX_NO_TIMESTAMP");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return disabled;
}

std::vector<std::string> authorities() {
  std::lock_guard guard(listMutex());
  return list();
}

void setAuthorities(std::vector<std::string> newList) {
  std::lock_guard guard(listMutex());
  list() = std::move(newList);
}

std::optional<std::string> authority() {
  auto all = authorities();
  if (all.empty()) return std::nullopt;
  return all.front();
}

namespace {
std::mutex& storeMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TimestampCredentialStore>& storeSlot() {
  static std::shared_ptr<TimestampCredentialStore> store;
  return store;
}
}  // namespace

void setCredentialStore(std::shared_ptr<TimestampCredentialStore> store) {
  std::lock_guard guard(storeMutex());
  storeSlot() = std::move(store);
}

// Returns a shared owner, so the store stays alive for the caller even if another thread replaces
// it meanwhile.
std::shared_ptr<TimestampCredentialStore> credentialStore() {
  std::lock_guard guard(storeMutex());
  return storeSlot();
}

std::vector<std::string> addresses(std::string_view setting) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= setting.size(); ++at) {
    if (at < setting.size() && setting[at] != ',') continue;
    if (at < setting.size()) {
      const bool address = setting.substr(start, at - start).find("://") != std::string_view::npos;
      const std::string_view rest = setting.substr(at + 1);
      const std::size_t sign = rest.find('@');
      if (address && sign != std::string_view::npos && sign < rest.find("://")) continue;
    }
    found.push_back(unicode::trimmed(setting.substr(start, at - start)));
    start = at + 1;
  }
  return found;
}

// Moves user info into the store and returns the text that may be recorded. None means some
// credentials could not be stored, and the caller must not record the setting as it is. Without
// credentials the setting comes back unchanged, spacing included; otherwise the trimmed addresses
// are rejoined with commas.
std::optional<std::string> settingWithoutCredentials(const std::string& setting, TimestampCredentialStore* store) {
  std::string recorded;
  bool moved = false;
  const std::vector<std::string> pieces = addresses(setting);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    URLWithoutUserInfo split = splittingTypedUserInfo(pieces[i]);
    if (split.userInfo) {
      if (!store || split.address.empty() || !store->store(split.address, *split.userInfo)) return std::nullopt;
      moved = true;
    }
    if (i) recorded += ",";
    recorded += split.address;
  }
  return moved ? recorded : setting;
}

// No setting keeps current, while a blank one or "none" means no authorities at all. Pieces that
// do not read as URLs are dropped, and if none remain the process-wide list is used, so a mistyped
// setting is not taken for "none".
std::vector<std::string> fromSetting(const std::optional<std::string>& setting,
                                     const std::vector<std::string>& current) {
  if (!setting) return current;
  std::string whole = unicode::trimmed(*setting);
  if (whole.empty() || whole == "none") return {};
  std::vector<std::string> found;
  for (std::string& address : addresses(*setting))
    if (!address.empty() && readsAsURL(address)) found.push_back(std::move(address));
  if (found.empty()) return authorities();
  return found;
}

}  // namespace TimestampDefaults

}  // namespace vb
