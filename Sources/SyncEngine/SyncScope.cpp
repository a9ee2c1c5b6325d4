/*
 * Decides whether a run collects a mailbox: selectability comes first, then either the exact paths
 * alone or the virtual, include and exclude rules.
 */
#include "SyncEngine/SyncScope.h"

#include <algorithm>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

bool anyOccursIn(const std::vector<std::string>& texts, const std::string& foldedPath) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return foldedPath.find(unicode::caseFolded(text)) != std::string::npos;
  });
}

}  // namespace

bool SyncScope::takes(const IMAPFolder& folder) const {
  if (!folder.isSelectable()) return false;
  // Compares whole paths without case folding, unlike the texts below.
  if (!exactFolders.empty())
    return std::find(exactFolders.begin(), exactFolders.end(), folder.path) != exactFolders.end();
  if (skipVirtualFolders && folder.specialUse() == "all") return false;
  const std::string folded = unicode::caseFolded(folder.path);
  if (!includeFolders.empty() && !anyOccursIn(includeFolders, folded)) return false;
  // Exclusion wins: a path matching both lists is skipped.
  return !anyOccursIn(excludeFolders, folded);
}

}  // namespace vb
