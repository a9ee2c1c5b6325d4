#pragma once
// The two HTTP requests of the OAuth client, over libcurl: certificate and host-name
// verification on, no redirects, no verbose output (the bodies carry codes and tokens),
// replies capped at 1 MiB, a 60-second limit. Plain HTTP is allowed only to 127.0.0.1.
#include <string>

namespace vb::oauthhttp {

// POSTs an "application/x-www-form-urlencoded" body and returns the reply's body,
// whatever its status. Throws MailOAuth::TransportError.
std::string postForm(const std::string& url, const std::string& body);
// GETs the address with "Authorization: Bearer <token>" and returns the body of a 2xx
// reply. Throws MailOAuth::TransportError, also for any other status.
std::string getWithBearer(const std::string& url, const std::string& accessToken);

}  // namespace vb::oauthhttp
