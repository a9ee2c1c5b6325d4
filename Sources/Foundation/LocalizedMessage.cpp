#include "Foundation/LocalizedMessage.h"

namespace vb {

std::string detail::describe(double value) {
  std::string text = formatDouble(value);
  if (text.find_first_of(".eina") == std::string::npos) text += ".0";
  return text;
}

std::string LocalizedMessage::text() const {
  if (arguments_.empty()) return format_;
  return fill(format_, arguments_);
}

// Our own substitution: a format string never reaches printf. A placeholder whose
// argument is missing becomes empty; other "%" sequences stay as written.
std::string LocalizedMessage::fill(std::string_view format, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    char d = format[i + 1];
    if (d == '%') {
      out.push_back('%');
      ++i;
    } else if (d == '@') {
      if (next < arguments.size()) out += arguments[next];
      ++next;
      ++i;
    } else if (d >= '1' && d <= '9') {
      std::size_t j = i + 1;
      std::size_t position = 0;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9' && position < 100000) {
        position = position * 10 + static_cast<std::size_t>(format[j] - '0');
        ++j;
      }
      if (j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@') {
        if (position >= 1 && position <= arguments.size()) out += arguments[position - 1];
        i = j + 1;
      } else {
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace vb

std::size_t std::hash<vb::LocalizedMessage>::operator()(const vb::LocalizedMessage& m) const noexcept {
  std::size_t h = std::hash<std::string>{}(m.format());
  auto combine = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  combine(m.arguments().size());
  for (const auto& a : m.arguments()) combine(std::hash<std::string>{}(a));
  return h;
}
