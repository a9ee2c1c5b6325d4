#include "Foundation/JSONCoding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "Foundation/JSONReading.h"
#include "Foundation/HeapCost.h"
#include "Foundation/ISO8601.h"

namespace vb {

DecodingError::DecodingError(Kind k, std::string path, std::string description)
    : TranslatableError(LocalizedMessage("Stored data cannot be read at \"%@\": %@", path.empty() ? "(top level)" : path,
                                         description)),
      kind(k),
      codingPath(std::move(path)),
      debugDescription(std::move(description)) {}

namespace jsonread {

namespace {

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a Boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

[[noreturn]] void mismatch(const json& v, const std::string& codingPath, std::string_view expected) {
  if (v.is_null())
    fail(DecodingError::Kind::valueNotFound, codingPath, "Expected " + std::string(expected) + " but found null.");
  fail(DecodingError::Kind::typeMismatch, codingPath,
       "Expected " + std::string(expected) + " but found " + typeName(v) + ".");
}

}  // namespace

std::string path(std::string_view parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  return std::string(parent) + "." + std::string(key);
}

std::string path(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

void fail(DecodingError::Kind kind, const std::string& codingPath, std::string description) {
  throw DecodingError(kind, codingPath, std::move(description));
}

namespace {

// Builds the value from the parser's events. Each open array or object is a frame
// that collects its members and becomes a value when it closes, so no member is copied
// and no insertion searches the members before it.
template <class JSON>
class BoundedBuilder {
 public:
  using number_integer_t = typename JSON::number_integer_t;
  using number_unsigned_t = typename JSON::number_unsigned_t;
  using number_float_t = typename JSON::number_float_t;
  using string_t = typename JSON::string_t;
  using binary_t = typename JSON::binary_t;

  explicit BoundedBuilder(const Limits& limits, const StreamedMember* streamed = nullptr)
      : limits_(limits), streamed_(streamed) {}

  bool null() { return put(JSON(nullptr)); }
  bool boolean(bool value) { return put(JSON(value)); }
  bool number_integer(number_integer_t value) { return put(JSON(value)); }
  bool number_unsigned(number_unsigned_t value) { return put(JSON(value)); }
  bool number_float(number_float_t value, const string_t&) { return put(JSON(value)); }
  bool string(string_t& value) {
    if (!charge(heapcost::of(value))) return false;
    return put(JSON(std::move(value)));
  }
  bool binary(binary_t& value) { return put(JSON::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(true); }
  bool key(string_t& key) {
    Frame& frame = frames_.back();
    if (frame.members.size() >= limits_.maxKeys)
      return refuse(frames_.size() - 1, "An object holds more than " + std::to_string(limits_.maxKeys) + " keys.");
    // The key's text and the member's place in the built object, besides the room the
    // list that collects the members grows into while it is read.
    if (!charge(heapcost::of(key) + heapcost::block(sizeof(typename decltype(frame.members)::value_type))) ||
        !chargeGrowth(frame, heapcost::growth(frame.members)))
      return false;
    frame.key = std::move(key);
    if (streamed_ && frames_.size() == 1 && frame.key == streamed_->member) {
      if (streamedSeen_) return refuse(1, "The key is given twice.");
      streamedSeen_ = true;
    }
    return true;
  }
  bool end_object() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    heapBytes_ -= frame.growth;  // the list that collected the members goes with the frame
    return put(objectOf(frame.members));
  }

  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Frame& frame = frames_.back();
    heapBytes_ -= frame.growth - heapcost::of(frame.elements);  // of the blocks it grew through, the last stays
    JSON array(std::move(frame.elements));
    frames_.pop_back();
    return put(std::move(array));
  }

  // The library's own text (its exception id, its parser's words) means nothing to a
  // user; where the text goes wrong does.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    error_ = DecodingError(DecodingError::Kind::dataCorrupted, "",
                           "The given data was not valid JSON: it goes wrong at byte " + std::to_string(position) + ".");
    return false;
  }

  JSON result() {
    if (error_) throw *error_;
    return std::move(root_);
  }

 private:
  struct Frame {
    bool isObject = false;
    std::vector<JSON> elements;
    std::vector<std::pair<std::string, JSON>> members;
    std::string key;  // of the member being read
    std::size_t growth = 0;  // the blocks its list took while it grew, as charged
  };

  bool open(bool isObject) {
    if (frames_.size() >= limits_.maxDepth)
      return refuse(frames_.size(), "The data nests deeper than " + std::to_string(limits_.maxDepth) + " levels.");
    frames_.push_back(Frame{isObject, {}, {}, {}, 0});
    if (isStreamedList()) streamedBaseline_ = heapBytes_;
    return true;
  }

  // Whether open frame `i` is the list whose elements are handed over.
  bool isStreamedFrame(std::size_t i) const {
    return streamed_ && i == 1 && frames_.size() >= 2 && frames_[0].isObject && !frames_[1].isObject &&
           frames_[0].key == streamed_->member;
  }
  bool isStreamedList() const { return frames_.size() == 2 && isStreamedFrame(1); }

  // Hands one element of the streamed list over; what it took is free again afterwards.
  bool handOver(JSON value) {
    try {
      // Only the ordered value is ever read streamed.
      if constexpr (std::is_same_v<JSON, json>) streamed_->each(std::move(value), streamedCount_++);
    } catch (const DecodingError& e) {
      error_ = e;
      return false;
    }
    heapBytes_ = streamedBaseline_;
    return true;
  }

  // Counts what a value read takes before it is built; false (the read refused) past the
  // limit.
  bool charge(std::size_t bytes) {
    heapBytes_ += bytes;
    if (heapBytes_ <= limits_.maxHeapBytes) return true;
    return refuse(frames_.size(), "The data builds values of more than " + std::to_string(limits_.maxHeapBytes) +
                                      " bytes.");
  }

  bool chargeGrowth(Frame& frame, std::size_t bytes) {
    frame.growth += bytes;
    return charge(bytes);
  }

  bool put(JSON value) {
    if (isStreamedList()) return handOver(std::move(value));
    // A list, an object and a text each keep a block of their own (the text's characters,
    // when they do not fit in place, a second one, charged when read).
    const bool ownBlock = value.is_array() || value.is_object() || value.is_string();
    if (!charge(ownBlock ? heapcost::block(sizeof(string_t)) : 0)) return false;
    if (!frames_.empty() && !frames_.back().isObject &&
        !chargeGrowth(frames_.back(), heapcost::growth(frames_.back().elements)))
      return false;
    if (frames_.empty()) {
      root_ = std::move(value);
    } else if (Frame& frame = frames_.back(); frame.isObject) {
      frame.members.emplace_back(std::move(frame.key), std::move(value));
    } else {
      frame.elements.push_back(std::move(value));
    }
    return true;
  }

  static JSON objectOf(std::vector<std::pair<std::string, JSON>>& members) {
    JSON object = JSON::object();
    auto& map = object.template get_ref<typename JSON::object_t&>();
    if constexpr (requires { typename JSON::object_t::Container; }) {
      // ordered_map finds a key by walking its members: find repeats through an index,
      // then append with room reserved so that growing never copies a member.
      std::unordered_map<std::string_view, std::size_t> first;
      std::vector<bool> repeated(members.size(), false);
      for (std::size_t i = 0; i < members.size(); ++i) {
        auto [at, inserted] = first.try_emplace(members[i].first, i);
        if (!inserted) {
          members[at->second].second = std::move(members[i].second);
          repeated[i] = true;
        }
      }
      auto& entries = static_cast<typename JSON::object_t::Container&>(map);
      entries.reserve(first.size());
      for (std::size_t i = 0; i < members.size(); ++i)
        if (!repeated[i]) entries.emplace_back(std::move(members[i].first), std::move(members[i].second));
    } else {
      for (auto& [key, value] : members) map[std::move(key)] = std::move(value);
    }
    return object;
  }

  // Fails at the value being read inside the outermost `depth` open frames, e.g.
  // "criteria.participants[2]".
  bool refuse(std::size_t depth, std::string description) {
    std::string at;
    for (std::size_t i = 0; i < depth; ++i)
      at = frames_[i].isObject ? path(at, frames_[i].key)
                               : path(at, isStreamedFrame(i) ? streamedCount_ : frames_[i].elements.size());
    error_ = DecodingError(DecodingError::Kind::dataCorrupted, std::move(at), std::move(description));
    return false;
  }

  Limits limits_;
  const StreamedMember* streamed_;
  bool streamedSeen_ = false;
  std::size_t streamedBaseline_ = 0;  // what was taken before the streamed list's first element
  std::size_t streamedCount_ = 0;
  std::size_t heapBytes_ = 0;
  std::vector<Frame> frames_;
  JSON root_;
  std::optional<DecodingError> error_;
};

template <class JSON>
JSON parseWith(std::string_view text, const Limits& limits, const StreamedMember* streamed) {
  if (text.size() > limits.maxBytes)
    fail(DecodingError::Kind::dataCorrupted, "",
         "The data is larger than " + std::to_string(limits.maxBytes) + " bytes.");
  BoundedBuilder<JSON> builder(limits, streamed);
  JSON::sax_parse(text.begin(), text.end(), &builder);
  return builder.result();
}

}  // namespace

template <class JSON>
JSON parse(std::string_view text, const Limits& limits) {
  return parseWith<JSON>(text, limits, nullptr);
}

template json parse<json>(std::string_view, const Limits&);
template nlohmann::json parse<nlohmann::json>(std::string_view, const Limits&);

json parse(std::string_view text, const Limits& limits, const StreamedMember& streamed) {
  return parseWith<json>(text, limits, &streamed);
}

const json& object(const json& value, const std::string& codingPath, std::string_view what) {
  if (!value.is_object()) mismatch(value, codingPath, std::string(what) + " (a JSON object)");
  return value;
}

const json& required(const json& o, std::string_view key, const std::string& parentPath) {
  auto it = o.find(std::string(key));
  if (it == o.end())
    fail(DecodingError::Kind::keyNotFound, path(parentPath, key),
         "No value associated with key \"" + std::string(key) + "\".");
  if (it->is_null())
    fail(DecodingError::Kind::valueNotFound, path(parentPath, key),
         "Expected a value for key \"" + std::string(key) + "\" but found null.");
  return *it;
}

const json* optional(const json& o, std::string_view key) {
  auto it = o.find(std::string(key));
  if (it == o.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string string(const json& value, const std::string& codingPath) {
  if (!value.is_string()) mismatch(value, codingPath, "a string");
  return value.get<std::string>();
}

std::int64_t int64(const json& value, const std::string& codingPath) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
    fail(DecodingError::Kind::dataCorrupted, codingPath, "The number does not fit a 64-bit signed integer.");
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 2^63 is exactly representable; the range is [-2^63, 2^63).
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
      return static_cast<std::int64_t>(d);
    fail(DecodingError::Kind::dataCorrupted, codingPath, "The number is not a whole 64-bit signed integer.");
  }
  mismatch(value, codingPath, "an integer");
}

bool boolean(const json& value, const std::string& codingPath) {
  if (!value.is_boolean()) mismatch(value, codingPath, "a Boolean");
  return value.get<bool>();
}

std::vector<std::string> stringArray(const json& value, const std::string& codingPath) {
  if (!value.is_array()) mismatch(value, codingPath, "an array of strings");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) out.push_back(string(value[i], path(codingPath, i)));
  return out;
}

Date date(const json& value, JSONDateForm form, const std::string& codingPath) {
  switch (form) {
    case JSONDateForm::secondsSince1970:
    case JSONDateForm::secondsSinceReferenceDate: {
      if (!value.is_number()) mismatch(value, codingPath, "a date (a number of seconds)");
      double s = value.get<double>();
      if (!std::isfinite(s)) fail(DecodingError::Kind::dataCorrupted, codingPath, "The date is not a finite number.");
      return form == JSONDateForm::secondsSince1970 ? Date::fromSecondsSince1970(s) : Date::fromReferenceDate(s);
    }
    case JSONDateForm::iso8601: {
      if (!value.is_string()) mismatch(value, codingPath, "a date (an ISO 8601 string)");
      auto parsed = iso8601::parseWholeSeconds(value.get_ref<const std::string&>());
      if (!parsed) fail(DecodingError::Kind::dataCorrupted, codingPath, "Expected date string to be ISO8601-formatted.");
      return *parsed;
    }
  }
  fail(DecodingError::Kind::dataCorrupted, codingPath, "Unknown date form.");
}

json date(Date d, JSONDateForm form) {
  switch (form) {
    case JSONDateForm::secondsSince1970: return d.secondsSince1970;
    case JSONDateForm::secondsSinceReferenceDate: return d.secondsSinceReferenceDate();
    case JSONDateForm::iso8601: return iso8601::formatWholeSeconds(d);
  }
  return d.secondsSince1970;
}

}  // namespace jsonread
}  // namespace vb
