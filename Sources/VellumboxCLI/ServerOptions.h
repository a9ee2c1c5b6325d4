#pragma once
// The options that name an IMAP server and how to sign in there. A password is read from
// a file or from standard input, never taken from the command line, where every user of
// the computer can read it in the process list.
#include <cstddef>
#include <string>
#include <vector>

#include "IMAPKit/IMAPValues.h"
#include "VellumboxCLI/CommandLine.h"

namespace vb::cli {

// --<prefix>host, --<prefix>port, --<prefix>user, --<prefix>password-file, --<prefix>plaintext;
// `side` names the server in the help ("the server", "the source server", …).
std::vector<OptionSpec> serverOptions(const std::string& prefix, const std::string& side);

// Throws UsageError for a missing host or user, a bad port, plaintext to a host other than
// this computer, or a password file that cannot be read; nothing has been sent then.
IMAPServer serverFrom(const Arguments& arguments, const std::string& prefix);
IMAPCredentials credentialsFrom(const Arguments& arguments, const std::string& prefix);
// The most a password file, or the line of standard input that holds a password, may hold.
inline constexpr std::size_t maximumPasswordBytes = 65536;

// The password in the file `source` ("-": one line of standard input), without its line
// end. Throws UsageError when it cannot be read, is no regular file, holds more than
// maximumPasswordBytes or is empty (`forWhom` names its user), and Cancelled when SIGINT or
// SIGTERM ends the wait for standard input.
std::string passwordFrom(const std::string& source, const std::string& forWhom);

// A date "YYYY-MM-DD" as midnight UTC; throws UsageError naming the option otherwise.
Date dateOption(const std::string& text, const std::string& option);

}  // namespace vb::cli
