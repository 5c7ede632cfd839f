/*
 * Reads git objects stored one to a file, for libgit2 through backend callbacks and for direct
 * callers without its object store. Both ways read the file through the file layer under a size
 * cap, inflate it under a bound and hold its length against its own header. A header query takes
 * just the start of the file and cannot vouch for the data behind it. The callbacks reach the file
 * layer and the objects folder through state owned by the backend, which libgit2 frees along with
 * the object database once the backend is added.
 */
#include "core/history/loose_object_reader.hpp"

#include <git2/sys/odb_backend.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "core/history/git_handles.hpp"

namespace vorin {

namespace {

// How much of a stream inflate_bounded gives.
enum class Reach {
  Whole,   // the whole stream, which must end within the limit
  Prefix,  // `stored` is the start of a file: as much as it gives, up to the limit
};

// Inflates the stream, never past `limit` bytes of output; each round of the
// loop either takes input or gives output, so a stream cut short ends it.
Result<std::string, ObjectDamage> inflate_bounded(std::string_view stored, std::uint64_t limit, Reach reach) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return ObjectDamage{"it could not be inflated"};
  // A buffer that fills up counts as too much output, so a whole stream gets one byte more than
  // the limit: with a limit of 100, a stream of exactly 100 bytes ends with a byte still free.
  const std::uint64_t room = reach == Reach::Whole ? limit + 1 : limit;
  std::string out(std::min<std::uint64_t>(room, std::max<std::uint64_t>(stored.size() * 4, 256)), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  // zlib counts input in a uInt; the 128 MiB cap the readers put on a stored file keeps the size
  // within it.
  stream.avail_in = static_cast<uInt>(stored.size());
  // Failures are noted here and leave the loop by break instead of returning, so that inflateEnd
  // runs on each way out.
  std::string failure;
  for (;;) {
    if (stream.total_out == out.size()) {
      if (out.size() >= room) {
        if (reach == Reach::Whole) failure = "it inflates to more than " + std::to_string(limit) + " bytes";
        break;
      }
      out.resize(std::min<std::uint64_t>(room, out.size() * 2));
    }
    // Set anew each round, since the resize above may have moved the buffer.
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    const uLong in_before = stream.total_in;
    const uLong out_before = stream.total_out;
    const int code = inflate(&stream, Z_NO_FLUSH);
    if (code == Z_STREAM_END) break;
    // Z_BUF_ERROR means only that this call could make no progress; the test below decides whether
    // the stream has run out.
    if (code != Z_OK && code != Z_BUF_ERROR) {
      failure = "its compressed data is not valid";
      break;
    }
    const bool moved = stream.total_in != in_before || stream.total_out != out_before;
    // Used-up input alone does not end the loop: with the output full, zlib may still hold bytes
    // to give, so the buffer grows and another round follows. With space left over, nothing more
    // can come.
    if ((stream.avail_in == 0 || !moved) && stream.avail_out > 0) {
      if (reach == Reach::Whole) failure = "it is cut short";
      break;
    }
  }
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (!failure.empty()) return ObjectDamage{failure};
  return out;
}

git_object_t type_named(std::string_view name) {
  if (name == "commit") return GIT_OBJECT_COMMIT;
  if (name == "tree") return GIT_OBJECT_TREE;
  if (name == "blob") return GIT_OBJECT_BLOB;
  if (name == "tag") return GIT_OBJECT_TAG;
  return GIT_OBJECT_INVALID;
}

bool is_zlib_header(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  // The low four bits must name deflate (8) and the top bit be clear, for a window of at most 32
  // KiB; the two bytes as a big-endian number must divide by 31. 0x78 0x9C passes: 30876 is 31 *
  // 996.
  return (first & 0x8F) == 0x08 && ((first << 8) + second) % 31 == 0;
}

struct ReaderState {
  std::shared_ptr<ProjectFs> fs;
  Path objects;
};

// libgit2 sees the first member; the rest is ours.
struct LooseReader {
  // Must stay first: the callbacks cast the git_odb_backend pointer they are given back to a
  // LooseReader.
  git_odb_backend parent;
  ReaderState* state;
};

// Used where the contents are damaged; a file that cannot be read or is too large gets a message
// without this advice.
std::string repair_text(const std::string& id, const std::string& what) {
  return "the history's object " + id + " is damaged (" + what +
         "): restore the history folder from a backup, or move it aside to start a new history";
}

std::string oid_hex(const git_oid& oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &oid);
  return hex;
}

// The first two hex digits name the folder and the other 38 the file: "ab12..." is at ab/12...
// under the objects folder.
Path object_path(const Path& objects, const std::string& id) { return objects / id.substr(0, 2) / id.substr(2); }
Path object_path(const ReaderState& state, const std::string& id) { return object_path(state.objects, id); }

// Not there: the packs (or nobody) hold it; otherwise the read's error, named.
int unreadable(const Path& path, const std::string& id, const OsError& error) {
  // After GIT_ENOTFOUND libgit2 goes on to its next backend, while another error ends the lookup,
  // so only a missing path may be answered this way.
  if (error.code == ENOENT || error.code == ENOTDIR) return GIT_ENOTFOUND;
  git_set_own_error(GIT_ERROR_ODB, path.string(), "the history's object " + id + " could not be read: " + error.text);
  return GIT_ERROR;
}

int read_object(void** data_out, size_t* len_out, git_object_t* type_out, git_odb_backend* backend,
                const git_oid* oid) {
  const ReaderState& state = *reinterpret_cast<LooseReader*>(backend)->state;
  const std::string id = oid_hex(*oid);
  const Path path = object_path(state, id);
  auto stored = state.fs->read_regular_capped(path, kLargestObject);
  if (!stored.ok()) return unreadable(path, id, stored.error());
  if (stored.value().size() > kLargestObject) {
    git_set_own_error(GIT_ERROR_ODB, path.string(),
                      "the history's object " + id + " is larger than the history reads (" +
                          std::to_string(kLargestObject) + " bytes)");
    return GIT_ERROR;
  }
  auto object = inflate_loose_object(stored.value());
  if (!object.ok()) {
    git_set_own_error(GIT_ERROR_ODB, path.string(), repair_text(id, object.error().what));
    return GIT_ERROR;
  }
  const std::string& bytes = object.value().data;
  // libgit2 takes over this buffer and frees it, so it has to come from its own allocator. The
  // extra byte holds a closing NUL that the reported length leaves out.
  auto* copy = static_cast<char*>(git_odb_backend_data_alloc(backend, bytes.size() + 1));
  if (copy == nullptr) return GIT_ERROR;
  std::memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  *data_out = copy;
  *len_out = bytes.size();
  *type_out = object.value().type;
  return 0;
}

// The start of a loose object file: enough for its header.
constexpr std::uint64_t kHeaderRead = 1024;

int read_object_header(size_t* len_out, git_object_t* type_out, git_odb_backend* backend, const git_oid* oid) {
  const ReaderState& state = *reinterpret_cast<LooseReader*>(backend)->state;
  const std::string id = oid_hex(*oid);
  const Path path = object_path(state, id);
  auto start = state.fs->read_regular_capped(path, kHeaderRead);
  if (!start.ok()) return unreadable(path, id, start.error());
  // The capped read may hand back more than the cap, which is how read_object notices a file that
  // is too large; here the surplus is just dropped.
  if (start.value().size() > kHeaderRead) start.value().resize(kHeaderRead);
  auto header = loose_object_header(start.value());
  if (!header.ok()) {
    git_set_own_error(GIT_ERROR_ODB, path.string(), repair_text(id, header.error().what));
    return GIT_ERROR;
  }
  *len_out = static_cast<size_t>(header.value().size);
  *type_out = header.value().type;
  return 0;
}

// Called by libgit2 when it frees the backend, and by install_loose_object_reader when the backend
// could not be added.
void free_reader(git_odb_backend* backend) {
  auto* reader = reinterpret_cast<LooseReader*>(backend);
  delete reader->state;
  delete reader;
}

// Before libgit2's loose reader (priority 1); packed objects keep their own (2).
constexpr int kReaderPriority = 2;

// The header, "type size\0", takes at most a few dozen bytes.
constexpr std::uint64_t kLongestHeader = 64;

// The type and size an inflated object's header gives, and where its data begins.
Result<LooseHeader, ObjectDamage> read_header(std::string_view inflated, std::size_t& data_at) {
  const auto nul = inflated.find('\0');
  const auto space = inflated.find(' ');
  // A first space after the NUL belongs to the data, not to the header. For "blob 12\0" the space
  // is at 4 and the NUL at 7, which gives the size text "12" and data from 8.
  if (nul == std::string::npos || nul > kLongestHeader || space == std::string::npos || space > nul) {
    return ObjectDamage{"its header is not valid"};
  }
  LooseHeader header;
  header.type = type_named(inflated.substr(0, space));
  if (header.type == GIT_OBJECT_INVALID) return ObjectDamage{"its header names no object type"};
  const std::string_view size_text = inflated.substr(space + 1, nul - space - 1);
  // Nineteen digits stay below 2^64, so the sum in the loop cannot overflow.
  if (size_text.empty() || size_text.size() > 19) return ObjectDamage{"its header is not valid"};
  for (const char c : size_text) {
    if (c < '0' || c > '9') return ObjectDamage{"its header is not valid"};
    header.size = header.size * 10 + static_cast<std::uint64_t>(c - '0');
  }
  data_at = nul + 1;
  return header;
}

}  // namespace

Result<LooseObject, ObjectDamage> inflate_loose_object(std::string_view stored, std::uint64_t largest) {
  if (!is_zlib_header(stored)) return ObjectDamage{stored.size() < 2 ? "it is cut short" : "it is not compressed"};
  // The allowance for the header comes on top, so that data of exactly `largest` bytes still fits.
  std::string inflated = TRY(inflate_bounded(stored, largest + kLongestHeader, Reach::Whole));
  std::size_t data_at = 0;
  const LooseHeader header = TRY(read_header(inflated, data_at));
  // The header's size is only a claim until it is compared with what was inflated: 20 bytes
  // starting with "blob 12\0" leave a body of 12 and pass.
  const std::uint64_t body = inflated.size() - data_at;
  if (body < header.size) return ObjectDamage{"it is shorter than its header says"};
  if (body > header.size) return ObjectDamage{"it is longer than its header says"};
  return LooseObject{header.type, inflated.substr(data_at)};
}

Result<LooseHeader, ObjectDamage> loose_object_header(std::string_view start) {
  if (!is_zlib_header(start)) return ObjectDamage{start.size() < 2 ? "it is cut short" : "it is not compressed"};
  const std::string inflated = TRY(inflate_bounded(start, kLongestHeader, Reach::Prefix));
  std::size_t data_at = 0;
  auto header = read_header(inflated, data_at);
  // Without a NUL, fewer than 64 bytes mean the stream gave out inside the header; a full 64 mean
  // the header itself is wrong, and that error stands.
  if (!header.ok() && inflated.find('\0') == std::string::npos && inflated.size() < kLongestHeader) {
    return ObjectDamage{"it is cut short"};
  }
  return header;
}

std::optional<LooseObject> read_loose_object(ProjectFs& fs, const Path& objects, const git_oid& id) {
  auto stored = fs.read_regular_capped(object_path(objects, oid_hex(id)), kLargestObject);
  if (!stored.ok() || stored.value().size() > kLargestObject) return std::nullopt;
  auto object = inflate_loose_object(stored.value());
  if (!object.ok()) return std::nullopt;
  // Moved out, as the data can be as large as the cap allows.
  return std::move(object).value();
}

GitStatus install_loose_object_reader(git_repository* repo, std::shared_ptr<ProjectFs> fs, const Path& objects) {
  git_odb* raw = nullptr;
  TRY(git_check(git_repository_odb(&raw, repo)));
  // git_repository_odb gives a counted reference, released by this handle; the repository keeps
  // the same database, and the backend with it.
  GitOdb odb(raw);
  auto* reader = new LooseReader{};
  // Fills in the whole struct, so it has to come before the callbacks are set. Those left null,
  // such as write and exists, make libgit2 pass this backend over for that work.
  git_odb_init_backend(&reader->parent, GIT_ODB_BACKEND_VERSION);
  reader->parent.read = read_object;
  reader->parent.read_header = read_object_header;
  reader->parent.free = free_reader;
  reader->state = new ReaderState{std::move(fs), objects};
  if (const int added = git_odb_add_backend(odb.get(), &reader->parent, kReaderPriority); added < 0) {
    // The database owns the backend only once it is added; until then it has to be freed here.
    free_reader(&reader->parent);
    return git_error_from(added);
  }
  return {};
}

}  // namespace vorin
