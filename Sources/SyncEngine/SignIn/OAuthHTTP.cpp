/*
 * Both public requests run through perform(), which makes a fresh libcurl handle for each call and
 * blocks until the reply is complete or has failed. A form pointer makes it a POST, a bearer
 * pointer adds the authorization header and the status check. The write callback gathers the body
 * in a Collector on perform()'s stack, and failures surface as TransportError.
 */
#include "SyncEngine/SignIn/OAuthHTTP.h"

#include <memory>

#include "Foundation/CurlLibrary.h"
#include "SyncEngine/SignIn/MailOAuth.h"

namespace vb::oauthhttp {

namespace {

constexpr std::size_t kMaximumReply = std::size_t{1} << 20;
constexpr long kLimitMs = 60'000;

struct Collector {
  std::string body;
  bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* c = static_cast<Collector*>(user);
  std::size_t n = size * count;
  // Tested before appending, so the body never grows past the limit: exactly 1,048,576 bytes pass,
  // one more ends the transfer.
  if (c->body.size() + n > kMaximumReply) {
    c->tooLarge = true;
    return 0;  // aborts the transfer
  }
  c->body.append(data, n);
  return n;
}

// The colon belongs to the prefix: without it a host such as 127.0.0.1.example.com would also be
// granted plain HTTP.
bool isLoopbackHTTP(const std::string& url) { return url.rfind("http://127.0.0.1:", 0) == 0; }

std::string perform(const std::string& url, const std::string* form, const std::string* bearer) {
  const CurlLibrary* http = CurlLibrary::load();
  if (!http) throw MailOAuth::TransportError("the HTTP client library (libcurl) could not be loaded");
  std::unique_ptr<CURL, decltype(http->easy_cleanup)> curl(http->easy_init(), http->easy_cleanup);
  if (!curl) throw MailOAuth::TransportError("the HTTP client could not be started");
  struct curl_slist* headers = nullptr;
  std::string authorization;
  if (form) headers = http->slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  if (bearer) {
    authorization = "Authorization: Bearer " + *bearer;
    // libcurl copies the string into the list.
    headers = http->slist_append(headers, authorization.c_str());
  }
  headers = http->slist_append(headers, "Accept: application/json");
  std::unique_ptr<curl_slist, decltype(http->slist_free_all)> headerList(headers, http->slist_free_all);

  Collector reply;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  http->setRequestOptions(h, {.url = url.c_str(),
                              .protocols = isLoopbackHTTP(url) ? "http" : "https",
                              .headers = headers,
                              .postBody = form,
                              .limitMs = kLimitMs,
                              .write = &collect,
                              .writeData = &reply,
                              .errorBuffer = errorBuffer,
                              .maximumReply = static_cast<curl_off_t>(kMaximumReply)});

  CURLcode result = http->easy_perform(h);
  // Asked before the general result, because a transfer stopped by the callback would otherwise be
  // reported as a mere write error.
  if (reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    throw MailOAuth::TransportError("the reply was larger than 1 MiB");
  if (result != CURLE_OK)
    throw MailOAuth::TransportError(errorBuffer[0] ? std::string(errorBuffer) : http->easy_strerror(result));
  // Only the bearer request judges the status. A form reply is returned even with status 400,
  // since its body holds the provider's error text that the caller needs.
  if (bearer) {
    long status = 0;
    http->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) throw MailOAuth::TransportError("HTTP status " + std::to_string(status));
  }
  return std::move(reply.body);
}

}  // namespace

std::string postForm(const std::string& url, const std::string& body) { return perform(url, &body, nullptr); }

std::string getWithBearer(const std::string& url, const std::string& accessToken) {
  return perform(url, nullptr, &accessToken);
}

}  // namespace vb::oauthhttp
