#pragma once
// A message carried inside a message, shown as a small reading pane of its own: subject,
// people, date, Message-ID, a line naming its attachments and its text — or its raw source.
// Everything is shown as text: no HTML is drawn and nothing is loaded from the network.
#include <QWidget>
#include <memory>
#include <string>

#include "Foundation/Bytes.h"

namespace vb {

class ParsedMessage;

QWidget* makeNestedMessagePreview(std::shared_ptr<const Bytes> data, QWidget* parent);

// The text shown for the message: its plain body, else its HTML body as text, else
// "(no text content)".
std::string nestedMessageText(const ParsedMessage& message);

}  // namespace vb
