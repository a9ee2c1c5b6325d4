#pragma once
// Texts of the window's account, collection, schedule and restore operations: a
// translated interface text with its arguments filled in, and the words an error reaches
// the user with (a diagnosed IMAP failure with its detail and hints).
#include <QString>
#include <exception>

#include "VellumboxApp/Model/QtText.h"

namespace vb {

// The error in the interface language; for a diagnosed IMAP failure its summary, detail
// and hints, one per line.
QString failureText(const std::exception& error);

}  // namespace vb
