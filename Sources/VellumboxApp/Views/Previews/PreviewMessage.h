#pragma once
// A message carried inside a message, shown as a small reading pane of its own: subject,
// people, date, Message-ID, a line naming its attachments and its text — or its raw source.
// Everything is shown as text: no HTML is drawn and nothing is loaded from the network.
#include <QWidget>

namespace vb {

struct NestedMessagePreview;

QWidget* makeNestedMessagePreview(const NestedMessagePreview& message, QWidget* parent);

}  // namespace vb
