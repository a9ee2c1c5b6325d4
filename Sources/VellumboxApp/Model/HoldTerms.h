#pragma once
// What the new-hold sheet says of the search terms typed for a hold before it is placed.
#include <QString>

namespace vb {

// Why the archive would refuse the search terms `terms` (as typed, comma separated): a term
// written as a field of the search (from:anna), which a hold looks for as a word and finds
// nowhere. In the interface language; empty when the terms can be placed.
QString holdTermsProblem(const QString& terms);

}  // namespace vb
