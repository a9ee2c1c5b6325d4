/*
 * Turns the kind of the sidebar's selection into the widgets of the window's centre and detail
 * columns. This takes two steps: centreScreenFor and detailScreenFor map a kind to a screen, then
 * makeCentreScreen and makeDetailScreen build a new widget for that screen under the given parent.
 * Several kinds share one screen, so equal screens mean the same sort of widget serves both
 * selections. The widgets draw on the parts of one AppModel, and callbacks made here hold it by
 * reference, so it must outlive them.
 */
#include "VellumboxApp/Views/Window/WindowColumns.h"

#include <QWidget>

#include "VellumboxApp/Views/Accounts/AccountDetailView.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxApp/Views/Compliance/AuditLogView.h"
#include "VellumboxApp/Views/Compliance/ComplianceView.h"
#include "VellumboxApp/Views/Reading/ContextDetailView.h"
#include "VellumboxApp/Views/Compliance/HoldsView.h"
#include "VellumboxApp/Views/Compliance/RetentionView.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Window/ArchiveSummaryView.h"
#include "VellumboxApp/Views/List/DuplicateFilesView.h"
#include "VellumboxApp/Views/List/ContactHeader.h"
#include "VellumboxApp/Views/List/SendersView.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {

namespace {

// A contact's messages: the list with the contact's header above it, made anew whenever the
// contact's figures arrive.
QWidget* contactMessages(AppModel& model, QWidget* parent) {
  auto* list = new MessageListView(messageActions(model), parent);
  const auto showHeader = [&model, list] {
    // Until a summary is there the list is left as it is, so folders that arrive first build no
    // header. The check also guards the dereference below.
    if (!model.organisation().contactSummary()) return;
    auto* header = new ContactHeaderView(model.organisation(), model.search(), model.compliance(),
                                         *model.organisation().contactSummary(), model.organisation().contactFolders(),
                                         list);
    list->setContactHeader(header);
  };
  // The list is the connection's context object, so both connections end when it is destroyed and
  // showHeader never runs with a dangling list.
  QObject::connect(&model.organisation(), &OrganisationModel::contactSummaryChanged, list, showHeader);
  // Summary and folders are announced separately; whichever comes last builds the header that has
  // both.
  QObject::connect(&model.organisation(), &OrganisationModel::contactFoldersChanged, list, showHeader);
  // The summary may have arrived before this list was made, in which case no signal might follow,
  // so the header is tried once directly.
  showHeader();
  return list;
}

// The archive's overview, whose account rows act through the window model.
QWidget* archiveSummary(AppModel& model, QWidget* parent) {
  auto* summary = new ArchiveSummaryView(model, parent);
  // The commands are matched by position: edit, rename, begin removal, commit removal, renew
  // sign-in, merge duplicates. Committing a removal names no account, so it depends on the begin
  // command having been given one before.
  summary->setAccountCommands({[&model](const AccountRow& account) { model.accounts().beginEditAccount(account); },
                               [&model](const AccountRow& account) { model.accounts().beginRenameAccount(account); },
                               [&model](const AccountRow& account) { model.accounts().beginRemoveAccount(account); },
                               [&model] { model.accounts().commitRemoveAccount(); },
                               [&model](const AccountRow& account) { model.accounts().renewSignIn(account); },
                               [&model] { model.accounts().mergeDuplicateAccounts(); }});
  return summary;
}

}  // namespace

CentreScreen centreScreenFor(SidebarSelection::Kind kind) {
  using Kind = SidebarSelection::Kind;
  switch (kind) {
    case Kind::compliance: return CentreScreen::compliance;
    case Kind::auditLog: return CentreScreen::auditLog;
    case Kind::holds: return CentreScreen::holds;
    case Kind::retention: return CentreScreen::retention;
    case Kind::accounts: return CentreScreen::accounts;
    case Kind::senders: return CentreScreen::senders;
    case Kind::duplicateFiles: return CentreScreen::duplicateFiles;
    // Kept apart from the plain messages screen although both are message lists, because only this
    // one is built with the contact header and its connections.
    case Kind::contact: return CentreScreen::contactMessages;
    case Kind::allMail:
    case Kind::attachments:
    case Kind::folder:
    case Kind::account:
    case Kind::smartFolder:
    case Kind::tag:
    // These seven kinds share one screen: going from a folder to a tag changes neither the centre
    // screen nor, by detailScreenFor, the detail screen.
    case Kind::timeline: return CentreScreen::messages;
  }
  // The switch has no default, so a compiler that warns about unhandled enum values can point out
  // a new kind here; this return serves values outside the enum.
  return CentreScreen::messages;
}

DetailScreen detailScreenFor(SidebarSelection::Kind kind) {
  using Kind = SidebarSelection::Kind;
  switch (kind) {
    case Kind::compliance: return DetailScreen::summary;
    case Kind::accounts: return DetailScreen::accountDetail;
    case Kind::auditLog:
    case Kind::holds:
    case Kind::retention:
    case Kind::senders: return DetailScreen::context;
    // Takes the message kinds, a contact and duplicate files. A kind added later also lands here
    // without a compiler warning, so its detail screen has to be considered by hand.
    default: return DetailScreen::reading;
  }
}

QWidget* makeCentreScreen(CentreScreen screen, AppModel& model, QWidget* parent) {
  switch (screen) {
    case CentreScreen::compliance: return new ComplianceView(model.compliance(), model.organisation(), parent);
    case CentreScreen::auditLog: return new AuditLogView(model.compliance(), parent);
    case CentreScreen::holds: return new HoldsView(model.compliance(), parent);
    case CentreScreen::retention: return new RetentionView(messageActions(model), parent);
    case CentreScreen::accounts: return new AccountsView(model.accounts(), model.organisation(), parent);
    case CentreScreen::senders: return new SendersView(model.organisation(), model.search(), parent);
    case CentreScreen::duplicateFiles: return new DuplicateFilesView(model.organisation(), model.search(), parent);
    case CentreScreen::contactMessages: return contactMessages(model, parent);
    case CentreScreen::messages: return new MessageListView(messageActions(model), parent);
  }
  // Reached only by a value that none of the cases names; each listed screen returns a widget.
  return nullptr;
}

QWidget* makeDetailScreen(DetailScreen screen, AppModel& model, QWidget* parent) {
  switch (screen) {
    // Goes through the helper because the summary needs its account commands set before use; the
    // other detail views are complete once constructed here.
    case DetailScreen::summary: return archiveSummary(model, parent);
    case DetailScreen::accountDetail: return new AccountDetailView(model.accounts(), model.organisation(), parent);
    case DetailScreen::context: return new ContextDetailView(model.compliance(), model.organisation(), parent);
    case DetailScreen::reading: return new MessageDetailView(messageActions(model), parent);
  }
  return nullptr;
}

MessageActionModels messageActions(AppModel& model) {
  // The models are matched to the members of MessageActionModels by position, so this order must
  // follow the order of its declaration.
  return {model.search(), model.organisation(), model.reading(), model.compliance(), model.exports(), model.accounts()};
}

}  // namespace vb
