#pragma once
// Which views fill an archive window's centre and detail columns, chosen from the sidebar
// selection alone. A column keeps its view while the selection moves between values that map
// to the same alternative (two mailboxes, the audit log and the holds), so the view keeps its
// own state and only its data changes; any other move makes the view anew.
#include "VellumboxApp/Support/WindowState.h"
#include "VellumboxApp/Views/List/MessageActionModels.h"

class QWidget;

namespace vb {

class AppModel;

enum class CentreScreen {
  compliance, auditLog, holds, retention, accounts, senders, duplicateFiles,
  contactMessages,  // a contact's messages: a list of its own, so moving to or from a contact starts afresh
  messages,
};

enum class DetailScreen { summary, accountDetail, context, reading };

CentreScreen centreScreenFor(SidebarSelection::Kind kind);
DetailScreen detailScreenFor(SidebarSelection::Kind kind);

// The view of an alternative, reading the window's model; its object name is the view's name.
QWidget* makeCentreScreen(CentreScreen screen, AppModel& model, QWidget* parent);
QWidget* makeDetailScreen(DetailScreen screen, AppModel& model, QWidget* parent);

// The window's models that acting on a message reaches.
MessageActionModels messageActions(AppModel& model);

}  // namespace vb
