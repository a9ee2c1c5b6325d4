#pragma once
// Messages of the shapes that once cost more than their size or were refused, made in the
// test: the readers' and the import's tables list and count them.
#include <cstddef>
#include <string>

namespace vb::testing {

// A chain of `levels` forwarded messages, each with a text, a file and the message it
// forwards, as a mail program forwards a message as an attachment again and again.
inline std::string forwardChain(int levels) {
  std::string raw = "From: first@example.org\r\nSubject: the first\r\n\r\nThe first word.\r\n";
  for (int level = levels - 1; level >= 0; --level) {
    const std::string n = std::to_string(level), boundary = "fw" + n + "x";
    raw = "From: forwarder" + n + "@example.org\r\nSubject: Fwd: level " + n +
          "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary +
          "\r\nContent-Type: text/plain\r\n\r\nSee below.\r\n--" + boundary +
          "\r\nContent-Type: application/pdf; name=note" + n + ".pdf\r\nContent-Disposition: attachment; filename=note" +
          n + ".pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--" + boundary +
          "\r\nContent-Type: message/rfc822\r\n\r\n" + raw + "\r\n--" + boundary + "--\r\n";
  }
  return raw;
}

// A header of `count` short fields of names of their own, and a body.
inline std::string manyFields(std::size_t count) {
  std::string raw = "From: a@example.org\r\nSubject: fields\r\n";
  for (std::size_t i = 0; i < count; ++i) raw += "X-F" + std::to_string(i) + ": " + std::to_string(i) + "\r\n";
  return raw + "\r\nbody\r\n";
}

}  // namespace vb::testing
