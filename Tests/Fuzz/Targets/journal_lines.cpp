// The audit journal: one line as a reader takes it, and a whole file as verification
// and the entry list read it.
#include "Compliance/Journal/AuditJournal.h"
#include "Fuzz/FuzzTarget.h"
#include "Support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vb::testing::ScratchFolder folder("fuzz-journal");
  const std::string_view text = vb::fuzz::text(data, size);
  vb::AuditEntry::fromJSONLine(text);
  const vb::AuditJournal journal(folder.write("audit.jsonl", std::string(text)), {}, /*writable=*/false);
  journal.verify();
  journal.allEntries(1000);
  return 0;
}
