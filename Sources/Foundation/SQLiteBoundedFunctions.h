#pragma once
// Some of SQLite's built-in functions do work that grows with the product of two of their
// arguments' lengths (instr, replace, trim and its sides with a set of characters, like,
// glob), all of it inside one step of the virtual machine, where neither the progress
// handler nor an interrupt reaches: instr over a 30 MB text and a 15 MB one runs for
// hours. On a connection that runs statements a person typed they are replaced by
// functions that refuse arguments past a bound and otherwise answer exactly as SQLite's
// own do (they run them on a private in-memory connection).
#include <cstdint>

struct sqlite3;

namespace vb::sqlitebounds {

// The most work one call may take on: the product of the two arguments' lengths in bytes,
// which SQLite's own functions go through in well under a second.
inline constexpr std::int64_t maximumWork = std::int64_t{1} << 27;

// Replaces the functions on `connection`; each call refuses (the statement fails with the
// reason) when its work would pass maximumWork. Values the functions make are bound by the
// connection's length limit as it stands now. Throws std::runtime_error when the private
// connection cannot be opened.
void install(sqlite3* connection);

}  // namespace vb::sqlitebounds
