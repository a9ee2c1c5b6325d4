/*
 * Turns command-line options into the server, credentials and dates that the transfer commands
 * work with, and reads passwords for the sync command too. Option names are built from a prefix,
 * so one set of functions serves a single server or a source and destination pair. Credentials go
 * through passwordFrom, which takes a file or one line of standard input and then applies the same
 * trimming and emptiness check to both. Bad input ends in a UsageError before any connection is
 * made.
 */
#include "VellumboxCLI/ServerOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"

namespace vb::cli {

namespace {

// An option given with an empty value counts as missing.
std::string required(const Arguments& arguments, const std::string& option) {
  std::optional<std::string> value = arguments.value(option);
  if (!value || value->empty()) throw UsageError("--" + option + " is required");
  return *value;
}

// Removes every trailing CR and LF, so "secret\r\n\n" becomes "secret"; spaces stay, as they may
// belong to the password.
std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// One line of standard input, read a byte at a time so that nothing after it is taken from
// whoever reads on; none at its end. SIGINT and SIGTERM end the wait.
std::optional<std::string> lineOfStandardInput() {
  std::string line;
  bool readAny = false;
  for (char c;;) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0) {
      // An interrupted read is no failure: stopIfCancelled throws if a stop was asked for, and
      // after any other signal the read is tried again.
      if (errno != EINTR) throw UsageError(std::string("standard input cannot be read: ") + std::strerror(errno));
      stopIfCancelled();
      continue;
    }
    if (n == 0) break;
    // Set before the newline test, so a blank line returns an empty text and only immediate end of
    // input returns nothing. passwordFrom words the two cases differently.
    readAny = true;
    if (c == '\n') break;
    // Tested after the newline, so 65536 bytes followed by a line end still pass and one more byte
    // is refused.
    if (line.size() >= maximumPasswordBytes)
      throw UsageError("the line on standard input is longer than " + std::to_string(maximumPasswordBytes) +
                       " bytes, more than a password");
    line += c;
  }
  if (!readAny) return std::nullopt;
  return line;
}

}  // namespace

// The names must match those that serverFrom and credentialsFrom look up with the same prefix:
// "from-" gives --from-host, an empty prefix --host.
std::vector<OptionSpec> serverOptions(const std::string& prefix, const std::string& side) {
  return {
      {prefix + "host", "<name>", "host name of " + side},
      {prefix + "port", "<number>", "port of " + side + " (993, or 143 with --" + prefix + "plaintext)"},
      {prefix + "user", "<name>", "user name at " + side},
      {prefix + "password-file", "<file>", "read the password from <file> (\"-\": one line of standard input)"},
      {prefix + "plaintext", "", "connect without TLS (only to this computer)"},
  };
}

IMAPServer serverFrom(const Arguments& arguments, const std::string& prefix) {
  IMAPServer server;
  server.host = required(arguments, prefix + "host");
  server.useTLS = !arguments.has(prefix + "plaintext");
  if (!server.useTLS && !server.isLoopback())
    throw UsageError("--" + prefix + "plaintext would send the password unencrypted to " + server.host +
                     "; it is only allowed to this computer");
  // The default follows the TLS choice and holds unless a port is given.
  server.port = server.useTLS ? 993 : 143;
  if (std::optional<std::string> port = arguments.value(prefix + "port")) {
    std::optional<std::uint16_t> number = parseInteger<std::uint16_t>(*port);
    // Zero parses as a number but is no port to connect to, so it is refused separately.
    if (!number || *number == 0) throw UsageError("--" + prefix + "port needs a port number, not \"" + *port + "\"");
    server.port = *number;
  }
  return server;
}

IMAPCredentials credentialsFrom(const Arguments& arguments, const std::string& prefix) {
  std::string user = required(arguments, prefix + "user");
  // `user` is still needed here for the error text, so it is moved only afterwards.
  std::string password = passwordFrom(required(arguments, prefix + "password-file"), user);
  return IMAPCredentials::password(std::move(user), std::move(password));
}

std::string passwordFrom(const std::string& source, const std::string& forWhom) {
  std::string password;
  if (source == "-") {
    std::optional<std::string> line = lineOfStandardInput();
    if (!line) throw UsageError("no password on standard input");
    password = std::move(*line);
  } else {
    try {
      password = fileio::readRegularFile(source, maximumPasswordBytes);
    } catch (const fileio::IOError& error) {
      throw UsageError("the password for " + forWhom + " cannot be read: " + error.what());
    }
  }
  password = withoutLineEnd(std::move(password));
  // Checked after trimming, so a file holding nothing but line ends counts as empty.
  if (password.empty()) throw UsageError("the password for " + forWhom + " is empty");
  return password;
}

Date dateOption(const std::string& text, const std::string& option) {
  // Length and dashes are fixed first, so the three cuts below stay in range; "2024-3-1" has 8
  // characters and is refused.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    auto year = parseInteger<int>(text.substr(0, 4)), month = parseInteger<int>(text.substr(5, 2)),
         day = parseInteger<int>(text.substr(8, 2));
    if (year && month && day)
      if (auto seconds = iso8601::secondsFromCivil(*year, *month, *day, 0, 0, 0))
        return Date{static_cast<double>(*seconds)};
  }
  throw UsageError("--" + option + " needs a date written YYYY-MM-DD, not \"" + text + "\"");
}

}  // namespace vb::cli
