// An mbox file, read from disk as an import reads it, in every dialect.
#include <fstream>

#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Import/MboxReader.h"
#include "Support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vb::testing::ScratchFolder folder("fuzz-mbox");
  const auto file = folder.write("Inbox.mbox", std::string(vb::fuzz::text(data, size)));
  for (auto variant : vb::MboxReader::allVariants) {
    vb::MboxReader(file, std::nullopt, variant).forEachMessage([](vb::SourceMessage&&) { return true; },
                                                               [](const std::string&) {});
  }
  return 0;
}
