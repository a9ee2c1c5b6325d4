#include "VellumboxApp/Model/HoldTerms.h"

#include "ArchiveStore/Search/HoldCoverage.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

QString holdTermsProblem(const QString& terms) {
  HoldCriteria criteria;
  criteria.searchTerms = splitList(terms);
  try {
    holdcoverage::requireWordsOnly(criteria);
  } catch (const holdcoverage::HoldTermError& refused) {
    return qtext(localised(refused));
  } catch (const std::exception&) {
    // A text the search cannot read at all (far too long) is left to the archive to refuse.
  }
  return {};
}

}  // namespace vb
