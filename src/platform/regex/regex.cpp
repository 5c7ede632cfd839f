// Compiles patterns with PCRE2 and searches byte strings with them, returning groups as byte
// offsets. Every search ends in run_checked: search and search_valid reach it through run, which
// turns an error into no match, while search_valid_checked passes the error on. Copies of a Regex
// share one compiled pattern, and each thread has its own match data, so offsets are copied out
// before the next search overwrites them. The code unit width has to be defined before pcre2.h is
// included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/regex/regex.hpp"

#include <pcre2.h>

#include <cstdlib>

#include "base/log_line.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

// Bounds for one match attempt: enough for every pattern the program uses on
// prose, small enough that a pathological input cannot stall a save.
constexpr uint32_t kMatchLimit = 1'000'000;
// PCRE2 applies this limit in its interpreter; JIT code ignores it and is held by the match limit.
constexpr uint32_t kDepthLimit = 10'000;

// Filled in once by the constructor and not changed afterwards, which lets all threads share the
// single instance.
struct MatchContext {
  pcre2_match_context* context = nullptr;
  MatchContext() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
  }
  ~MatchContext() { pcre2_match_context_free(context); }
};

pcre2_match_context* shared_match_context() {
  static const MatchContext context;
  return context.context;
}

// Match data reused by a thread across calls; grown to the largest pattern seen.
struct ThreadMatchData {
  pcre2_match_data* data = nullptr;
  uint32_t pairs = 0;
  ~ThreadMatchData() { pcre2_match_data_free(data); }
  pcre2_match_data* get(uint32_t needed) {
    // Grows but does not shrink: requests for 3, 2 and 5 pairs allocate, reuse and reallocate. A
    // pointer from an earlier call is dead once a larger one is asked for.
    if (needed > pairs) {
      pcre2_match_data_free(data);
      data = pcre2_match_data_create(needed, nullptr);
      pairs = needed;
    }
    return data;
  }
};

}  // namespace

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  uint32_t captures = 0;
  ~Compiled() { pcre2_code_free(code); }
};

Result<Regex> Regex::compile(std::string_view pattern, RegexOptions options) {
  uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (options.case_insensitive) flags |= PCRE2_CASELESS;
  if (options.dollar_end_only) flags |= PCRE2_DOLLAR_ENDONLY;
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   flags, &error_code, &error_offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error_code, message, sizeof message);
    return AppError::invalid("regular expression at " + std::to_string(error_offset) + ": " +
                             reinterpret_cast<const char*>(message));
  }
  auto compiled = std::make_shared<Compiled>();
  compiled->code = code;
  // The result is ignored because a pattern without JIT code still matches.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
  // This count leaves out group 0, so the match data and the group list need one entry more.
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &compiled->captures);
  return Regex(std::move(compiled));
}

std::size_t Regex::group_count() const { return compiled_->captures; }

std::optional<RegexMatch> Regex::search(std::string_view subject, std::size_t from) const {
  return run(subject, from, 0);
}

std::optional<RegexMatch> Regex::search_valid(std::string_view subject, std::size_t from) const {
  return run(subject, from, PCRE2_NO_UTF_CHECK);
}

// Folds errors into no match, including a limit that was hit and, without PCRE2_NO_UTF_CHECK, a
// subject that is not valid UTF-8.
std::optional<RegexMatch> Regex::run(std::string_view subject, std::size_t from,
                                     uint32_t flags) const {
  auto found = run_checked(subject, from, flags);
  if (!found.ok()) return std::nullopt;
  return std::move(found).value();
}

Result<std::optional<RegexMatch>> Regex::search_valid_checked(std::string_view subject,
                                                              std::size_t from) const {
  return run_checked(subject, from, PCRE2_NO_UTF_CHECK);
}

std::optional<std::size_t> Regex::group_number(std::string_view name) const {
  // PCRE2 wants a zero-terminated name, which a string_view does not promise.
  const std::string key(name);
  const int number = pcre2_substring_number_from_name(compiled_->code,
                                                      reinterpret_cast<PCRE2_SPTR>(key.c_str()));
  if (number < 0) return std::nullopt;
  return static_cast<std::size_t>(number);
}

// pcre2_match runs the JIT code when the pattern has it.
Result<std::optional<RegexMatch>> Regex::run_checked(std::string_view subject, std::size_t from,
                                                     uint32_t flags) const {
  // Starting exactly at the end is allowed, since a pattern can match the empty string there.
  if (from > subject.size()) return std::optional<RegexMatch>();
  thread_local ThreadMatchData match_data;
  pcre2_match_data* data = match_data.get(compiled_->captures + 1);
  // An empty view may hold a null pointer, so a real address is passed instead.
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? "" : subject.data());
  const int rc = pcre2_match(compiled_->code, bytes, subject.size(), from, flags, data,
                             shared_match_context());
  if (rc == PCRE2_ERROR_NOMATCH) return std::optional<RegexMatch>();
  if (rc < 0) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    return AppError::invalid(std::string("the pattern is too costly to match: ") +
                             reinterpret_cast<const char*>(message));
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  RegexMatch match;
  match.groups.resize(compiled_->captures + 1);
  for (std::size_t i = 0; i < match.groups.size(); ++i) {
    // rc is one more than the highest group that took part. For (a)|(b)|(c) on "b" it is 3: groups
    // 0 and 2 get offsets 0 to 1, group 1 is PCRE2_UNSET, and group 3 lies beyond rc; both of
    // those stay unmatched.
    if (i < static_cast<std::size_t>(rc) && ovector[2 * i] != PCRE2_UNSET) {
      match.groups[i] = {ovector[2 * i], ovector[2 * i + 1], true};
    }
  }
  return std::optional<RegexMatch>(std::move(match));
}

Regex fixed_regex(std::string_view pattern, RegexOptions options) {
  auto compiled = Regex::compile(pattern, options);
  if (!compiled.ok()) {
    log_line("fixed pattern does not compile: " + compiled.error().display());
    std::abort();
  }
  return std::move(compiled).value();
}

std::optional<std::string> utf8_for_matching(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::nullopt;
  std::string out(bytes);
  std::size_t pos = 0;
  char32_t cp;
  while (pos < out.size()) {
    if (static_cast<unsigned char>(out[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t n = decode_utf8(out, pos, cp);
    // Only one byte is replaced before decoding resumes at the next, so a valid sequence right
    // after a bad byte survives: 61 FF C3 A9 becomes 61 1A C3 A9.
    if (n == 0) {
      out[pos] = '\x1a';
      ++pos;
    } else {
      pos += n;
    }
  }
  return out;
}

}  // namespace vorin
