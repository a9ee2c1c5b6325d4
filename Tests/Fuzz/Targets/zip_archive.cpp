// A ZIP attachment: its directory and every member it lets be unpacked.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Attachments/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view archive = vb::fuzz::text(data, size);
  vb::ZipReader::names(archive);
  vb::ZipReader::forEachEntry(
      archive, 1 << 20, [](const std::string&) { return true; }, [](const std::string&, const std::string&) {},
      [](vb::ZipReader::Entry&&) { return true; });
  return 0;
}
