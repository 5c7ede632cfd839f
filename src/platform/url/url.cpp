/*
 * Parses URL text into its parts with a state machine and writes the parts back as text. The input
 * is cleaned first; then the run loop hands the step method one position after another, and each
 * state gathers text in a shared buffer, stores finished parts in the result and picks the next
 * state. The loop advances after every step, so a state that wants its successor to see the same
 * character moves the position back by one. A step that returns false ends the parse without a
 * result. Parts are stored percent-encoded, so the serializer only joins them.
 */
#include "platform/url/url.hpp"

#include "base/ascii.hpp"
#include "base/utf8.hpp"
#include "platform/url/url_percent.hpp"

namespace vorin {

// These schemes read a backslash as a slash and need a host, which only "file" may leave empty.
bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

namespace {

enum class State {
  scheme_start, scheme, no_scheme, special_relative_or_authority, path_or_authority, relative, relative_slash,
  special_authority_slashes, special_authority_ignore_slashes, authority, host, port, file, file_slash, file_host,
  path_start, path, opaque_path, query, fragment,
};

// Takes an int so that the end marker -1 can be passed; it matches nothing.
bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_alpha(static_cast<unsigned char>(s[0])) && (s[1] == ':' || s[1] == '|');
}
bool is_normalized_windows_drive_letter(std::string_view s) { return is_windows_drive_letter(s) && s[1] == ':'; }
// The letter must stand alone or be followed by a delimiter: "C:/a" qualifies, "C:a" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

// Dots written as %2e count as dots, in either case, so encoding them does not keep a segment from
// being resolved.
bool is_single_dot(std::string_view s) { return s == "." || ascii_lowered(s) == "%2e"; }
bool is_double_dot(std::string_view s) {
  const std::string lower = ascii_lowered(s);
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// Drops the last segment but keeps the drive of a file URL: ".." at "/C:" stays there.
void shorten_path(Url& url) {
  if (url.scheme == "file" && url.path.size() == 1 && is_normalized_windows_drive_letter(url.path[0])) return;
  if (!url.path.empty()) url.path.pop_back();
}

// Leading and trailing C0 controls and spaces go; tabs and line breaks go everywhere.
std::string clean_input(std::string_view raw) {
  std::size_t start = 0;
  std::size_t end = raw.size();
  while (start < end && static_cast<unsigned char>(raw[start]) <= 0x20) ++start;
  while (end > start && static_cast<unsigned char>(raw[end - 1]) <= 0x20) --end;
  std::string out;
  out.reserve(end - start);
  for (std::size_t i = start; i < end; ++i) {
    if (raw[i] != '\t' && raw[i] != '\n' && raw[i] != '\r') out += raw[i];
  }
  // The parser measures characters by their lead byte alone, so the text must be valid UTF-8 from
  // here on.
  return is_valid_utf8(out) ? out : lossy_utf8(out);
}

// The bytes of the code point starting at `p` (a UTF-8 lead byte or ASCII).
std::size_t code_point_length(const std::string& s, std::size_t p) {
  const auto lead = static_cast<unsigned char>(s[p]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Keeps the length within the string when the lead byte promises more than is left.
  return std::min(length, s.size() - p);
}

class Parser {
 public:
  // Only the pointer to the base is kept, so the base must live until the run is over.
  Parser(std::string input, const Url* base) : s_(std::move(input)), base_(base) {}

  std::optional<Url> run() {
    for (;; ++p_) {
      const int c = at(p_);
      if (!step(c)) return std::nullopt;
      // The end is itself passed to a state. If that state moved back, p_ is below the size, and
      // the loop goes round again so that the next state sees the end too.
      if (c == kEof && p_ >= static_cast<std::ptrdiff_t>(s_.size())) break;
    }
    return url_;
  }

 private:
  static constexpr int kEof = -1;
  int at(std::ptrdiff_t i) const {
    // Positions outside the text read as the end marker, including -1 after a step back from the
    // start.
    return i >= 0 && static_cast<std::size_t>(i) < s_.size() ? static_cast<unsigned char>(s_[static_cast<std::size_t>(i)])
                                                              : kEof;
  }
  std::string_view remaining() const {
    // The text after the current byte, for looking ahead.
    const auto next = static_cast<std::size_t>(p_ + 1);
    return next <= s_.size() ? std::string_view(s_).substr(next) : std::string_view();
  }
  std::string_view from_here() const {
    const auto here = static_cast<std::size_t>(p_);
    return here <= s_.size() ? std::string_view(s_).substr(here) : std::string_view();
  }
  bool special() const { return is_special_scheme(url_.scheme); }
  // The bytes of the current code point (one byte for ASCII).
  std::string_view current() const {
    const auto here = static_cast<std::size_t>(p_);
    return std::string_view(s_).substr(here, code_point_length(s_, here));
  }
  // Copies a whole character and leaves p_ on its last byte, since the loop adds one more: a
  // three-byte character moves it by 2 here.
  void take_current(std::string& out) {
    const std::string_view bytes = current();
    out += bytes;
    p_ += static_cast<std::ptrdiff_t>(bytes.size()) - 1;
  }
  void take_current_encoded(std::string& out, UrlPercentSet set) {
    const std::string_view bytes = current();
    append_percent_encoded(out, bytes, set);
    p_ += static_cast<std::ptrdiff_t>(bytes.size()) - 1;
  }
  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  bool step(int c);

  std::string s_;
  // Null when there is no base; the relative states are entered only when there is one.
  const Url* base_;
  Url url_;
  State state_ = State::scheme_start;
  // The part being read. A state clears it when done, except that file_host leaves a drive letter
  // in it for the path state.
  std::string buffer_;
  // Signed, because states move it back, as far as -1.
  std::ptrdiff_t p_ = 0;
  bool at_sign_seen_ = false;
  // True between '[' and ']' in the host, where a ':' belongs to an IPv6 address and does not
  // start the port.
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
};

bool Parser::step(int c) {
  switch (state_) {
    case State::scheme_start:
      if (is_alpha(c)) {
        buffer_ += ascii_lower(static_cast<char>(c));
        state_ = State::scheme;
      } else {
        state_ = State::no_scheme;
        --p_;
      }
      return true;

    case State::scheme:
      if (is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.') {
        buffer_ += ascii_lower(static_cast<char>(c));
      } else if (c == ':') {
        url_.scheme = std::move(buffer_);
        buffer_.clear();
        // The scheme decides how the rest is read. A special scheme equal to the base's may still
        // be relative, as "http:a" is against an http base. Another scheme with no slash after it,
        // as in "mailto:x", has an opaque path.
        if (url_.scheme == "file") {
          state_ = State::file;
        } else if (special() && base_ != nullptr && base_->scheme == url_.scheme) {
          state_ = State::special_relative_or_authority;
        } else if (special()) {
          state_ = State::special_authority_slashes;
        } else if (remaining().starts_with('/')) {
          state_ = State::path_or_authority;
          ++p_;
        } else {
          url_.has_opaque_path = true;
          state_ = State::opaque_path;
        }
      } else {
        buffer_.clear();
        state_ = State::no_scheme;
        // What looked like a scheme was not one, as with "a/b", so reading starts over; the loop
        // raises p_ to 0.
        p_ = -1;
      }
      return true;

    case State::no_scheme:
      // A relative reference needs a base, and a base with an opaque path accepts only a fragment.
      if (base_ == nullptr || (base_->has_opaque_path && c != '#')) return false;
      if (base_->has_opaque_path && c == '#') {
        url_.scheme = base_->scheme;
        url_.has_opaque_path = true;
        url_.opaque_path = base_->opaque_path;
        url_.query = base_->query;
        url_.fragment = "";
        state_ = State::fragment;
      } else if (base_->scheme != "file") {
        state_ = State::relative;
        --p_;
      } else {
        state_ = State::file;
        --p_;
      }
      return true;

    case State::special_relative_or_authority:
      if (c == '/' && remaining().starts_with('/')) {
        state_ = State::special_authority_ignore_slashes;
        ++p_;
      } else {
        state_ = State::relative;
        --p_;
      }
      return true;

    case State::path_or_authority:
      if (c == '/') {
        state_ = State::authority;
      } else {
        state_ = State::path;
        --p_;
      }
      return true;

    case State::relative:
      url_.scheme = base_->scheme;
      if (c == '/') {
        state_ = State::relative_slash;
      } else if (special() && c == '\\') {
        state_ = State::relative_slash;
      } else {
        copy_authority_from_base();
        url_.path = base_->path;
        url_.query = base_->query;
        if (c == '?') {
          url_.query = "";
          state_ = State::query;
        } else if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        } else if (c != kEof) {
          url_.query.reset();
          shorten_path(url_);
          state_ = State::path;
          --p_;
        }
      }
      return true;

    case State::relative_slash:
      if (special() && (c == '/' || c == '\\')) {
        state_ = State::special_authority_ignore_slashes;
      } else if (c == '/') {
        state_ = State::authority;
      } else {
        // A single slash keeps the base's authority but not its path or query.
        copy_authority_from_base();
        state_ = State::path;
        --p_;
      }
      return true;

    case State::special_authority_slashes:
      if (c == '/' && remaining().starts_with('/')) {
        state_ = State::special_authority_ignore_slashes;
        ++p_;
      } else {
        state_ = State::special_authority_ignore_slashes;
        --p_;
      }
      return true;

    case State::special_authority_ignore_slashes:
      if (c != '/' && c != '\\') {
        state_ = State::authority;
        --p_;
      }
      return true;

    case State::authority:
      if (c == '@') {
        // The earlier '@' turned out to belong to the user information, so it goes back in encoded
        // form: in "a@b@h" the second '@' turns "b" into "%40b", which is added after "a".
        if (at_sign_seen_) buffer_ = "%40" + buffer_;
        at_sign_seen_ = true;
        for (std::size_t i = 0; i < buffer_.size();) {
          const std::size_t length = code_point_length(buffer_, i);
          const std::string_view point = std::string_view(buffer_).substr(i, length);
          i += length;
          // Only the first ':' divides name from password; later ones become part of the password.
          if (point == ":" && !password_token_seen_) {
            password_token_seen_ = true;
            continue;
          }
          append_percent_encoded(password_token_seen_ ? url_.password : url_.username, point, UrlPercentSet::userinfo);
        }
        buffer_.clear();
      } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        if (at_sign_seen_ && buffer_.empty()) return false;
        p_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
        buffer_.clear();
        state_ = State::host;
      } else {
        take_current(buffer_);
      }
      return true;

    case State::host:
      if (c == ':' && !inside_brackets_) {
        if (buffer_.empty()) return false;
        auto host = parse_url_host(buffer_, !special());
        if (!host) return false;
        url_.host = std::move(*host);
        buffer_.clear();
        state_ = State::port;
      } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        // Lets path_start see the delimiter, or the end, again.
        --p_;
        if (special() && buffer_.empty()) return false;
        auto host = parse_url_host(buffer_, !special());
        if (!host) return false;
        url_.host = std::move(*host);
        buffer_.clear();
        state_ = State::path_start;
      } else {
        if (c == '[') inside_brackets_ = true;
        if (c == ']') inside_brackets_ = false;
        take_current(buffer_);
      }
      return true;

    case State::port:
      if (is_digit(c)) {
        buffer_ += static_cast<char>(c);
        // Leading zeros do not count: "000080" goes on, while more than five significant digits
        // must exceed 65535.
        if (buffer_.size() > 5 && buffer_.find_first_not_of('0') != std::string::npos &&
            buffer_.size() - buffer_.find_first_not_of('0') > 5)
          return false;
      } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        if (!buffer_.empty()) {
          std::uint32_t port = 0;
          for (const char d : buffer_) {
            port = port * 10 + static_cast<std::uint32_t>(d - '0');
            if (port > 65535) return false;
          }
          if (default_port(url_.scheme) == port) url_.port.reset();
          else url_.port = static_cast<std::uint16_t>(port);
          buffer_.clear();
        }
        state_ = State::path_start;
        --p_;
      } else {
        return false;
      }
      return true;

    case State::file:
      url_.scheme = "file";
      // A file URL gets a host object even when none is named, which makes url_serialize write the
      // "//".
      url_.host = UrlHost{};
      if (c == '/' || c == '\\') {
        state_ = State::file_slash;
      } else if (base_ != nullptr && base_->scheme == "file") {
        url_.host = base_->host;
        url_.path = base_->path;
        url_.query = base_->query;
        if (c == '?') {
          url_.query = "";
          state_ = State::query;
        } else if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        } else if (c != kEof) {
          url_.query.reset();
          // A drive letter starts a new path, so "C|/x" is not resolved inside the base's path;
          // other input replaces its last segment.
          if (!starts_with_windows_drive_letter(from_here())) shorten_path(url_);
          else url_.path.clear();
          state_ = State::path;
          --p_;
        }
      } else {
        state_ = State::path;
        --p_;
      }
      return true;

    case State::file_slash:
      if (c == '/' || c == '\\') {
        state_ = State::file_host;
      } else {
        if (base_ != nullptr && base_->scheme == "file") {
          url_.host = base_->host;
          if (!starts_with_windows_drive_letter(from_here()) && !base_->path.empty() &&
              is_normalized_windows_drive_letter(base_->path[0]))
            url_.path.push_back(base_->path[0]);
        }
        state_ = State::path;
        --p_;
      }
      return true;

    case State::file_host:
      if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
        --p_;
        if (is_windows_drive_letter(buffer_)) {
          state_ = State::path;  // the buffer is the path's first segment
        } else if (buffer_.empty()) {
          url_.host = UrlHost{};
          state_ = State::path_start;
        } else {
          auto host = parse_url_host(buffer_, !special());
          if (!host) return false;
          // "localhost" is stored the same way as no host.
          if (host->text == "localhost") host = UrlHost{};
          url_.host = std::move(*host);
          buffer_.clear();
          state_ = State::path_start;
        }
      } else {
        take_current(buffer_);
      }
      return true;

    case State::path_start:
      if (special()) {
        state_ = State::path;
        if (c != '/' && c != '\\') --p_;
      } else if (c == '?') {
        url_.query = "";
        state_ = State::query;
      } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
      } else if (c != kEof) {
        state_ = State::path;
        if (c != '/') --p_;
      }
      return true;

    case State::path: {
      const bool slash = c == '/' || (special() && c == '\\');
      if (c == kEof || slash || c == '?' || c == '#') {
        // A dot segment that ends the path leaves an empty segment, which keeps the final slash:
        // "/a/b/.." and "/a/." both give "/a/". Before a slash it adds nothing.
        if (is_double_dot(buffer_)) {
          shorten_path(url_);
          if (!slash) url_.path.emplace_back();
        } else if (is_single_dot(buffer_) && !slash) {
          url_.path.emplace_back();
        } else if (!is_single_dot(buffer_)) {
          // Stores a leading drive letter with a colon, the form that shorten_path and the base
          // checks look for.
          if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_)) buffer_[1] = ':';
          url_.path.push_back(buffer_);
        }
        buffer_.clear();
        if (c == '?') {
          url_.query = "";
          state_ = State::query;
        }
        if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        }
      } else {
        take_current_encoded(buffer_, UrlPercentSet::path);
      }
      return true;
    }

    case State::opaque_path:
      if (c == '?') {
        url_.query = "";
        state_ = State::query;
      } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
      } else if (c != kEof) {
        take_current_encoded(url_.opaque_path, UrlPercentSet::c0_control);
      }
      return true;

    case State::query:
      if (c == '#' || c == kEof) {
        // The query is gathered raw and encoded once at its end, with a set that depends on the
        // scheme. States that lead here set url_.query first, so it has a value to append to; the
        // fragment is handled likewise.
        append_percent_encoded(*url_.query, buffer_, special() ? UrlPercentSet::special_query : UrlPercentSet::query);
        buffer_.clear();
        if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        }
      } else {
        take_current(buffer_);
      }
      return true;

    case State::fragment:
      if (c != kEof) take_current_encoded(*url_.fragment, UrlPercentSet::fragment);
      return true;
  }
  return false;
}

}  // namespace

std::optional<Url> parse_url(std::string_view input, const Url* base) {
  return Parser(clean_input(input), base).run();
}

std::optional<Url> parse_url(std::string_view input, std::string_view base) {
  const auto base_url = parse_url(base);
  // A base that does not parse fails the whole call, even for input that is absolute by itself.
  if (!base_url) return std::nullopt;
  return parse_url(input, &*base_url);
}

std::string url_host_text(const Url& url) { return url.host ? url.host->text : std::string(); }

// Each segment brings its own slash, so an empty list gives "" and a single empty segment gives
// "/".
std::string url_path_text(const Url& url) {
  if (url.has_opaque_path) return url.opaque_path;
  std::string out;
  for (const std::string& segment : url.path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string url_serialize(const Url& url, bool exclude_fragment) {
  std::string out = url.scheme + ":";
  if (url.host) {
    out += "//";
    // A password without a name still needs the '@', giving ":pw@".
    if (!url.username.empty() || !url.password.empty()) {
      out += url.username;
      if (!url.password.empty()) out += ":" + url.password;
      out += '@';
    }
    out += url.host->text;
    if (url.port) out += ":" + std::to_string(*url.port);
  }
  if (!url.host && !url.has_opaque_path && url.path.size() > 1 && url.path[0].empty()) out += "/.";
  out += url_path_text(url);
  if (url.query) out += "?" + *url.query;
  if (!exclude_fragment && url.fragment) out += "#" + *url.fragment;
  return out;
}

}  // namespace vorin
