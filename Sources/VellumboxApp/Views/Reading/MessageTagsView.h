#pragma once
// The tags of the message on display, as chips that wrap like words, followed by a small
// add button whose menu offers the archive's other tags and "New Tag…", which opens a
// popover for naming a new tag and choosing its colour. Every change goes through the
// window model, which journals it; the row only shows the model's tag lists.
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "VellumboxApp/Model/OrganisationModel.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vb {

class ColourSwatches;
class FlowLayout;
class SearchModel;

// One tag: a coloured dot, the name, and while the pointer is over it a × that takes the tag
// off. A double click shows every message carrying the tag.
class TagChip final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  TagChip(ArchiveTag tag, std::function<void()> onRemove, std::function<void()> onOpen, QWidget* parent);
  const ArchiveTag& tag() const { return tag_; }
  QToolButton* removeButton() const { return remove_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  ArchiveTag tag_;
  std::function<void()> onRemove_;
  std::function<void()> onOpen_;
  QToolButton* remove_;
};

class MessageTagsView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Shows a tag's messages by reloading `search`.
  MessageTagsView(OrganisationModel& model, SearchModel& search, std::int64_t messageID, QWidget* parent);

  QToolButton* addButton() const { return add_; }
  // Opens the new-tag popover with an empty name and "blue" chosen.
  void beginNewTag();
  // The popover's parts (null until it was first opened).
  QFrame* newTagPopover() const { return popover_; }
  QLineEdit* newTagField() const { return nameField_; }
  ColourSwatches* newTagSwatches() const { return swatches_; }
  QPushButton* newTagAddButton() const { return addTag_; }
  // Applies the popover's name and colour to the message and closes the popover; nothing
  // while the name is blank.
  void createTag();

 private:
  void rebuild();
  void fillAddMenu();
  void open(const ArchiveTag& tag);
  void buildPopover();

  OrganisationModel& model_;
  SearchModel& search_;
  const std::int64_t messageID_;
  FlowLayout* flow_;
  QToolButton* add_;
  QFrame* popover_ = nullptr;
  QLineEdit* nameField_ = nullptr;
  ColourSwatches* swatches_ = nullptr;
  QPushButton* addTag_ = nullptr;
};

// Spaces and tabs (not line breaks) trimmed from both ends.
QString trimmedOfBlanks(const QString& text);

}  // namespace vb
