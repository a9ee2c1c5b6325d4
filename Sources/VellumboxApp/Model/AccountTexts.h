#pragma once
// Texts of the window's account, collection, schedule and restore operations: a
// translated interface text with its arguments filled in, and the words an error reaches
// the user with (a diagnosed IMAP failure with its detail and hints).
#include <QString>
#include <exception>
#include <string>
#include <vector>

namespace vb {

// `english` translated into the interface language, "%@" and "%1$@" filled in order.
QString filledText(const char* english, const std::vector<std::string>& arguments = {});
// The error in the interface language; for a diagnosed IMAP failure its summary, detail
// and hints, one per line.
QString failureText(const std::exception& error);

}  // namespace vb
