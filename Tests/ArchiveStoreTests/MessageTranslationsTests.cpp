// The refusals of erasure, disposal, holds and reclassification in every report language.
#include <gtest/gtest.h>

#include <set>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/DisposalApproval.h"
#include "ArchiveStore/Core/RefusalTranslations.h"
#include "Foundation/CancellationToken.h"

namespace vb {
namespace {

TEST(RefusalTranslations, EveryRefusalReadsInEveryLanguageWithItsValues) {
  const std::vector<TranslatableError> refusals{
      DisposalRefusal::notPermitted(),   DisposalRefusal::confirmationMismatch(), DisposalRefusal::nothingApproved(),
      DisposalRefusal::noApprover(),     DisposalRefusal::noReason(),             DisposalRefusal::shreddingUnavailable(),
      ArchiveError::readOnly(),          ArchiveError::onLegalHold(4711),         ArchiveError::messageMissing(4711),
      ArchiveError::erased(4711),        ArchiveError::busy(),
      OperationCancelled(OperationCancelled::Kind::cancelled), OperationCancelled(OperationCancelled::Kind::timedOut)};
  for (const TranslatableError& refusal : refusals) {
    SCOPED_TRACE(refusal.what());
    EXPECT_EQ(refusaltranslations::text(refusal.message(), ReportLanguage::english), refusal.what());
    std::set<std::string> texts;
    for (ReportLanguage language : allReportLanguages) {
      const std::optional<std::string> text = refusaltranslations::text(refusal.message(), language);
      ASSERT_TRUE(text);
      EXPECT_EQ(text->find("%@"), std::string::npos);
      for (const std::string& value : refusal.message().arguments()) EXPECT_NE(text->find(value), std::string::npos);
      texts.insert(*text);
    }
    EXPECT_EQ(texts.size(), allReportLanguages.size());
  }
  EXPECT_EQ(refusaltranslations::text(DisposalRefusal::confirmationMismatch().message(), ReportLanguage::german),
            "Geben Sie zur Best\u00e4tigung genau DISPOSE ein.");
  EXPECT_FALSE(refusaltranslations::text(ArchiveError::notAnArchive("/tmp/x").message(), ReportLanguage::french));
}

}  // namespace
}  // namespace vb
