#pragma once
// Interface texts in the interface language. The English text is the key; the application
// installs the lookup (its compiled translations) once at start, before any window exists.
// Without a lookup every text stays English. Support/ stays free of Qt: the lookup is a
// plain function handed in.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "Foundation/LocalizedMessage.h"

// Marks an English literal for the translation files (lupdate knows it as
// QT_TRANSLATE_NOOP); the text itself is looked up later with translated().
#define VB_TRANSLATE(context, english) english
// The same for a text holding a count, which the translation files give in each plural form
// of their language (lupdate knows it as QT_TRANSLATE_N_NOOP).
#define VB_TRANSLATE_N(context, english) english

namespace vb {

// The one context of every interface text.
inline constexpr const char* interfaceTextContext = "Vellumbox";

// Returns the translation of `english`, or an empty text when there is none.
using TranslationLookup = std::function<std::string(const std::string& english)>;

// Installed once at start (and by tests); not meant to change while windows are open.
void setTranslationLookup(TranslationLookup lookup);

// The translation of `english` in the interface language; `english` itself when the table
// has none.
std::string translated(const std::string& english);

// The text of a message from a lower layer: its format translated, then filled with its
// arguments by position ("%@", "%1$@"). A format is never handed to printf, so a
// translation holding "%s" or "%n" shows those characters as written. Without arguments
// the translated format is returned as it is ("100%" stays "100%").
std::string localised(const LocalizedMessage& message);
// A TranslatableError's message localised; any other error's own description.
std::string localised(const std::exception& error);

}  // namespace vb
