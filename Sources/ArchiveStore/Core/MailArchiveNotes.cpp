// Notes on messages. A note lives only in the catalog, so every change to it is journalled
// with enough detail to re-create it when the catalog is rebuilt from the packs.
#include <map>
#include <set>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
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

std::int64_t MailArchive::restoreNotes(Catalog& into) {
  struct Pending {
    std::string author;
    std::string body;
    Date at;
  };
  std::map<std::string, std::vector<Pending>> pending;
  std::set<std::string> carried;

  // The last pending note of the list whose text is exactly `body`.
  auto lastWithBody = [](std::vector<Pending>& list, const std::string& body) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->body == body) return std::prev(it.base());
    return list.end();
  };

  journal().forEachEntry([&](const AuditEntry& entry) {
    if (!entry.subject || entry.subject->empty()) return true;
    const std::string& subject = *entry.subject;
    const auto& details = entry.details;
    switch (entry.action) {
      case AuditAction::noteAdded: {
        auto note = details.find("note");
        if (note == details.end()) break;
        auto author = details.find("author");
        // A note a merge carried over is journalled again by a rerun of that merge (after
        // a crash took its message): it comes back once.
        if (auto from = details.find("carried_from"); from != details.end()) {
          auto created = details.find("created_at");
          const std::string key = subject + '\0' + from->second + '\0' + (author == details.end() ? "" : author->second) +
                                  '\0' + note->second + '\0' + (created == details.end() ? "" : created->second);
          if (!carried.insert(key).second) break;
        }
        pending[subject].push_back(
            {author == details.end() ? std::string("unknown") : author->second, note->second, entry.timestamp});
        break;
      }
      case AuditAction::noteEdited: {
        auto note = details.find("note");
        auto was = details.find("was");
        auto list = pending.find(subject);
        if (note == details.end() || was == details.end() || list == pending.end()) break;
        if (auto it = lastWithBody(list->second, was->second); it != list->second.end()) it->body = note->second;
        break;
      }
      case AuditAction::noteRemoved: {
        auto was = details.find("was");
        auto list = pending.find(subject);
        if (was == details.end() || list == pending.end()) break;
        if (auto it = lastWithBody(list->second, was->second); it != list->second.end()) list->second.erase(it);
        break;
      }
      default:
        break;
    }
    return true;
  });

  std::int64_t count = 0;
  for (const auto& [digest, list] : pending) {
    auto messageID = into.messageID(digest);
    if (!messageID) continue;
    for (const Pending& note : list) into.addNote(*messageID, note.body, note.author, note.at);
    count += static_cast<std::int64_t>(list.size());
  }
  return count;
}

}  // namespace vb
