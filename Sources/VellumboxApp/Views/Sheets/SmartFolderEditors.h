#pragma once
// The editors of a smart folder's filter tree: a group editor (how the group combines its
// children, one row per child, a remove button on each, buttons that add a rule or a nested
// group) that draws nested groups by embedding itself one level deeper, and a rule editor
// (field menu, operator pop-up, a value editor that suits both). They hold no tree of their
// own: each names its node by id in the tree the sheet owns, writes every change into it at
// once (SmartFolderTree.h) and reports it through `changed`, with `reshaped` true when the
// rows to show changed and the editor must be drawn anew.
#include <QCoreApplication>
#include <QFrame>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {


using TreeChanged = std::function<void(bool reshaped)>;

class GroupEditor final : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  GroupEditor(FilterNode::Group& root, UUID group, int depth, OrganisationModel& model, TreeChanged changed, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int depth_;
};

class RuleEditor final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  RuleEditor(FilterNode::Group& root, UUID rule, OrganisationModel& model, TreeChanged changed, QWidget* parent);

  // Values already in the archive for a field: mailbox names, account names, tags, the
  // system flags, header names followed by ": "; none for the other fields.
  static std::vector<std::string> suggestions(FilterField field, const OrganisationModel& model);
  // The retention-class identifiers a rule can compare with: the open archive's classes,
  // its default first; the built-in classes while no archive is open.
  static std::vector<std::string> retentionClasses(const OrganisationModel& model);
};

}  // namespace vb
