// A record prepared for a solid block skips the per-record codecs; should the effort
// change before its commit, it is stored on its own and still reads back.
#include <gtest/gtest.h>

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;

TEST(SolidPreparation, ARecordPreparedForABlockIsStoredAloneWhenTheEffortChanges) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  const std::int64_t folder = makeFolder(*archive);
  const std::string raw = plainMessage("prepared-solid", std::string(50000, 'x'));
  std::optional<PreparedMessage> prepared = MailArchiveInternals(*archive).prepareOne(source(raw));
  ASSERT_TRUE(prepared);
  EXPECT_TRUE(prepared->forSolidBlock);
  EXPECT_TRUE(prepared->compressed.payload.empty());

  archive->setCompressionEffort(CompressionEffort::balanced, "test");
  const IngestOutcome outcome = MailArchiveInternals(*archive).commit(*prepared, folder, std::nullopt);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  EXPECT_FALSE(outcome.pendingSolidBlock);
  EXPECT_EQ(archive->catalog().message(outcome.id)->recordFlags, RecordFlags::make(Codec::stored, false, false).rawValue);
  EXPECT_EQ(archive->rawMessage(outcome.id), raw);
}

}  // namespace
}  // namespace vb
