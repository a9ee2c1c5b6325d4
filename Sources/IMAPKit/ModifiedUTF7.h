#pragma once
// Mailbox names between text and the modified UTF-7 wire form of IMAP4rev1 (RFC 3501
// 5.1.3): printable ASCII stands for itself, "&" is "&-", everything else is Base64 over
// UTF-16 between "&" and "-", with "," in place of "/".
#include <string>
#include <string_view>

namespace vb::ModifiedUTF7 {

inline constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";

// Text to wire form; the result is printable ASCII. Never fails.
std::string encode(std::string_view text);
// Wire form to text. Lenient and never fails: a section that is not Base64 is kept with its
// "&"; left-over bits are dropped; an unpaired surrogate becomes U+FFFD.
std::string decode(std::string_view wire);
// The text a name a server listed stands for: decoded when it is modified UTF-7 that the
// text encodes back to, byte for byte; otherwise (a name that is not modified UTF-7, or
// one sent in UTF-8) the name itself, made UTF-8. Bytes that are not UTF-8 read as U+FFFD,
// so two such names, or a name in UTF-8 and its modified UTF-7 form, can read the same:
// commands name a listed mailbox by its bytes, never by this text.
std::string textOf(std::string_view wire);

}  // namespace vb::ModifiedUTF7
