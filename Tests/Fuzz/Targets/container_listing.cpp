// An archive attachment as the container preview reads it: its kind, the TAR listing,
// gzip and bzip2 files unpacked in one piece (a TAR inside listed in turn), and every
// member it lets be unpacked, each reading under a meter of its own. The first line is
// the attachment's file name.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Attachments/Containers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [name, bytes] = vb::fuzz::splitFirstLine(vb::fuzz::text(data, size));
  const std::optional<std::string> filename = name.empty() ? std::nullopt : std::optional<std::string>(name);
  const std::string input = filename.value_or("the container");
  const vb::ContainerInspection inspection =
      vb::Containers::inspect(bytes, filename, vb::Containers::containerWork(input, bytes.size()));
  for (const auto& entry : inspection.entries)
    if (entry.extractable && entry.size <= (1 << 20)) (void)entry.extract();
  for (const auto& entry : vb::Tar::entries(bytes, vb::Containers::containerWork(input, bytes.size())))
    if (entry.extractable && entry.size <= (1 << 20)) (void)entry.extract();
  for (auto decompress : {vb::Gzip::decompress, vb::Bzip2::decompress}) {
    try {
      (void)decompress(bytes, *vb::Containers::containerWork(input, bytes.size()));
    } catch (const vb::WorkMeter::Exhausted&) {
    }
  }
  return 0;
}
