#include "MailCore/HTMLPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <mutex>

namespace vb {

namespace {

// Texts longer than this are matched by the JIT-compiled pattern. The interpreter looks
// at the UTF-8 of everything after the starting point on each call (it tolerates invalid
// sequences by finding where they are), so that matching through a long text one match
// after another takes time that grows with the square of its length; the JIT reads only
// what it matches. Short texts keep the interpreter, whose compilation costs nothing more.
constexpr std::size_t longestInterpretedText = 4096;

// The JIT's stack: one per thread, since matches running at once cannot share one.
pcre2_jit_stack* threadJITStack(void*) {
  struct Stack {
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    ~Stack() { pcre2_jit_stack_free(stack); }
  };
  thread_local Stack stack;
  return stack.stack;
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

pcre2_match_context* limitedContext() {
  static pcre2_match_context* const context = [] {
    pcre2_match_context* c = pcre2_match_context_create(nullptr);
    if (c) {
      pcre2_set_match_limit(c, 10'000'000);
      pcre2_set_depth_limit(c, 100'000);
      pcre2_jit_stack_assign(c, threadJITStack, nullptr);
    }
    return c;
  }();
  return context;
}

}  // namespace

struct HTMLPattern::Compiled {
  pcre2_code* code = nullptr;
  // A copy of `code` compiled by the JIT when a long text first needs it; null when the
  // JIT cannot compile it. The interpreter's `code` is never touched by the JIT, so that
  // matches already running on it are undisturbed.
  std::once_flag jitOnce;
  pcre2_code* jitCode = nullptr;
  ~Compiled() {
    pcre2_code_free(code);
    pcre2_code_free(jitCode);
  }

  const pcre2_code* forText(std::size_t length) {
    if (length <= longestInterpretedText) return code;
    std::call_once(jitOnce, [this] {
      jitCode = pcre2_code_copy(code);
      if (jitCode && pcre2_jit_compile(jitCode, PCRE2_JIT_COMPLETE) != 0) {
        pcre2_code_free(jitCode);
        jitCode = nullptr;
      }
    });
    return jitCode ? jitCode : code;
  }
};

HTMLPattern::HTMLPattern(std::string_view source, unsigned options) : compiled_(std::make_unique<Compiled>()) {
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (options & ignoringCase) flags |= PCRE2_CASELESS;
  if (options & dotMatchesLineBreaks) flags |= PCRE2_DOTALL;
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled_->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags, &error, &offset, nullptr);
}

HTMLPattern::~HTMLPattern() = default;

std::optional<HTMLPattern::Match> HTMLPattern::find(std::string_view text, std::size_t from) const {
  if (!compiled_->code || !limitedContext() || from > text.size()) return std::nullopt;
  const pcre2_code* code = compiled_->forText(text.size());
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!data) return std::nullopt;
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, data.get(),
                             limitedContext());
  if (rc <= 0) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  Match match;
  match.begin = ovector[0];
  match.end = ovector[1];
  const std::uint32_t count = pcre2_get_ovector_count(data.get());
  for (std::uint32_t group = 1; group < count; ++group) {
    if (ovector[2 * group] == PCRE2_UNSET || static_cast<int>(group) >= rc)
      match.groups.emplace_back(std::nullopt);
    else
      match.groups.emplace_back(std::make_pair(ovector[2 * group], ovector[2 * group + 1]));
  }
  return match;
}

std::vector<HTMLPattern::Match> HTMLPattern::matches(std::string_view text) const {
  std::vector<Match> found;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::optional<Match> match = find(text, from);
    if (!match) break;
    // An empty match moves on by one byte so that the walk ends.
    from = match->end > match->begin ? match->end : match->end + 1;
    found.push_back(std::move(*match));
  }
  return found;
}

std::string HTMLPattern::replacing(std::string_view text,
                                   const std::function<std::string(const Match&)>& replacement) const {
  std::string out;
  std::size_t copied = 0;
  for (const Match& match : matches(text)) {
    if (match.begin < copied) continue;
    out.append(text.substr(copied, match.begin - copied));
    out += replacement(match);
    copied = match.end;
  }
  out.append(text.substr(copied));
  return out;
}

std::string HTMLPattern::replacing(std::string_view text, std::string_view replacement) const {
  return replacing(text, [&](const Match&) { return std::string(replacement); });
}

}  // namespace vb
