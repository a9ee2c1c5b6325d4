/*
 * Builds the application-wide policy from four stored switches, each of which reads as off while
 * nothing is stored, and marks the result as following the application default.
 */
#include "VellumboxApp/Support/InternetAccessDefaults.h"

namespace vb::InternetAccessDefaults {

SenderImagePolicy policy(const PreferenceStore& preferences) {
  SenderImagePolicy standard;
  standard.gravatarEnabled = readBool(preferences, prefkey::internetGravatar);
  standard.bimiEnabled = readBool(preferences, prefkey::internetBIMI);
  standard.remoteContentEnabled = readBool(preferences, prefkey::internetRemoteContent);
  standard.openLinksEnabled = readBool(preferences, prefkey::internetOpenLinks);
  standard.followsAppDefault = true;
  return standard;
}

}  // namespace vb::InternetAccessDefaults
