// An Outlook for Mac archive (.olm): the ZIP directory, every message XML and the
// attachment members the messages name.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Outlook/OlmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::fuzz::MemoryFile file(vb::fuzz::text(data, size));
  try {
    const vb::OLMReader reader(file.path());
    reader.estimatedCount();
    reader.forEachMessage([](vb::SourceMessage&&) { return true; }, [](const std::string&) {});
  } catch (const vb::ImportError&) {
  }
  return 0;
}
