#pragma once
// A signing key made for one test with Debian's minisign, and signatures made with it:
// the other side of the signature checks, by a program that is not ours.

#include <string>
#include <string_view>

#include "support/temp_dir.hpp"

namespace vorin::test {

class MinisignSigner {
 public:
  MinisignSigner();  // a fresh key pair without a password

  const std::string& public_key_file() const { return public_key_file_; }  // the key file's text
  std::string public_key_base64() const;  // that text as one base64 line, as the build carries it

  // The signature file's text for `bytes` with this trusted comment; `legacy` signs the bytes
  // themselves instead of their hash.
  std::string sign(std::string_view bytes, std::string_view trusted_comment, bool legacy = false) const;

 private:
  TempDir dir_;
  std::string public_key_file_;
};

}  // namespace vorin::test
