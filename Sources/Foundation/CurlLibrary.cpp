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

}  // namespace vb
