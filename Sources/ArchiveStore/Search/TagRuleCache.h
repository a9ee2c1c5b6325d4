#pragma once
// The tag rules an archive applies to every new message, read once and kept until a rule
// changes, so that ingest never asks the table per message. Ingest reads it while a rule
// may be saved on another thread, hence the lock. A read that fails is kept as no rules
// (logged) until a rule is saved or deleted.
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "ArchiveStore/Search/TagRule.h"

namespace vb {

class TagRuleCache {
 public:
  // The kept rules, or those `read` returns, then kept; when `read` throws, `failed` hears
  // of it and no rules are kept.
  std::vector<TagRule> rules(const std::function<std::vector<TagRule>()>& read,
                             const std::function<void(const std::exception&)>& failed) {
    std::lock_guard lock(mutex_);
    if (!rules_) {
      try {
        rules_ = read();
      } catch (const std::exception& e) {
        rules_.emplace();
        failed(e);
      }
    }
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
