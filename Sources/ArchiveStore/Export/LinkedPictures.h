#pragma once
// The pictures an HTML message links to, fetched for its PDF page when the export is asked
// to ("includingLinked"): the page itself still loads nothing, as each picture that could
// be fetched is carried inside it as a data: URL and every other remote reference is
// removed afterwards. What was fetched (address, size, SHA-256) and what failed is kept
// for the export's journal entry.
//
// Fetched are the sources of img elements, background attributes and CSS background
// pictures with an http or https address, except inside comments and noscript blocks,
// which are never drawn. Each request is a plain GET with no cookie, no
// referrer and the server's certificate and name checked; redirects are followed to http
// and https only, a few at most. A reply counts only with status 200 and a picture in it.
// A message fetches a limited number of pictures, each of limited size, within a limited
// time; what exceeds a limit fails and is recorded as failed. Addresses are recorded
// without any "user:password@" they carry. Once the cancellation token is cancelled the
// transfers under way stop and no request is started.
//
// Threads: embedding() may run on several threads at once.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/CancellationToken.h"

namespace vb {

class LinkedPictures {
 public:
  struct Limits {
    int picturesPerMessage = 40;
    std::int64_t pictureBytes = 5 * 1024 * 1024;
    std::chrono::milliseconds requestTime{8000};
    std::chrono::milliseconds messageTime{30000};  // all fetches of one message together
    // A PEM file of authorities trusted in place of the system's; empty: the system's (tests).
    std::string authorityFile;
  };

  struct Fetched {
    std::string message;  // SHA-256 of the message the picture was drawn into
    std::string address;
    std::string finalAddress;  // where a redirect led, the server that sent the bytes; empty: none
    std::int64_t bytes = 0;
    std::string sha256;  // of the bytes as received
    friend bool operator==(const Fetched&, const Fetched&) = default;
  };
  struct Failed {
    std::string message;
    std::string address;
    std::string reason;
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  explicit LinkedPictures(Limits limits, CancellationToken cancel = {})
      : limits_(std::move(limits)), cancel_(std::move(cancel)) {}

  // The message's HTML with each linked picture that could be fetched as a data: URL in
  // place of its address; the others keep their address (for the caller to remove).
  // `message` names the message in the records. Never throws.
  std::string embedding(std::string_view html, const std::string& message);

  // What all calls so far fetched and failed, in the order of each message's references.
  std::vector<Fetched> fetched() const;
  std::vector<Failed> failed() const;

  // The records as the journal keeps them: a compact JSON array of objects with the keys
  // "address", "bytes", "message", "sha256" and, after a redirect, "final_address"
  // (fetched) and "address", "message", "reason" (failed). What a message decides is bounded, so that no message can swell the entry:
  // an address or a reason keeps its first journalledCharacters characters, and past
  // journalledRecords records one last object {"more": <how many more>} counts the rest.
  static constexpr std::size_t journalledCharacters = 500;
  static constexpr std::size_t journalledRecords = 1000;
  static std::string journalText(const std::vector<Fetched>& fetched);
  static std::string journalText(const std::vector<Failed>& failed);

 private:
  Limits limits_;
  CancellationToken cancel_;
  mutable std::mutex recordsMutex_;  // guards the two lists below
  std::vector<Fetched> fetched_;
  std::vector<Failed> failed_;
};

}  // namespace vb
