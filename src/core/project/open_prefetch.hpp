#pragma once
// What opening a project has already listed and read, so that the load lists each
// folder and reads each file once: the listings its own walk made and the bytes
// the read-ahead read, with their stamps. The load takes a file's bytes only while
// the stamp it lists now is the one found on the read.

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files/project_fs.hpp"
#include "core/project/folder_listings.hpp"

namespace vorin {

struct PrefetchedFile {
  StampedBytes read;
  std::chrono::system_clock::time_point read_start;
};

struct OpenPrefetch {
  // By project-relative path ("" for the project folder itself).
  FolderListings listings;
  std::unordered_map<std::string, PrefetchedFile> files;
};

}  // namespace vorin
