#pragma once
// libcurl, loaded the first time something sends a request. A program that never sends
// (a search, a verification, a report) then starts without it and the twenty-odd
// libraries it needs (TLS, Kerberos, LDAP, SSH), whose loading costs a fresh process more
// than a whole search.
#include <curl/curl.h>

namespace vb {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_free) free;

  // The library with curl_global_init done, loaded once per process; null when it cannot
  // be loaded.
  static const CurlLibrary* load();
};

}  // namespace vb
