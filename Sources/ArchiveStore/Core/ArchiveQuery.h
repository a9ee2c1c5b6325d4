#pragma once
// The read-only SQL console's rules: the textual check a typed statement must pass, the
// result it gives and its refusals. The statement then runs on a connection of its own
// that SQLite itself keeps from writing (read-only open, query_only, an authorizer that
// allows only reading, defensive mode, no extensions, a time limit), so the textual check
// is a courtesy to the user, not the guard.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class ArchiveQuery {
 public:
  ArchiveQuery() = delete;

  struct Result {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    bool truncated = false;
    double elapsed = 0;  // seconds
    friend bool operator==(const Result&, const Result&) = default;
  };

  class Failure : public TranslatableError {
   public:
    enum class Kind { notASelect, forbidden, multipleStatements };

    // The first word as typed; "nothing" when there is none.
    static Failure notASelect(const std::string& firstWord);
    // The refused word, lower case.
    static Failure forbidden(const std::string& word);
    static Failure multipleStatements();

    Kind kind() const { return kind_; }
    // The first word or the refused word as given (empty for multipleStatements).
    const std::string& payload() const { return payload_; }

    friend bool operator==(const Failure& a, const Failure& b) {
      return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

   private:
    Failure(Kind kind, std::string payload, LocalizedMessage message)
        : TranslatableError(std::move(message)), kind_(kind), payload_(std::move(payload)) {}
    Kind kind_;
    std::string payload_;
  };

  // How long one console statement may run before SQLite interrupts it.
  static constexpr std::chrono::milliseconds defaultTimeLimit{10000};
  // What a result holds at most: each value's display text is cut (at a character
  // boundary, "…" added) past maximumValueBytes, and rows stop (truncated) once their
  // texts reach maximumResultBytes, so that huge values cannot exhaust memory or time.
  static constexpr std::size_t maximumValueBytes = 64 * 1024;
  static constexpr std::size_t maximumResultBytes = 16 * 1024 * 1024;

  // Throws Failure when the statement is not one SELECT (or WITH) statement free of the
  // refused words; "replace" followed by an opening bracket is the function, not the word.
  static void check(const std::string& statement);

  // Runs the statement (unchecked, exactly as given) on a new read-only, confined
  // connection to the catalog file and collects at most `limit` rows as display texts,
  // within the byte caps above.
  // Throws SQLiteError when the connection cannot be opened or the statement fails
  // (also when SQLite refuses it as a write, or interrupts it at the time limit).
  static Result run(const std::filesystem::path& catalogPath, const std::string& statement, std::int64_t limit,
                    std::chrono::milliseconds timeLimit = defaultTimeLimit);

  // The refused words, in the order they are tested.
  static const std::vector<std::string>& forbiddenWords();
};

}  // namespace vb
