#pragma once
// Interface texts in the interface language. The English text is the key; the application
// installs the lookup (its compiled translations) once at start, before any window exists.
// Without a lookup every text stays English. Support/ stays free of Qt: the lookup is a
// plain function handed in.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// Returns the form of a counted text (marked with VB_TRANSLATE_N) that the interface
// language uses for `count`, or an empty text when there is none.
using CountedTranslationLookup = std::function<std::string(const std::string& english, int count)>;

// Installed once at start (and by tests); not meant to change while windows are open.
void setTranslationLookup(TranslationLookup lookup, CountedTranslationLookup counted = {});

// The translation of `english` in the interface language; `english` itself when the table
// has none.
std::string translated(const std::string& english);

// The form of a text holding a count that the interface language uses for it: `other`
// ("%@ messages", marked with VB_TRANSLATE_N) is the key; English takes `one` for a count
// of 1. The count itself is not filled in.
std::string countedTranslation(const char* one, const char* other, std::int64_t count);
// That form with its "%@" places filled in order.
std::string countedFill(const char* one, const char* other, std::int64_t count,
                        const std::vector<std::string>& arguments);

// The text of a message from a lower layer: its format translated, then filled with its
// arguments by position ("%@", "%1$@"). A format is never handed to printf, so a
// translation holding "%s" or "%n" shows those characters as written. Without arguments
// the translated format is returned as it is ("100%" stays "100%").
std::string localised(const LocalizedMessage& message);
// A TranslatableError's message localised; any other error's own description.
std::string localised(const std::exception& error);

}  // namespace vb
