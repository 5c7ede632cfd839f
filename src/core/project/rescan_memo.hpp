#pragma once
// What the last rescan read from each file it may trust, kept so that the next
// rescan reuses the record of a file whose stamp shows it unchanged and reads
// only the rest. Why an equal stamp is proof is set out in docs/rescan-reuse.md.

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/binder/folder_file.hpp"
#include "core/counts/counts.hpp"
#include "core/documents/doc_meta.hpp"
#include "core/files/fs_entry.hpp"

namespace vorin {

// A document as read: everything but its body, which the store holds (and which
// is taken from there only while it still has this hash).
struct MemoDocument {
  FileStamp stamp;
  DocMeta meta;  // as parsed, with the id the file itself claims
  std::string hash;
  Counts counts;
  bool has_id_line = false;
};

struct MemoFolderFile {
  FileStamp stamp;
  std::string text;
  FolderFile file;
};

// A document a narrow rescan found in a folder, with the stamp that vouched for
// the record the store then held for it (the record was the file's).
struct MemoCheckedEntry {
  std::string name;
  std::string id;
  FileStamp stamp;
};

struct RescanMemo {
  std::unordered_map<std::string, MemoDocument> documents;     // by document path
  std::unordered_map<std::string, MemoFolderFile> folder_files;  // by folder path
  // By folder path, sorted by name: the documents of each folder the narrow rescan
  // last checked whose stamps vouched for their records. Only narrow rescans fill it;
  // a full pass starts it afresh.
  std::unordered_map<std::string, std::vector<MemoCheckedEntry>> checked_entries;
};

// The coarsest tick of file time stamps a stamp is held to: a file system that
// keeps fractions of a second ticks at most this coarsely (the kernel's coarse
// clock), one that keeps whole seconds (or two) is held to the wider one.
inline constexpr std::chrono::milliseconds kFineStampTick{100};
inline constexpr std::chrono::milliseconds kWholeSecondStampTick{2000};

// True when a stamp taken on a file opened at `read_start` vouches for the bytes
// read: the file's last change lies more than one tick of its file system's
// clock before the read began, so any later change gets a different stamp.
bool stamp_vouches_for_read(const FileStamp& stamp, std::chrono::system_clock::time_point read_start);

}  // namespace vorin
