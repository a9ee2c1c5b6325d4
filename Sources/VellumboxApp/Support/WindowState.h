#pragma once
// Values of one archive window's state that need no Qt: what the sidebar selects, the
// window's current long job and the tab the policy sheet opens on.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "Foundation/Date.h"

namespace vb {

// What the sidebar selects; it drives the message list's query and the centre column.
struct SidebarSelection {
  enum class Kind {
    allMail, senders, attachments, duplicateFiles, compliance, auditLog, holds, retention, accounts,
    folder, account, smartFolder, tag, contact, timeline
  };
  Kind kind = Kind::allMail;
  // folder, account and tag: the row's id; timeline: the year.
  std::int64_t number = 0;
  // smartFolder: its identifier; contact: the address.
  std::string text;

  static SidebarSelection plain(Kind kind) { return SidebarSelection{kind, 0, {}}; }
  static SidebarSelection folder(std::int64_t id) { return SidebarSelection{Kind::folder, id, {}}; }
  static SidebarSelection account(std::int64_t id) { return SidebarSelection{Kind::account, id, {}}; }
  static SidebarSelection tag(std::int64_t id) { return SidebarSelection{Kind::tag, id, {}}; }
  static SidebarSelection timeline(int year) { return SidebarSelection{Kind::timeline, year, {}}; }
  static SidebarSelection smartFolder(std::string id) { return SidebarSelection{Kind::smartFolder, 0, std::move(id)}; }
  static SidebarSelection contact(std::string address) { return SidebarSelection{Kind::contact, 0, std::move(address)}; }

  friend bool operator==(const SidebarSelection&, const SidebarSelection&) = default;
};

// The progress of the window's one current long job, shown by its activity banner.
struct ActivityState {
  std::string id;  // a fresh UUID per job
  Date startedAt;
  std::string title;
  // The alert's title should the job fail: a sentence of its own ("The search index could
  // not be rebuilt"), not the progress title with a word added.
  std::string failureTitle;
  std::string detail;
  double fraction = 0;  // 0 to 1
  bool isIndeterminate = true;
  bool canCancel = false;
  // Shown for a write waiting for the writer lock: its Cancel stops the waiting writes only.
  bool isWaitingWrite = false;
  bool finished = false;
  std::optional<std::string> failure;

  friend bool operator==(const ActivityState&, const ActivityState&) = default;
};

// The tabs of the retention-policy sheet.
enum class PolicySheetTab { disposal, classes, rules, regimes, organisation };

}  // namespace vb
