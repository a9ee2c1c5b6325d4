#pragma once
// Recognises who hosts an organisation's mail from its mail exchangers: an address at a
// firm's own domain says nothing about its provider, but MX names under Microsoft's or
// Google's mail domains do. The lookup blocks its caller up to its own deadline (c-ares,
// independent of the resolver's retry policy) and never reports an error: anything that
// goes wrong ends in fewer names or none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SyncEngine/SignIn/MailOAuth.h"

namespace vb {

class MXLookup {
 public:
  // The providers whose browser sign-in an account sheet can offer.
  using Provider = MailOAuth::Provider;

  struct Options {
    // Name servers as c-ares reads them ("127.0.0.1:5353,[::1]:53"); empty: the system's.
    std::string servers;
  };

  // The exchanger names of the domain (lower case, no trailing dot), in the order of the
  // reply; preferences are not kept. The empty list at once for a domain without a dot,
  // beginning with a dot, longer than a DNS name can be, or holding a control character.
  static std::vector<std::string> exchangers(std::string_view domain, double timeout, const Options& options = {});
  // The exchanger names of one raw MX reply, as above, record by record: a record that
  // cannot be read is passed over, and a reply cut short keeps the names before the cut.
  static std::vector<std::string> exchangersInReply(const unsigned char* answer, int length);
  // The first name that lies under one of Microsoft's or Google's exchanger domains names
  // the provider (Microsoft's tested first on each name); nothing when none does.
  static std::optional<Provider> provider(const std::vector<std::string>& exchangers);
  static std::optional<Provider> provider(std::string_view domain, double timeout, const Options& options = {});
};

}  // namespace vb
