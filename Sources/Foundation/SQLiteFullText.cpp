#include "Foundation/SQLiteFullText.h"

#include <sqlite3.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace vb::sqlitefulltext {

namespace {

struct Registration {
  fts5_api* api;
  Spellings spellings;
  Reading reading;
  bool composed;
};

struct Instance {
  const Registration* registration;
  fts5_tokenizer wrapped{};
  Fts5Tokenizer* text = nullptr;       // cuts the text
  Fts5Tokenizer* spellings = nullptr;  // cuts spellings while the text's cut waits in its callback

  ~Instance() {
    if (text) wrapped.xDelete(text);
    if (spellings) wrapped.xDelete(spellings);
  }
};

int create(void* context, const char** arguments, int count, Fts5Tokenizer** out) {
  const auto* registration = static_cast<const Registration*>(context);
  if (count < 1) return SQLITE_ERROR;
  auto instance = std::make_unique<Instance>();
  instance->registration = registration;
  void* wrappedContext = nullptr;
  int code = registration->api->xFindTokenizer(registration->api, arguments[0], &wrappedContext, &instance->wrapped);
  if (code != SQLITE_OK) return code;
  code = instance->wrapped.xCreate(wrappedContext, arguments + 1, count - 1, &instance->text);
  if (code == SQLITE_OK) code = instance->wrapped.xCreate(wrappedContext, arguments + 1, count - 1, &instance->spellings);
  if (code != SQLITE_OK) return code;
  *out = reinterpret_cast<Fts5Tokenizer*>(instance.release());
  return SQLITE_OK;
}

void destroy(Fts5Tokenizer* instance) { delete reinterpret_cast<Instance*>(instance); }

// The text as it reads, and where each of its bytes stood in the text (one entry more, for
// the end). Bytes of a character that reads as other letters all stand where it stood.
struct Kept {
  std::string text;
  std::vector<int> offsets;
};

// The text in NFC, when it is not: each stretch that normalises on its own (from one
// character that composes with nothing before it to the next) is normalised alone, so that
// every byte of it is told to stand where the stretch began.
std::unique_ptr<Kept> composedText(const char* text, int size) {
  // Below the combining marks (no lead byte from 0xCC on) every text is in NFC already.
  if (std::none_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) >= 0xCC; })) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return nullptr;
  const icu::UnicodeString whole = icu::UnicodeString::fromUTF8(icu::StringPiece(text, size));
  if (nfc->isNormalized(whole, status) || U_FAILURE(status)) return nullptr;
  auto kept = std::make_unique<Kept>();
  kept->text.reserve(static_cast<std::size_t>(size) + 8);
  kept->offsets.reserve(static_cast<std::size_t>(size) + 8);
  const auto flush = [&](int from, int to) {
    if (from >= to) return;
    UErrorCode failure = U_ZERO_ERROR;
    const icu::UnicodeString stretch = icu::UnicodeString::fromUTF8(icu::StringPiece(text + from, to - from));
    std::string out;
    nfc->normalize(stretch, failure).toUTF8String(out);
    if (U_FAILURE(failure)) out.assign(text + from, static_cast<std::size_t>(to - from));
    kept->text += out;
    kept->offsets.insert(kept->offsets.end(), out.size(), from);
  };
  int stretchStart = 0;
  for (int i = 0; i < size;) {
    const int start = i;
    UChar32 c;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text), i, size, c);
    if (start > stretchStart && c >= 0 && nfc->hasBoundaryBefore(c)) {
      flush(stretchStart, start);
      stretchStart = start;
    }
  }
  flush(stretchStart, size);
  kept->offsets.push_back(size);
  return kept;
}

// Nothing when every character of the text reads as itself, as in nearly every text.
std::unique_ptr<Kept> asItReads(const char* text, int size, Reading reading) {
  std::unique_ptr<Kept> kept;
  if (!reading) return kept;
  for (int i = 0; i < size;) {
    const int start = i;
    UChar32 c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
    } else {
      U8_NEXT(reinterpret_cast<const std::uint8_t*>(text), i, size, c);
    }
    const std::u32string* read = c >= 0x80 ? reading(static_cast<char32_t>(c)) : nullptr;
    if (read && !kept) {
      kept = std::make_unique<Kept>();
      kept->text.assign(text, static_cast<std::size_t>(start));
      for (int k = 0; k < start; ++k) kept->offsets.push_back(k);
    }
    if (!kept) continue;
    if (!read) {
      kept->text.append(text + start, static_cast<std::size_t>(i - start));
      for (int k = start; k < i; ++k) kept->offsets.push_back(k);
      continue;
    }
    for (char32_t letter : *read) {
      std::uint8_t bytes[U8_MAX_LENGTH];
      int length = 0;
      UBool failed = false;
      U8_APPEND(bytes, length, U8_MAX_LENGTH, static_cast<UChar32>(letter), failed);
      if (failed) continue;
      kept->text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
      kept->offsets.insert(kept->offsets.end(), static_cast<std::size_t>(length), start);
    }
  }
  if (kept) kept->offsets.push_back(size);
  return kept;
}

struct Call {
  Instance* instance;
  void* context;
  int (*token)(void*, int, const char*, int, int, int);
  std::string_view text;        // as the wrapped tokenizer cuts it
  const Kept* kept;             // when characters read as others
  std::vector<std::string> spellings;
  std::vector<std::string> forms;
};

int firstToken(void* out, int, const char* token, int size, int, int) {
  auto* found = static_cast<std::vector<std::string>*>(out);
  found->emplace_back(token, static_cast<std::size_t>(size));
  return found->size() > 1 ? SQLITE_DONE : SQLITE_OK;  // a spelling of one word is one word
}

int onToken(void* pointer, int flags, const char* token, int size, int start, int end) {
  Call& call = *static_cast<Call*>(pointer);
  const int from = call.kept ? call.kept->offsets[static_cast<std::size_t>(start)] : start;
  const int to = call.kept ? call.kept->offsets[static_cast<std::size_t>(end)] : end;
  int code = call.token(call.context, flags, token, size, from, to);
  if (code != SQLITE_OK || (flags & FTS5_TOKEN_COLOCATED)) return code;
  try {
    call.spellings.clear();
    call.instance->registration->spellings(call.text.substr(static_cast<std::size_t>(start),
                                                            static_cast<std::size_t>(end - start)),
                                           call.spellings);
    if (call.spellings.empty()) return SQLITE_OK;
    call.forms.assign(1, std::string(token, static_cast<std::size_t>(size)));
    std::vector<std::string> found;
    for (const std::string& spelling : call.spellings) {
      found.clear();
      code = call.instance->wrapped.xTokenize(call.instance->spellings, &found, FTS5_TOKENIZE_DOCUMENT,
                                              spelling.data(), static_cast<int>(spelling.size()), firstToken);
      if (code == SQLITE_DONE) continue;
      if (code != SQLITE_OK) return code;
      if (found.size() != 1 || std::find(call.forms.begin(), call.forms.end(), found.front()) != call.forms.end())
        continue;
      call.forms.push_back(found.front());
      const std::string& form = call.forms.back();
      code = call.token(call.context, FTS5_TOKEN_COLOCATED, form.data(), static_cast<int>(form.size()), from, to);
      if (code != SQLITE_OK) return code;
    }
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (...) {
    return SQLITE_ERROR;
  }
  return SQLITE_OK;
}

int tokenize(Fts5Tokenizer* pointer, void* context, int flags, const char* text, int size,
             int (*token)(void*, int, const char*, int, int, int)) {
  auto* instance = reinterpret_cast<Instance*>(pointer);
  try {
    const std::unique_ptr<Kept> kept = instance->registration->composed
                                           ? composedText(text, size)
                                           : asItReads(text, size, instance->registration->reading);
    const std::string_view cut = kept ? std::string_view(kept->text) : std::string_view(text, static_cast<std::size_t>(size));
    Call call{instance, context, token, cut, kept.get(), {}, {}};
    return instance->wrapped.xTokenize(instance->text, &call, flags, cut.data(), static_cast<int>(cut.size()), onToken);
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
}

const fts5_tokenizer methods{create, destroy, tokenize};

// The word tokenizer: one instance is its cutter, shared by every table that names it.
const fts5_tokenizer wordMethods{
    [](void* context, const char**, int, Fts5Tokenizer** out) {
      *out = reinterpret_cast<Fts5Tokenizer*>(context);
      return SQLITE_OK;
    },
    [](Fts5Tokenizer*) {},
    [](Fts5Tokenizer* pointer, void* context, int, const char* text, int size,
       int (*token)(void*, int, const char*, int, int, int)) {
      const auto& cut = *reinterpret_cast<const WordCutter*>(pointer);
      int code = SQLITE_OK;
      try {
        cut(std::string_view(text, static_cast<std::size_t>(size)),
            [&](std::size_t start, std::size_t end, std::string_view form) {
              if (form.empty()) return true;
              code = token(context, 0, form.data(), static_cast<int>(form.size()), static_cast<int>(start),
                           static_cast<int>(end));
              return code == SQLITE_OK;
            });
      } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
      } catch (...) {
        return SQLITE_ERROR;
      }
      return code;
    },
};

}  // namespace

fts5_api* interfaceOf(sqlite3* connection) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
  } else if (sqlite3_errcode(connection) != SQLITE_ERROR) {
    const std::string reason = sqlite3_errmsg(connection);
    sqlite3_finalize(statement);
    throw std::runtime_error(reason);
  }
  sqlite3_finalize(statement);
  return api && api->iVersion >= 2 ? api : nullptr;
}

bool installSpellingTokenizer(sqlite3* connection, const std::string& name, Spellings spellings, Reading reading,
                              bool composed) {
  fts5_api* api = interfaceOf(connection);
  if (!api) return false;
  auto registration = std::make_unique<Registration>(Registration{api, std::move(spellings), reading, composed});
  if (api->xCreateTokenizer(api, name.c_str(), registration.get(), const_cast<fts5_tokenizer*>(&methods),
                            [](void* p) { delete static_cast<Registration*>(p); }) != SQLITE_OK)
    return false;
  registration.release();
  return true;
}

bool installWordTokenizer(sqlite3* connection, const std::string& name, WordCutter cut) {
  fts5_api* api = interfaceOf(connection);
  if (!api) return false;
  auto cutter = std::make_unique<WordCutter>(std::move(cut));
  if (api->xCreateTokenizer(api, name.c_str(), cutter.get(), const_cast<fts5_tokenizer*>(&wordMethods),
                            [](void* p) { delete static_cast<WordCutter*>(p); }) != SQLITE_OK)
    return false;
  cutter.release();
  return true;
}

}  // namespace vb::sqlitefulltext
