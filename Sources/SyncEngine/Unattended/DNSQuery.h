#pragma once
// One DNS question over c-ares, waited for up to a deadline of the caller's own (independent
// of the resolver's retry policy), in slices so that the deadline is looked at while no
// answer comes. Never reports an error: anything that goes wrong is no answer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vb::DNSQuery {

// The reply of one question: the raw message, which the caller parses with c-ares.
using ReplyHandler = std::function<void(const unsigned char* answer, int length)>;

// Asks `name` for records of `type` (class IN) and hands a successful reply to `reply`,
// once at most. `servers` as c-ares reads them ("127.0.0.1:5353,[::1]:53"); empty: the
// system's. Returns whether a reply arrived before the deadline.
bool ask(const std::string& name, int type, double timeout, const std::string& servers, const ReplyHandler& reply);

// The text of the first TXT record of `name`, its character-strings joined without a
// separator (ill-formed UTF-8 repaired, never refused); nothing when no record arrived.
std::optional<std::string> txt(const std::string& name, double timeout, const std::string& servers = {});
// The text of the first TXT record of one raw reply, as above; nothing for a reply
// c-ares refuses or one without a record.
std::optional<std::string> txtInReply(const unsigned char* answer, int length);

}  // namespace vb::DNSQuery
