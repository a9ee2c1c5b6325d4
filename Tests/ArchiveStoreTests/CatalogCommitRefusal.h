#pragma once
// Refused catalog commits, injected the way a full disk or an I/O error would make them
// fail: every catalog connection opened while a RefusingCatalogCommits is alive gets a
// commit hook that turns the next `refusedCatalogCommits` COMMITs into rollbacks, which
// SQLite reports as failed COMMITs.
#include <sqlite3.h>

#include <atomic>
#include <string_view>

namespace vb::archivetest {

inline std::atomic<int> refusedCatalogCommits{0};

inline int refuseCatalogCommit(void*) {
  int left = refusedCatalogCommits.load();
  while (left > 0)
    if (refusedCatalogCommits.compare_exchange_weak(left, left - 1)) return 1;
  return 0;
}

inline int watchCatalogCommits(sqlite3* db, const char**, const sqlite3_api_routines*) {
  const char* name = sqlite3_db_filename(db, "main");
  if (name && std::string_view(name).ends_with("catalog.sqlite")) sqlite3_commit_hook(db, refuseCatalogCommit, nullptr);
  return SQLITE_OK;
}

// Installs the hook for connections opened during its lifetime.
class RefusingCatalogCommits {
 public:
  RefusingCatalogCommits() {
    refusedCatalogCommits = 0;
    sqlite3_auto_extension(reinterpret_cast<AutoExtension>(watchCatalogCommits));
  }
  ~RefusingCatalogCommits() {
    sqlite3_cancel_auto_extension(reinterpret_cast<AutoExtension>(watchCatalogCommits));
    refusedCatalogCommits = 0;
  }
  RefusingCatalogCommits(const RefusingCatalogCommits&) = delete;
  RefusingCatalogCommits& operator=(const RefusingCatalogCommits&) = delete;

 private:
  using AutoExtension = void (*)();
};

}  // namespace vb::archivetest
