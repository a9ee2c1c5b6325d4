#include "Foundation/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <optional>

namespace vb {

namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

std::optional<CurlLibrary> loaded() {
  // The version the program was built against; never unloaded.
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  CurlLibrary curl{};
  decltype(&curl_global_init) globalInit = nullptr;
  if (!resolve(library, "curl_global_init", globalInit) || !resolve(library, "curl_easy_init", curl.easy_init) ||
      !resolve(library, "curl_easy_setopt", curl.easy_setopt) ||
      !resolve(library, "curl_easy_perform", curl.easy_perform) ||
      !resolve(library, "curl_easy_getinfo", curl.easy_getinfo) ||
      !resolve(library, "curl_easy_strerror", curl.easy_strerror) ||
      !resolve(library, "curl_easy_cleanup", curl.easy_cleanup) ||
      !resolve(library, "curl_slist_append", curl.slist_append) ||
      !resolve(library, "curl_slist_free_all", curl.slist_free_all) || !resolve(library, "curl_url", curl.url) ||
      !resolve(library, "curl_url_set", curl.url_set) || !resolve(library, "curl_url_get", curl.url_get) ||
      !resolve(library, "curl_url_cleanup", curl.url_cleanup) || !resolve(library, "curl_free", curl.free) ||
      !resolve(library, "curl_multi_init", curl.multi_init) ||
      !resolve(library, "curl_multi_add_handle", curl.multi_add_handle) ||
      !resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) ||
      !resolve(library, "curl_multi_perform", curl.multi_perform) ||
      !resolve(library, "curl_multi_poll", curl.multi_poll) ||
      !resolve(library, "curl_multi_info_read", curl.multi_info_read) ||
      !resolve(library, "curl_multi_cleanup", curl.multi_cleanup))
    return std::nullopt;
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::load() {
  static const std::optional<CurlLibrary> library = loaded();
  return library ? &*library : nullptr;
}

void CurlLibrary::setRequestOptions(CURL* handle, const Request& request) const {
  easy_setopt(handle, CURLOPT_URL, request.url);
  easy_setopt(handle, CURLOPT_PROTOCOLS_STR, request.protocols);
  easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.redirects > 0 ? 1L : 0L);
  if (request.redirects > 0) {
    easy_setopt(handle, CURLOPT_MAXREDIRS, request.redirects);
    easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, request.redirectProtocols);
  }
  easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  easy_setopt(handle, CURLOPT_VERBOSE, 0L);
  easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.postBody) {
    easy_setopt(handle, CURLOPT_POST, 1L);
    easy_setopt(handle, CURLOPT_POSTFIELDS, request.postBody->data());
    easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.postBody->size()));
  }
  easy_setopt(handle, CURLOPT_HTTPHEADER, request.headers);
  easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.limitMs);
  easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, request.limitMs);
  easy_setopt(handle, CURLOPT_WRITEFUNCTION, request.write);
  easy_setopt(handle, CURLOPT_WRITEDATA, request.writeData);
  easy_setopt(handle, CURLOPT_ERRORBUFFER, request.errorBuffer);
  easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, request.maximumReply);
}

CURLcode CurlLibrary::performCancellably(CURL* handle, const CancellationToken& cancel) const {
  std::unique_ptr<CURLM, decltype(multi_cleanup)> multi(multi_init(), multi_cleanup);
  if (!multi || multi_add_handle(multi.get(), handle) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  for (int running = 1; !cancel.isCancelled();) {
    if (multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int queued = 0;
      const CURLMsg* message = multi_info_read(multi.get(), &queued);
      result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
      break;
    }
    // Short waits: the token has no file descriptor for the poll to watch.
    if (multi_poll(multi.get(), nullptr, 0, 100, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  multi_remove_handle(multi.get(), handle);
  return result;
}

namespace {

using URLHandle = std::unique_ptr<CURLU, void (*)(CURLU*)>;

// The parsed URL; null when libcurl is missing or the text is no URL.
URLHandle parsedURL(const CurlLibrary* curl, const std::string& url) {
  if (!curl) return {nullptr, nullptr};
  URLHandle handle(curl->url(), curl->url_cleanup);
  if (!handle || curl->url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return {nullptr, nullptr};
  return handle;
}

std::optional<std::string> part(const CurlLibrary* curl, CURLU* handle, CURLUPart which) {
  char* text = nullptr;
  std::optional<std::string> value;
  if (curl->url_get(handle, which, &text, 0) == CURLUE_OK && text) value = text;
  curl->free(text);
  return value;
}

}  // namespace

URLWithoutUserInfo splittingUserInfo(const std::string& url) {
  // Most addresses carry none, and need no library loaded to tell.
  if (url.find('@') == std::string::npos) return {url, std::nullopt};
  const CurlLibrary* curl = CurlLibrary::load();
  URLHandle handle = parsedURL(curl, url);
  if (!handle) {
    // A text libcurl refuses (a password with a space or "#" written as it is) still never
    // shows its user information as part of the address.
    const std::size_t scheme = url.find("://");
    const std::size_t sign = url.rfind('@');
    if (scheme == std::string::npos || sign == std::string::npos || sign < scheme + 3) return {url, std::nullopt};
    return splittingTypedUserInfo(url);
  }
  const std::optional<std::string> user = part(curl, handle.get(), CURLUPART_USER);
  const std::optional<std::string> password = part(curl, handle.get(), CURLUPART_PASSWORD);
  if (!user && !password) return {url, std::nullopt};
  curl->url_set(handle.get(), CURLUPART_USER, nullptr, 0);
  curl->url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
  const std::optional<std::string> address = part(curl, handle.get(), CURLUPART_URL);
  // Never hand back the credentials as the address.
  if (!address) return {"", user.value_or("") + (password ? ":" + *password : "")};
  return {*address, user.value_or("") + (password ? ":" + *password : "")};
}

URLWithoutUserInfo splittingTypedUserInfo(std::string_view url) {
  const std::size_t sign = url.rfind('@');
  if (sign == std::string_view::npos) return {std::string(url), std::nullopt};
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme != std::string_view::npos && scheme + 3 <= sign ? scheme + 3 : 0;
  return {std::string(url.substr(0, start)) + std::string(url.substr(sign + 1)),
          std::string(url.substr(start, sign - start))};
}

namespace {

// User information as typed, with every character that may not stand in it percent-encoded
// (a "%" already followed by two hex digits is kept as the encoding it is); `colon` tells
// whether ":" may stand as it is, as it may in a password.
std::string encodedUserInfoPart(std::string_view text, bool colon) {
  static constexpr std::string_view allowed = "-._~!$&'()*+,;=";
  static constexpr std::string_view digits = "0123456789ABCDEF";
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  auto alphanumeric = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool keep = alphanumeric(c) || allowed.find(c) != std::string_view::npos || (colon && c == ':') ||
                      (c == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2]));
    if (keep) {
      out += c;
    } else {
      out += '%';
      out += digits[static_cast<unsigned char>(c) >> 4];
      out += digits[static_cast<unsigned char>(c) & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string joiningUserInfo(const std::string& address, const std::string& userInfo) {
  const CurlLibrary* curl = CurlLibrary::load();
  URLHandle handle = parsedURL(curl, address);
  if (!handle) return address;
  const std::size_t colon = userInfo.find(':');
  const std::string user = encodedUserInfoPart(std::string_view(userInfo).substr(0, colon), false);
  if (curl->url_set(handle.get(), CURLUPART_USER, user.c_str(), 0) != CURLUE_OK) return address;
  if (colon != std::string::npos &&
      curl->url_set(handle.get(), CURLUPART_PASSWORD,
                    encodedUserInfoPart(std::string_view(userInfo).substr(colon + 1), true).c_str(),
                    0) != CURLUE_OK)
    return address;
  return part(curl, handle.get(), CURLUPART_URL).value_or(address);
}

}  // namespace vb
