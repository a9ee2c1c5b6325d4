#pragma once
// The application's own standard for reaching the internet from archived mail, kept as four
// user preferences; every archive follows it until it is given settings of its own, except
// where its regimes require an authorisation by name.
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb::InternetAccessDefaults {

// Read afresh at every call, so that a change applies at the next read.
SenderImagePolicy policy(const PreferenceStore& preferences);

}  // namespace vb::InternetAccessDefaults
