// Notes on messages. A note lives only in the catalog, so every change to it is journalled
// with enough detail to re-create it when the catalog is rebuilt from the packs.
#include <map>
#include <set>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Unicode.h"

namespace vb {

NoteError NoteError::empty() { return NoteError(Kind::empty, LocalizedMessage("A note needs some text.")); }

namespace {

// The message's digest, or empty text when it is not in the catalog. A failed lookup
// throws, so that the change and its journal entry are undone together.
std::string subjectOf(Catalog& catalog, std::int64_t messageID) {
  if (auto row = catalog.message(messageID)) return row->sha256;
  return std::string();
}

}  // namespace

std::vector<MessageNote> MailArchive::notes(std::int64_t messageID) { return catalog().notes(messageID); }

// Each change and its journal entry land together: the journal entry is written inside
// the catalog transaction, which commits only after it. A crash in between leaves the
// catalog without the change and the journal with it, so a rebuild (which replays the
// journal) neither loses an added note nor brings back a removed one.
MessageNote MailArchive::addNote(std::int64_t messageID, const std::string& body, const std::string& author) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  std::string text = unicode::trimmed(body);
  if (text.empty()) throw NoteError::empty();
  WriterMutex::Guard writer(writerMutex_);
  auto message = catalog_->message(messageID);
  if (!message) throw ArchiveError::messageMissing(messageID);

  const Date at = Date::now();
  const std::int64_t id = catalog_->inTransaction([&] {
    std::int64_t added = catalog_->addNote(messageID, text, author, at);
    journal_->append(AuditAction::noteAdded, message->sha256,
                     {{"author", author}, {"note", text}, {"message_id", std::to_string(messageID)}});
    return added;
  });

  MessageNote note;
  note.id = id;
  note.messageID = messageID;
  note.body = text;
  note.author = author;
  note.createdAt = at;
  note.updatedAt = at;
  return note;
}

void MailArchive::editNote(const MessageNote& note, const std::string& body) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  std::string text = unicode::trimmed(body);
  if (text.empty()) throw NoteError::empty();
  if (text == note.body) return;

  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    catalog_->updateNote(note.id, text, Date::now());
    journal_->append(AuditAction::noteEdited, subjectOf(*catalog_, note.messageID),
                     {{"author", note.author},
                      {"was", note.body},
                      {"note", text},
                      {"message_id", std::to_string(note.messageID)}});
  });
}

void MailArchive::removeNote(const MessageNote& note) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    catalog_->deleteNote(note.id);
    journal_->append(AuditAction::noteRemoved, subjectOf(*catalog_, note.messageID),
                     {{"author", note.author}, {"was", note.body}, {"message_id", std::to_string(note.messageID)}});
  });
}

namespace {

// A note as the journal's note entries leave it.
struct ReplayedNote {
  std::string author;
  std::string body;
  Date at;
  std::string carriedKey;  // empty unless a merge carried it over
  bool edited = false;
};

// What the journal's note entries leave: per message digest, its notes in the order they
// were added; and every carried note's key, also of those removed since. A note a merge
// carried over is journalled again by a rerun of that merge after a crash took its
// message: it counts once. A carried note keeps its own time, which its entry names.
struct NoteReplay {
  std::map<std::string, std::vector<ReplayedNote>> notes;
  std::set<std::string> carried;
};

NoteReplay replayNotes(const AuditJournal& journal) {
  NoteReplay replay;
  // The last note of the list whose text is exactly `body`.
  auto lastWithBody = [](std::vector<ReplayedNote>& list, const std::string& body) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->body == body) return std::prev(it.base());
    return list.end();
  };
  journal.forEachEntry([&](const AuditEntry& entry) {
    if (!entry.subject || entry.subject->empty()) return true;
    const std::string& subject = *entry.subject;
    const auto& details = entry.details;
    auto detail = [&](const char* key) -> const std::string* {
      auto it = details.find(key);
      return it == details.end() ? nullptr : &it->second;
    };
    switch (entry.action) {
      case AuditAction::noteAdded: {
        const std::string* note = detail("note");
        if (!note) break;
        const std::string* author = detail("author");
        ReplayedNote added{author ? *author : std::string("unknown"), *note, entry.timestamp, {}, false};
        if (const std::string* from = detail("carried_from")) {
          const std::string* created = detail("created_at");
          added.carriedKey =
              carriedNoteKey(subject, *from, author ? *author : "", *note, created ? *created : "");
          if (!replay.carried.insert(added.carriedKey).second) break;
          if (created)
            if (std::optional<Date> at = iso8601::parseWholeSeconds(*created)) added.at = *at;
        }
        replay.notes[subject].push_back(std::move(added));
        break;
      }
      case AuditAction::noteEdited: {
        const std::string* note = detail("note");
        const std::string* was = detail("was");
        auto list = replay.notes.find(subject);
        if (!note || !was || list == replay.notes.end()) break;
        if (auto it = lastWithBody(list->second, *was); it != list->second.end()) {
          it->body = *note;
          it->edited = true;
        }
        break;
      }
      case AuditAction::noteRemoved: {
        const std::string* was = detail("was");
        auto list = replay.notes.find(subject);
        if (!was || list == replay.notes.end()) break;
        if (auto it = lastWithBody(list->second, *was); it != list->second.end()) list->second.erase(it);
        break;
      }
      default:
        break;
    }
    return true;
  });
  return replay;
}

}  // namespace

std::string carriedNoteKey(const std::string& messageHash, const std::string& otherID, const std::string& author,
                           const std::string& body, const std::string& createdAt) {
  return messageHash + '\0' + otherID + '\0' + author + '\0' + body + '\0' + createdAt;
}

CarriedNotes MailArchive::carriedNotes() const {
  NoteReplay replay = replayNotes(*journal_);
  CarriedNotes result;
  result.changedSince = replay.carried;
  for (const auto& [digest, list] : replay.notes)
    for (const ReplayedNote& note : list)
      if (!note.carriedKey.empty() && !note.edited) result.changedSince.erase(note.carriedKey);
  result.carried = std::move(replay.carried);
  return result;
}

std::int64_t MailArchive::restoreNotes(Catalog& into) {
  std::int64_t count = 0;
  for (const auto& [digest, list] : replayNotes(journal()).notes) {
    auto messageID = into.messageID(digest);
    if (!messageID) continue;
    for (const ReplayedNote& note : list) into.addNote(*messageID, note.body, note.author, note.at);
    count += static_cast<std::int64_t>(list.size());
  }
  return count;
}

}  // namespace vb
