#pragma once
// The header above a contact's messages: a round picture with initials, the name and
// address, six figures (messages, from them, to them, with files, total size, period),
// the mailboxes the correspondence lies in, and an "Actions" menu that turns the
// correspondence into a search, an export, a legal hold or a data-subject request. It
// shows what the window model computed for the contact and acts through the model.
#include <QCoreApplication>
#include <QFrame>
#include <string>
#include <vector>

#include "VellumboxApp/Model/OrganisationModel.h"

class QMenu;

namespace vb {

class ComplianceModel;
class SearchModel;

class ContactHeaderView final : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // The actions search through `search` and place holds and requests through `compliance`.
  ContactHeaderView(OrganisationModel& model, SearchModel& search, ComplianceModel& compliance,
                    Catalog::ContactSummary summary, std::vector<OrganisationModel::ContactFolder> folders,
                    QWidget* parent = nullptr);

  // "?" when the name (or address) has no piece; else the first letters of the first two
  // pieces between blanks, full stops and at signs, in capitals.
  static QString initials(const Catalog::ContactSummary& summary);
  // The same colour for the same address for the life of the process.
  static QColor colour(const std::string& address);
  // The period figure: both dates, joined by " – "; empty when either is missing.
  static QString period(const Catalog::ContactSummary& summary);

  QMenu* actions() const { return actions_; }

 private:
  void fillActions();

  OrganisationModel& model_;
  SearchModel& search_;
  ComplianceModel& compliance_;
  Catalog::ContactSummary summary_;
  QMenu* actions_;
};

}  // namespace vb
