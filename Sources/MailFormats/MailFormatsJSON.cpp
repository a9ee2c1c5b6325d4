// The JSON forms of the mail formats: the only source of this module that reads or
// writes JSON, so that the heavy JSON header is compiled once for the whole module.
#include <cmath>

#include <nlohmann/json.hpp>

#include "Foundation/JSONReading.h"
#include "MailFormats/Export/ExportNaming.h"
#include "MailFormats/MailFormatsJSON.h"

namespace vb {

// ExportNaming: the stored file-name pattern of an export.

void to_json(nlohmann::json& json, const ExportNaming& naming) { json = nlohmann::json{{"pattern", naming.pattern}}; }

// Both steps throw the JSON library's own exceptions, not DecodingError: at() when "pattern" is
// missing or the value is no object, get_to() when the pattern is not a string.
void from_json(const nlohmann::json& json, ExportNaming& naming) { json.at("pattern").get_to(naming.pattern); }

// PortableExportReader::Manifest: "reimport-manifest.json" of a portable export, read back.

namespace {

// Takes the entries out of a manifest's text as the parser meets them, without building
// the document: a manifest of hundreds of thousands of entries costs its text and the
// entries, not a JSON value several times their size. Members it does not read, at any
// depth, are passed over.
class ManifestEntries {
 public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The callbacks from here to parse_error are called by sax_parse in text order. Returning false
  // stops the parse at once, so each one passes on whether the value was accepted.
  bool null() { return scalar(Kind::null, nullptr, nullptr); }
  bool boolean(bool) { return scalar(Kind::other, nullptr, nullptr); }
  // All three number forms meet as a double, since the only number kept is a date in seconds.
  // Integers beyond 2^53 may be rounded on the way.
  bool number_integer(number_integer_t value) { return number(static_cast<double>(value)); }
  bool number_unsigned(number_unsigned_t value) { return number(static_cast<double>(value)); }
  bool number_float(number_float_t value, const string_t&) { return number(value); }
  bool string(string_t& value) { return scalar(Kind::string, &value, nullptr); }
  bool binary(binary_t&) { return scalar(Kind::other, nullptr, nullptr); }

  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  // A key arrives only after start_object has pushed a frame, so back() exists. The key stays in
  // that frame until the next one replaces it, and so is still there when a nested value of the
  // member closes.
  bool key(string_t& key) {
    frames_.back().key = std::move(key);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    return fail(DecodingError::Kind::dataCorrupted, "",
                "The given data was not valid JSON: it goes wrong at byte " + std::to_string(position) + ".");
  }

  // Call this once, after the parse: it moves the manifest out. A recorded failure is thrown here
  // rather than inside a callback, so no half-read manifest is returned.
  PortableExportReader::Manifest result() {
    if (error_) throw *error_;
    return std::move(manifest_);
  }

 private:
  enum class Kind { null, string, number, other, object, array };
  // What an open value is to the manifest.
  enum class Role { top, messages, entry, flags, passedOver };
  // One frame stands for each object or array still open, the innermost last. Array frames leave
  // the key empty.
  struct Frame {
    Role role;
    std::string key;  // of the member being read, inside an object
  };

  // The role of a value about to be read, or a failure for a value of the wrong kind.
  std::optional<Role> roleOf(Kind kind) {
    // No open frame means that this is the outermost value, which has to be an object.
    if (frames_.empty()) {
      if (kind == Kind::object) return Role::top;
      fail(DecodingError::Kind::typeMismatch, "", "Expected a portable export manifest (a JSON object).");
      return std::nullopt;
    }
    const Frame& parent = frames_.back();
    switch (parent.role) {
      case Role::top:
        // Once a value is passed over, everything nested in it inherits that role, so a "file" or
        // "messages" key deeper inside is not mistaken for one of the manifest's own.
        if (parent.key != "messages") return Role::passedOver;
        if (kind == Kind::array) {
          sawMessages_ = true;
          return Role::messages;
        }
        return mismatch(kind, "messages", "an array");
      case Role::messages:
        if (kind == Kind::object) {
          // The entry is added as soon as its object opens. From then on its index is size() - 1,
          // while a wrong value in its place, refused below before anything is added, is reported
          // at size().
          manifest_.messages.emplace_back();
          entryKeys_ = 0;
          return Role::entry;
        }
        return mismatch(kind, entryPath(manifest_.messages.size()), "a manifest entry (a JSON object)");
      case Role::entry: {
        const std::string at = jsonread::path(entryPath(manifest_.messages.size() - 1), parent.key);
        if (parent.key == "file" || parent.key == "folder") {
          // The key is noted as given before its kind is checked, as a wrong kind ends the parse
          // anyway. "file" sets 1 and "folder" sets 2, so a complete entry holds 3.
          entryKeys_ |= parent.key == "file" ? 1 : 2;
          if (kind == Kind::null) {
            fail(DecodingError::Kind::valueNotFound, at, "Expected a value but found null.");
            return std::nullopt;
          }
          // For a scalar member, Role::entry means "store this in the current entry": scalar()
          // does so and pushes no frame.
          if (kind == Kind::string) return Role::entry;
          return mismatch(kind, at, "a string");
        }
        if (parent.key == "flags") {
          // A null list is accepted here and emptied in scalar(), which makes it equal to a
          // missing one.
          if (kind == Kind::null) return Role::entry;
          if (kind == Kind::array) {
            // If the key is repeated within an entry, the later list replaces the earlier one
            // instead of adding to it.
            manifest_.messages.back().flags.clear();
            return Role::flags;
          }
          return mismatch(kind, at, "an array");
        }
        if (parent.key == "internalDate") {
          if (kind == Kind::null || kind == Kind::number) return Role::entry;
          return mismatch(kind, at, "a number");
        }
        return Role::passedOver;
      }
      // The flags stored so far give the index of the refused one: after two good texts, a number
      // is reported at index 2.
      case Role::flags:
        if (kind == Kind::string) return Role::flags;
        return mismatch(kind,
                        jsonread::path(jsonread::path(entryPath(manifest_.messages.size() - 1), "flags"),
                                       manifest_.messages.back().flags.size()),
                        "a string");
      case Role::passedOver: return Role::passedOver;
    }
    return Role::passedOver;
  }

  bool scalar(Kind kind, string_t* text, const double* value) {
    const std::optional<Role> role = roleOf(kind);
    if (!role) return false;
    if (*role == Role::top) return true;
    // Scalars may come before the first entry, for example a version member ahead of "messages",
    // and then there is no entry to point to. The roles that use the pointer, flags and entry,
    // occur only once an entry has been added.
    PortableExportReader::Manifest::Entry* entry = manifest_.messages.empty() ? nullptr : &manifest_.messages.back();
    if (*role == Role::flags && text) {
      entry->flags.push_back(std::move(*text));
    } else if (*role == Role::entry && frames_.back().role == Role::entry) {
      const std::string& key = frames_.back().key;
      if (key == "file" && text) entry->file = std::move(*text);
      if (key == "folder" && text) entry->folder = std::move(*text);
      if (key == "flags" && kind == Kind::null) entry->flags.clear();
      if (key == "internalDate") {
        // roleOf() lets only null and numbers through for this key, so a missing value pointer
        // means null, which also clears a date given earlier in the same entry.
        if (!value) {
          entry->internalDate.reset();
        } else if (!std::isfinite(*value)) {
          return fail(DecodingError::Kind::dataCorrupted,
                      jsonread::path(entryPath(manifest_.messages.size() - 1), "internalDate"), "not finite");
        } else {
          entry->internalDate = Date::fromSecondsSince1970(*value);
        }
      }
    }
    return true;
  }

  bool number(double value) { return scalar(Kind::number, nullptr, &value); }

  bool open(bool isObject) {
    // Refused as it is met: a text of brackets alone would otherwise cost a frame a level.
    if (frames_.size() >= PortableExportReader::maximumManifestDepth)
      return fail(DecodingError::Kind::dataCorrupted, "",
                  "The data is nested more than " + std::to_string(PortableExportReader::maximumManifestDepth) +
                      " levels deep.");
    // The role is settled before the frame is pushed, because roleOf() judges the new value by its
    // parent, which must still be the last frame.
    const std::optional<Role> role = roleOf(isObject ? Kind::object : Kind::array);
    if (!role) return false;
    frames_.push_back(Frame{*role, {}});
    return true;
  }

  bool close() {
    const Role role = frames_.back().role;
    frames_.pop_back();
    // One set of key bits is enough because entries cannot nest: an object inside an entry is
    // passed over. With neither key given, "file" is the one reported.
    if (role == Role::entry && entryKeys_ != 3) {
      const std::string missing = entryKeys_ & 1 ? "folder" : "file";
      return fail(DecodingError::Kind::keyNotFound,
                  jsonread::path(entryPath(manifest_.messages.size() - 1), missing),
                  "No value associated with key \"" + missing + "\".");
    }
    // This can only be checked when the outermost object closes, as "messages" may be its last
    // member.
    if (role == Role::top && !sawMessages_)
      return fail(DecodingError::Kind::keyNotFound, "messages", "No value associated with key \"messages\".");
    return true;
  }

  static std::string entryPath(std::size_t index) { return jsonread::path("messages", index); }

  // Records the failure and returns the empty role, so that roleOf() can return the call directly
  // and its callers stop the parse.
  std::optional<Role> mismatch(Kind kind, const std::string& at, const std::string& expected) {
    fail(DecodingError::Kind::typeMismatch, at,
         "Expected " + expected + (kind == Kind::null ? " but found null." : " but found another kind of value."));
    return std::nullopt;
  }

  // Keeps the first failure only. The false it returns is what the callbacks hand to the parser to
  // end the parse.
  bool fail(DecodingError::Kind kind, const std::string& at, std::string description) {
    if (!error_) error_ = DecodingError(kind, at, std::move(description));
    return false;
  }

  std::vector<Frame> frames_;
  PortableExportReader::Manifest manifest_;
  bool sawMessages_ = false;
  int entryKeys_ = 0;  // 1: "file" given, 2: "folder" given
  std::optional<DecodingError> error_;
};

}  // namespace

// The size is checked before the parser sees any of the text. The result of sax_parse can be
// ignored because each refusal, a syntax error included, has left an error that result() throws.
PortableExportReader::Manifest decodePortableExportManifest(std::string_view text) {
  if (text.size() > PortableExportReader::maximumManifestBytes)
    throw DecodingError(DecodingError::Kind::dataCorrupted, "",
                        "The data is larger than " + std::to_string(PortableExportReader::maximumManifestBytes) +
                            " bytes.");
  ManifestEntries entries;
  nlohmann::json::sax_parse(text.begin(), text.end(), &entries);
  return entries.result();
}

}  // namespace vb
