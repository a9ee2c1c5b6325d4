// Tags in the window: creating, applying, removing, toggling, renaming and deleting them
// through the archive (which journals every change on behalf of the login user), and the
// tag lists the window shows.
#include <algorithm>

#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Brings two results back from one background write: the tag as the archive returned it, whose
// name goes into the status line, and the tag list read after the change.
struct TagChange {
  ArchiveTag tag;
  Stamped<std::vector<ArchiveTag>> tags;
};

// Meant to run in the same background task as the write and after it, so that the list already
// holds the change. The generation stamped on it travels with the list as far as landTags.
Stamped<std::vector<ArchiveTag>> tagsOrNone(const ArchiveReader& reader, ArchiveSession::Generations& generations) {
  return stampedRead(generations, [&] { return reader.catalog().tags(); });
}

std::vector<std::int64_t> idsOf(const std::vector<MessageRow>& rows) {
  std::vector<std::int64_t> ids;
  ids.reserve(rows.size());
  for (const MessageRow& row : rows) ids.push_back(row.id);
  return ids;
}

}  // namespace

// The one place where a list read after a write enters the session. The generation is handed on
// with the value, so that the session receives both together.
void OrganisationModel::landTags(const Stamped<std::vector<ArchiveTag>>& tags) {
  landRead(window_, tags, [this](const auto& value, std::uint64_t generation) {
    window_.session()->organisation().setTags(value, generation);
  });
}

// The targets are stored when the sheet opens, and commitNewTag works from them, so a selection
// that changes meanwhile does not alter which messages are tagged.
void OrganisationModel::beginNewTag(const std::vector<MessageRow>& rows) {
  setTaggingTargets(rows);
  setNewTagName(QString());
  setNewTagColour(QStringLiteral("blue"));
  window_.setSheet(AppSheet::newTag);
}

// The ids are copied out before the targets are cleared, so clearing them does not touch the write
// just started. With no targets applyTag returns without writing.
void OrganisationModel::commitNewTag() {
  applyTag(utf8(newTagName_), utf8(newTagColour_), idsOf(taggingTargets_));
  setTaggingTargets({});
}

// Writes in the background, then updates the window in the completion: announce the changed
// messages, land the new tag list, reload the selected message's tags and set the status line.
// With no archive open or no ids nothing happens, not even a status line.
void OrganisationModel::applyTag(const std::string& name, const std::string& colour,
                                 const std::vector<std::int64_t>& ids) {
  if (!window_.archive() || ids.empty()) return;
  // Name, colour and ids are captured by value because the callers pass temporaries that are gone
  // once this method returns.
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Tagging “%@”…"), {name}),
      [name, colour, ids, generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                         const ArchiveReader& reader) {
        // The list starts empty and is filled on the next line, since it has to be read after the
        // tag is applied.
        TagChange change{ArchiveOrganisation(archive).applyTag(name, colour, ids, currentUserName()), {}};
        change.tags = tagsOrNone(reader, *generations);
        return change;
      },
      [this, ids](const BackgroundOutcome<TagChange>& outcome) {
        // A failure stops at one message; those before it are tagged and are shown so.
        if (!outcome.succeeded())
          announceChange(window_, ArchiveChange{{ids.begin(), ids.end()}, {}, false, true, false, false});
        // Has to come before any use of outcome.value below, which holds a result only when the
        // write succeeded.
        if (alertedFailure(window_, outcome)) return;
        // Counts the messages asked for, including those that may have carried the tag already.
        // One id gives “Tagged “X””, three give “Tagged 3 messages “X””.
        const auto count = static_cast<std::int64_t>(ids.size());
        announceChange(window_, ArchiveChange{{ids.begin(), ids.end()}, {}, false, false, false, false});
        landTags(outcome.value->tags);
        refreshTagsForSelection();
        const std::string& tagName = outcome.value->tag.name;
        window_.setStatusLine(
            qtext(count == 1 ? LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Tagged “%@”")), {tagName})
                             : LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Tagged %@ messages “%@”")),
                                                      {FormatterCache::shared().count(count), tagName})));
      });
}

// Follows the same path as applyTag but sets no status line. The completion receives the tag list
// alone, as the tag itself is not needed again.
void OrganisationModel::removeTag(const ArchiveTag& tag, const std::vector<std::int64_t>& ids) {
  if (!window_.archive() || ids.empty()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Removing the tag “%@”…"), {tag.name}),
      [tag, ids, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
        ArchiveOrganisation(archive).removeTag(tag, ids, currentUserName());
        return tagsOrNone(reader, *generations);
      },
      [this, ids](const BackgroundOutcome<Stamped<std::vector<ArchiveTag>>>& outcome) {
        // A failed removal is announced for all the ids as well, with a different flag from a
        // successful one, and before the alert ends the completion.
        if (!outcome.succeeded())
          announceChange(window_, ArchiveChange{{ids.begin(), ids.end()}, {}, false, true, false, false});
        if (alertedFailure(window_, outcome)) return;
        announceChange(window_, ArchiveChange{{ids.begin(), ids.end()}, {}, false, false, false, false});
        landTags(*outcome.value);
        refreshTagsForSelection();
      });
}

void OrganisationModel::toggleTag(const ArchiveTag& tag, const std::vector<MessageRow>& rows) {
  toggleTag(tag, idsOf(rows));
}

// Removes the tag only when every message carries it, and otherwise applies it to all of them.
// With ids 4, 5 and 6 and the tag on 4 and 5, the check stops at 6 with false and applyTag
// receives all three. The check is a read of its own; the write starts only from its completion.
void OrganisationModel::toggleTag(const ArchiveTag& tag, const std::vector<std::int64_t>& ids) {
  // These conditions are also applyTag's own guard, so this call ends there without a write.
  if (!window_.archive() || ids.empty()) {
    applyTag(tag.name, tag.colour, ids);
    return;
  }
  runOnArchive(
      window_,
      [tagID = tag.id, ids](MailArchive&, const ArchiveReader& reader) {
        for (std::int64_t id : ids) {
          std::vector<ArchiveTag> carried;
          try {
            carried = reader.catalog().tags(id);
          } catch (const std::exception&) {
            // Taken as not carried: the toggle then adds the tag, and never removes one on a guess.
          }
          // For an empty list none_of is true, so a message without tags, or one whose tags could
          // not be read, settles the answer as false.
          if (std::none_of(carried.begin(), carried.end(), [&](const ArchiveTag& t) { return t.id == tagID; }))
            return false;
        }
        return true;
      },
      [this, tag, ids](const BackgroundOutcome<bool>& everyRowCarriesIt) {
        // A check that failed as a whole also takes the applying branch, in line with the rule
        // above that a tag is never removed on a guess.
        if (everyRowCarriesIt.succeeded() && *everyRowCarriesIt.value)
          removeTag(tag, ids);
        else
          applyTag(tag.name, tag.colour, ids);
      });
}

// Both fields start from the tag's present values, so changing only the name commits the old
// colour along with it.
void OrganisationModel::beginRenameTag(const ArchiveTag& tag) {
  setRenamingTag(tag);
  setRenameTagText(qtext(tag.name));
  setRenameTagColour(qtext(tag.colour));
}

// The tag is passed on by reference from renamingTag_, so it may be cleared only after the call.
// renameTag has captured its own copy by then.
void OrganisationModel::commitRenameTag() {
  if (!renamingTag_) return;
  renameTag(*renamingTag_, utf8(renameTagText_), utf8(renameTagColour_));
  setRenamingTag(std::nullopt);
}

// Works on the tag as a whole, so there is no id list: the announcement names no messages and
// relies on its flags instead. After a failure nothing is announced and the alert is all that
// happens.
void OrganisationModel::renameTag(const ArchiveTag& tag, const std::string& name, const std::string& colour) {
  if (!window_.archive()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Renaming the tag “%@”…"), {tag.name}),
      [tag, name, colour, generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                         const ArchiveReader& reader) {
        ArchiveOrganisation(archive).renameTag(tag, name, colour);
        return tagsOrNone(reader, *generations);
      },
      [this](const BackgroundOutcome<Stamped<std::vector<ArchiveTag>>>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        // Every message that carries the tag shows it under its new name, or no longer.
        announceChange(window_, ArchiveChange{{}, {}, true, true, false, false});
        landTags(*outcome.value);
        refreshTagsForSelection();
      });
}

// Takes the same path as renameTag, including the announcement without ids, but also passes the
// login user to the archive.
void OrganisationModel::deleteTag(const ArchiveTag& tag) {
  if (!window_.archive()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Deleting the tag “%@”…"), {tag.name}),
      [tag, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
        ArchiveOrganisation(archive).deleteTag(tag, currentUserName());
        return tagsOrNone(reader, *generations);
      },
      [this](const BackgroundOutcome<Stamped<std::vector<ArchiveTag>>>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        // Every message that carries the tag shows it under its new name, or no longer.
        announceChange(window_, ArchiveChange{{}, {}, true, true, false, false});
        landTags(*outcome.value);
        refreshTagsForSelection();
      });
}

// Reloads the tags of the selected message. The request number is taken before the guard, so
// clearing the selection also outdates a read still under way, which could otherwise fill the
// emptied list again.
void OrganisationModel::refreshTagsForSelection() {
  const auto request = selectionTagRequests_.next();
  if (!window_.archive() || !window_.selectedMessageID()) {
    setTagsForSelection({});
    return;
  }
  runOnArchive(
      window_,
      [id = *window_.selectedMessageID()](MailArchive&, const ArchiveReader& reader) { return reader.catalog().tags(id); },
      [this, request](const BackgroundOutcome<std::vector<ArchiveTag>>& outcome) {
        // The request is checked first, so a read that has been overtaken neither changes the list
        // nor raises an alert for its failure.
        if (!selectionTagRequests_.isCurrent(request) || alertedFailure(window_, outcome)) return;
        setTagsForSelection(*outcome.value);
      });
}

// Intersects the messages' tag ids: {1, 2}, {2, 3} and {2} leave {2}. `done` is not called when
// there is no reader, when `ids` is empty or when the background work fails, so a caller must not
// wait for it.
void OrganisationModel::tagsCarriedByAll(const std::vector<std::int64_t>& ids, QObject* receiver,
                                         std::function<void(std::set<std::int64_t>)> done) const {
  // The task captures this shared pointer, which keeps the reader alive until the work ends even
  // if the window lets go of its own.
  std::shared_ptr<const ArchiveReader> reader = window_.reader();
  if (!reader || ids.empty()) return;
  runInBackground(
      window_.threadPool(), receiver,
      [reader, ids] {
        std::set<std::int64_t> common;
        bool first = true;
        for (std::int64_t id : ids) {
          std::set<std::int64_t> carried;
          try {
            for (const ArchiveTag& tag : reader->catalog().tags(id)) carried.insert(tag.id);
          } catch (const std::exception&) {
            // Without this message's tags no tag can be said to be on all of them, so the answer
            // is the empty set.
            return std::set<std::int64_t>{};
          }
          // The first message seeds the set. Intersecting from an empty set would leave it empty
          // whatever the messages carry.
          if (first) {
            common = std::move(carried);
            first = false;
          } else {
            std::erase_if(common, [&](std::int64_t tagID) { return carried.count(tagID) == 0; });
          }
          // An intersection can only shrink, so the remaining messages need no lookup.
          if (common.empty()) break;
        }
        return common;
      },
      [done = std::move(done)](BackgroundOutcome<std::set<std::int64_t>> outcome) {
        if (outcome.succeeded()) done(std::move(*outcome.value));
      });
}

}  // namespace vb
