#pragma once
// Makes file permissions bind the calling thread while the object lives: its
// effective capabilities to read or write past them (held by root, as the tests
// run) are put down, and raised again at the end. Other threads keep theirs.

namespace vorin::test {

class FilePermissionsBind {
 public:
  FilePermissionsBind();
  ~FilePermissionsBind();
  FilePermissionsBind(const FilePermissionsBind&) = delete;
  FilePermissionsBind& operator=(const FilePermissionsBind&) = delete;

 private:
  unsigned saved_[2] = {0, 0};
  bool changed_ = false;
};

}  // namespace vorin::test
