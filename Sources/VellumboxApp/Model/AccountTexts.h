#pragma once
// Texts of the window's account, collection, schedule and restore operations: a
// translated interface text with its arguments filled in, and the words an error reaches
// the user with (a diagnosed IMAP failure with its detail and hints).
#include <QString>
#include <exception>
#include <string>

#include "VellumboxApp/Model/QtText.h"

namespace vb {

struct SyncProgress;

// The error in the interface language; for a diagnosed IMAP failure its summary, detail
// and hints, one per line.
QString failureText(const std::exception& error);
// A collection's progress on one line: "INBOX — 1,234 stored · 12 already held · 48.2 MB
// downloaded → 21.7 MB stored · 13 msg/s · 2.1 MB/s".
std::string collectionProgressText(const SyncProgress& progress);

}  // namespace vb
