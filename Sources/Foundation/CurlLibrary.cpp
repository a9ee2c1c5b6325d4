#include "Foundation/CurlLibrary.h"

#include <dlfcn.h>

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
      !resolve(library, "curl_url_cleanup", curl.url_cleanup) || !resolve(library, "curl_free", curl.free))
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
  easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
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

}  // namespace vb
