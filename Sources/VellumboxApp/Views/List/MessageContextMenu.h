#pragma once
// The context menu of a message, for the message list's rows (and any other view that shows
// a message): showing related mail, tags, restore, printing, saving, export, copying, a legal
// hold and erasure. It acts on the list's context targets of the clicked message (every
// selected message, loaded or not), read afresh when an item is chosen; every action is a
// call on the model of its concern.
#include <QCoreApplication>
#include <QMenu>

#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Views/List/MessageActionModels.h"

namespace vb {

class MessageContextMenu final : public QMenu {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  MessageContextMenu(const MessageActionModels& models, MessageRow message, QWidget* parent);

  // "" for one target, " 3 Messages" for three.
  static QString countLabel(std::size_t targets);

 private:
  void build();
  void addTagsMenu(const std::vector<std::int64_t>& targets, const QString& title);
  void saveAsEML();
  void copyValues(const char* which);
  void erase();

  MessageActionModels models_;
  SearchModel& model_;
  MessageRow message_;
};

}  // namespace vb
