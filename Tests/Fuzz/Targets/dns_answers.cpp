// A name server's reply as the account sheet reads it: the exchangers of an MX reply and
// the first text of a TXT reply.
#include "Fuzz/FuzzTarget.h"
#include "SyncEngine/Unattended/DNSQuery.h"
#include "SyncEngine/Unattended/MXLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int length = static_cast<int>(std::min<std::size_t>(size, 65535));
  (void)vb::MXLookup::provider(vb::MXLookup::exchangersInReply(data, length));
  (void)vb::DNSQuery::txtInReply(data, length);
  return 0;
}
