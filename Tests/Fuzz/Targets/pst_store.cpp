// An Outlook personal or offline store (PST/OST): the B-trees, then every message walked
// and rebuilt with its recipients, attachments and embedded messages.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Outlook/PSTReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::fuzz::MemoryFile file(vb::fuzz::text(data, size));
  try {
    const vb::PSTReader reader(file.path());
    reader.estimatedCount();
    reader.forEachMessage([](vb::SourceMessage&&) { return true; }, [](const std::string&) {});
  } catch (const vb::ImportError&) {
  }
  return 0;
}
