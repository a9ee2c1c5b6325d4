#pragma once
// The tag rules an archive applies to every new message, read once and kept until a rule
// changes. Ingest reads it while a rule may be saved on another thread, hence the lock. A
// read that fails is not kept: the next message tries again rather than losing its rules
// for the rest of the session.
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "ArchiveStore/Search/TagRule.h"

namespace vb {

class TagRuleCache {
 public:
  // The kept rules, or those `read` returns, then kept. Throws what `read` throws.
  std::vector<TagRule> rules(const std::function<std::vector<TagRule>()>& read) {
    std::lock_guard lock(mutex_);
    if (!rules_) rules_ = read();
    return *rules_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    rules_.reset();
  }

 private:
  std::mutex mutex_;
  std::optional<std::vector<TagRule>> rules_;
};

}  // namespace vb
