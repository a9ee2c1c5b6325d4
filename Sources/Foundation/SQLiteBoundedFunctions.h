#pragma once
// Some of SQLite's built-in functions do work that grows with the product of two of their
// arguments' lengths (instr, replace, trim and its sides with a set of characters, like,
// glob), all of it inside one step of the virtual machine, where neither the progress
// handler nor an interrupt reaches: instr over a 30 MB text and a 15 MB one runs for
// hours. On a connection that runs statements a person typed they are replaced by
// functions that refuse arguments past a bound and otherwise answer exactly as SQLite's
// own do (they run them on a private in-memory connection).
//
// A full-text expression is read within one step as well, in time that grows with the
// square of its terms (50,000 terms take a minute): there the full-text tokenizers are
// wrapped so that reading one expression of more than maximumQueryTerms terms fails.
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace vb::sqlitebounds {

// The most work one call may take on: the product of the two arguments' lengths in bytes,
// which SQLite's own functions go through in well under a second.
inline constexpr std::int64_t maximumWork = std::int64_t{1} << 27;

// Terms of one full-text expression: as many as a search text may have.
inline constexpr int maximumQueryTerms = 256;

// Replaces the functions on `connection`; each call refuses (the statement fails with the
// reason) when its work would pass maximumWork. Values the functions make are bound by the
// connection's length limit as it stands now. Wraps the full-text tokenizers of the
// connection, before any full-text table is used on it, so that an expression of more than
// maximumQueryTerms terms is refused (the statement fails; takeRefusal gives the reason).
// Throws std::runtime_error when the private connection cannot be opened or the
// tokenizers cannot be reached (SQLite's reason, such as a lock held past the busy time-out).
void install(sqlite3* connection);

// Wraps the full-text tokenizer `name`, registered after install, as install wraps SQLite's
// own; nothing on a connection without the bounds.
void boundTokenizer(sqlite3* connection, const char* name);

// Why the last statement that failed on `connection` was refused by a bound that could not
// give its reason itself, once; nothing when none was.
std::optional<std::string> takeRefusal(sqlite3* connection);

}  // namespace vb::sqlitebounds
