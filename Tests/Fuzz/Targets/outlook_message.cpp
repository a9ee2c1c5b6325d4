// An Outlook .msg file: the compound file and the message's property streams.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Outlook/OutlookMessageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::OutlookMessageFile::parse(vb::fuzz::text(data, size));
  } catch (const vb::CompoundFile::Failure&) {
  } catch (const vb::OutlookMessageFile::Failure&) {
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}
