#pragma once
// What the module's JSON coding file (ComplianceJSON.cpp) shares with the module's other
// sources. Private to the Compliance module.
#include <set>

#include "Compliance/RetentionPolicy.h"

namespace vb {

// Whether any of the regimes asks for erasure or for WORM storage: a policy that leaves
// its switch unset takes this, whether it is built in code or read from its stored form.
bool anyRequiresErasure(const std::set<ComplianceRegime>& regimes);
bool anyRequiresWORM(const std::set<ComplianceRegime>& regimes);

}  // namespace vb
