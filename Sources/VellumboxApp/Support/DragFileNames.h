#pragma once
// File names for messages that leave the archive as .eml files: dragged out into a private
// folder, or saved into a folder the user chose; and the symbol of a dragged attachment.
// Qt-free so they can be tested alone.
#include <string>
#include <string_view>

namespace vb {

// Longest file name (in bytes) that Linux file systems take.
inline constexpr std::size_t maximumFileNameBytes = 255;

// The name of a dragged message's file, ".eml" included: the subject with "/", ":" and "\"
// turned into "-", control characters into blanks, blanks trimmed, leading dots removed,
// "message" when nothing (or only "." / "..") is left, at most 100 characters and short
// enough that the whole name fits in 255 bytes.
std::string dragFileName(std::string_view subject);

// The base name (without ".eml") under which a message is saved into a chosen folder: the
// subject, or "message" when it is empty, with / \ : ? % * | " < > turned into "-", blanks
// trimmed, leading dots removed, "message" when nothing is left, at most 80 characters and
// short enough that ".eml" fits after it in 255 bytes.
std::string emlName(std::string_view subject);

// `name` with " n" before its extension (the part after its last dot, when that dot is not
// the first character), the base shortened so that the result still fits in 255 bytes:
// "Invoice.eml", 2 → "Invoice 2.eml"; "notes", 3 → "notes 3".
std::string numberedFileName(std::string_view name, int number);

// The name under which an attachment (or a container member) is written for a preview or for
// another program: `name` with "/", ":" and "\" turned into "-", control characters into
// blanks, blanks trimmed and leading dots removed (so "..", hidden files and paths never
// come out), "attachment-<position + 1>" when nothing is left; `extension` (without its dot,
// may be empty) appended when the name has none; at most 120 characters and 255 bytes.
std::string attachmentFileName(std::string_view name, std::string_view extension, std::size_t position);

// The symbol name on the card that follows the pointer while an attachment is dragged:
// "photo", "doc.richtext", "waveform", "film", "doc.zipper", "tablecells", "doc.text" or
// "paperclip", by case-sensitive tests on the MIME type as stored.
std::string_view attachmentDragSymbol(std::string_view mimeType);

// `text` cut to at most `bytes` bytes without splitting a UTF-8 sequence.
std::string cutToBytes(std::string_view text, std::size_t bytes);

}  // namespace vb
