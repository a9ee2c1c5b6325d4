#include "SyncEngine/SyncProgress.h"

#include <algorithm>

namespace vb {

double SyncProgress::fraction() const {
  if (foldersTotal < 1) return 0;
  const double current = messagesTotalInFolder < 1 ? 0.0
                                                   : static_cast<double>(messagesInFolder) /
                                                         static_cast<double>(messagesTotalInFolder);
  return std::min(1.0, (static_cast<double>(foldersDone) + current) / static_cast<double>(foldersTotal));
}

}  // namespace vb
