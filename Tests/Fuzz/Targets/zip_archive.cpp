// A ZIP attachment: its directory and every member it lets be unpacked, through the
// reader of the import and through the listing of the container preview.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Attachments/Containers.h"
#include "MailFormats/Attachments/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view archive = vb::fuzz::text(data, size);
  vb::ZipReader::names(archive);
  vb::ZipReader::forEachEntry(
      archive, 1 << 20, [](const std::string&) { return true; }, [](const std::string&, const std::string&) {},
      [](vb::ZipReader::Entry&&) { return true; });
  // The preview unpacks a member when asked; the listing keeps entries that share one
  // member from unpacking it again.
  for (const auto& entry : vb::Zip::entries(archive, vb::Containers::containerWork("the archive", archive.size()))) {
    if (entry.extractable && entry.size <= (1 << 20)) (void)entry.extract();
  }
  return 0;
}
