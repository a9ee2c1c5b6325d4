#pragma once
// libcurl, loaded the first time something sends a request. A program that never sends
// (a search, a verification, a report) then starts without it and the twenty-odd
// libraries it needs (TLS, Kerberos, LDAP, SSH), whose loading costs a fresh process more
// than a whole search.
#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

#include "Foundation/CancellationToken.h"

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
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;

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
    long redirects = 0;           // followed at most; more fail with CURLE_TOO_MANY_REDIRECTS
    const char* redirectProtocols = "https";  // where a redirect may lead; elsewhere it fails
  };
  // Sets the request's options on the handle. The request goes where it is configured to
  // go and, when it allows redirects, where they lead within their number and protocols,
  // with the server's certificate and name checked and no signal used for time-outs. The
  // time limit and the reply's size limit hold for the whole chain: the bodies of the
  // redirecting replies are dropped unread.
  void setRequestOptions(CURL* handle, const Request& request) const;

  // Performs the request as easy_perform does, but gives up within a tenth of a second
  // of `cancel` being cancelled, with CURLE_ABORTED_BY_CALLBACK.
  CURLcode performCancellably(CURL* handle, const CancellationToken& cancel) const;
};

// A URL taken apart into the address that may be recorded and shown, without the
// "user:password@" it may carry, and that user information as written (percent-encoded).
// A text with no user information is the address as it stands; one that does not read as
// a URL loses everything between "://" and its last "@".
struct URLWithoutUserInfo {
  std::string address;
  std::optional<std::string> userInfo;
};
URLWithoutUserInfo splittingUserInfo(const std::string& url);
// The same for an address a person typed with a password that need not be percent-encoded
// (a time-stamping authority's): everything between "://" and the last "@" is the user
// information, whatever it holds ("," "/" ":" "@" "%"), so that no part of a password is
// ever read as the host, port or path and then shown or recorded.
URLWithoutUserInfo splittingTypedUserInfo(std::string_view url);
// The address with the user information put back, for the request alone: never record it.
// Characters that would end the user information early are percent-encoded; the address
// as it stands when the two cannot be joined.
std::string joiningUserInfo(const std::string& address, const std::string& userInfo);

}  // namespace vb
