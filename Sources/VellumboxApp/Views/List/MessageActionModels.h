#pragma once
// The concern models that acting on a message reaches beyond the list: its context menu
// shows the sender's mail, tags, restores, prints, exports, places a hold and erases. The
// window hands them to each view that offers those actions, so that the view acts on the
// models of its own window and of nothing else.
namespace vb {

class AccountsModel;
class ComplianceModel;
class ExportModel;
class OrganisationModel;
class ReadingModel;
class SearchModel;

struct MessageActionModels {
  SearchModel& search;
  OrganisationModel& organisation;
  ReadingModel& reading;
  ComplianceModel& compliance;
  ExportModel& exports;
  AccountsModel& accounts;
};

}  // namespace vb
