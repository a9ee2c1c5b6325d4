#pragma once
// libcurl, loaded the first time something sends a request. A program that never sends
// (a search, a verification, a report) then starts without it and the twenty-odd
// libraries it needs (TLS, Kerberos, LDAP, SSH), whose loading costs a fresh process more
// than a whole search.
#include <curl/curl.h>

#include <string>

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

  // One request as every sender of ours makes it.
  struct Request {
    const char* url = nullptr;
    const char* protocols = "https";  // the only ones allowed ("http,https", …)
    curl_slist* headers = nullptr;
    const std::string* postBody = nullptr;  // none: a GET
    long limitMs = 0;                       // for the connection, and again for the whole request
    curl_write_callback write = nullptr;
    void* writeData = nullptr;
    char* errorBuffer = nullptr;  // CURL_ERROR_SIZE bytes
    curl_off_t maximumReply = 0;  // a larger reply fails with CURLE_FILESIZE_EXCEEDED
  };
  // Sets the request's options on the handle. The request goes where it is configured to
  // go and nowhere else (no redirect), with the server's certificate and name checked and
  // no signal used for time-outs.
  void setRequestOptions(CURL* handle, const Request& request) const;
};

}  // namespace vb
