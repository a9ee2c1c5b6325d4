#pragma once
// A tiny authoritative DNS server on 127.0.0.1 for the tests of DNS lookups. Each name holds
// raw records; a question is answered with the records of its name and type, NXDOMAIN for
// an unknown name. Questions for "silent.example" get no reply at all.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vb::testing {

class FakeDNS {
 public:
  struct Record {
    std::uint16_t type;
    std::string data;  // the record's data as sent; 0xC00C points to the question's name
  };
  std::map<std::string, std::vector<Record>> zones;
  std::atomic<int> questions{0};

  FakeDNS() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot bind the fake DNS server");
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~FakeDNS() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  void start() { thread_ = std::thread([this] { serve(); }); }
  // As c-ares reads name servers.
  std::string servers() const { return "127.0.0.1:" + std::to_string(port_); }

  // An MX record naming `label`, followed by a pointer back to the question's name when
  // `underQuestion` (compression, as real servers use it).
  static Record mx(std::uint16_t preference, const std::string& label, bool underQuestion) {
    std::string data;
    put16(data, preference);
    std::size_t start = 0;
    while (start < label.size()) {
      std::size_t dot = label.find('.', start);
      if (dot == std::string::npos) dot = label.size();
      data += static_cast<char>(dot - start);
      data += label.substr(start, dot - start);
      start = dot + 1;
    }
    if (underQuestion)
      put16(data, 0xC00C);
    else
      data += '\0';
    return {15, data};
  }
  // A TXT record of the given character-strings (each at most 255 bytes).
  static Record txt(const std::vector<std::string>& strings) {
    std::string data;
    for (const std::string& s : strings) {
      data += static_cast<char>(s.size());
      data += s;
    }
    return {16, data};
  }

 private:
  static void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
  }

  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      unsigned char query[512];
      sockaddr_in peer{};
      socklen_t peerLength = sizeof peer;
      const ssize_t n = ::recvfrom(fd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
      if (n < 17) continue;
      ++questions;
      // The question's name, label by label, from offset 12.
      std::string name;
      std::size_t at = 12;
      while (at < static_cast<std::size_t>(n) && query[at] != 0) {
        const std::size_t length = query[at];
        if (!name.empty()) name += '.';
        name.append(reinterpret_cast<const char*>(query + at + 1), length);
        at += length + 1;
      }
      const std::size_t questionEnd = at + 5;  // the zero label, type and class
      if (questionEnd > static_cast<std::size_t>(n) || name == "silent.example") continue;
      const std::uint16_t type = static_cast<std::uint16_t>(query[at + 1] << 8 | query[at + 2]);
      auto zone = zones.find(name);
      std::vector<Record> answers;
      if (zone != zones.end())
        for (const Record& record : zone->second)
          if (record.type == type) answers.push_back(record);

      std::string reply(reinterpret_cast<const char*>(query), 2);  // the query's ID
      put16(reply, zone == zones.end() ? 0x8183 : 0x8580);          // response; NXDOMAIN when unknown
      put16(reply, 1);
      put16(reply, static_cast<std::uint16_t>(answers.size()));
      put16(reply, 0);
      put16(reply, 0);
      reply.append(reinterpret_cast<const char*>(query + 12), questionEnd - 12);
      for (const Record& record : answers) {
        put16(reply, 0xC00C);
        put16(reply, record.type);
        put16(reply, 1);
        put16(reply, 0);
        put16(reply, 300);
        put16(reply, static_cast<std::uint16_t>(record.data.size()));
        reply += record.data;
      }
      ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
    }
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vb::testing
