/*
 * Makes a key pair and signatures by running the minisign command through the shell, with files in
 * the object's own temporary folder carrying the data both ways. Each sign() call reuses the same
 * two file names there, so calls on one signer must not overlap, even though the method is const.
 */
#include "support/minisign_signer.hpp"

#include <cstdlib>
#include <stdexcept>

#include "platform/encoding/base64.hpp"

namespace vorin::test {
namespace {

// Arguments here are paths of our own temporary folder and comments the tests write: single
// quotes keep them whole.
std::string shell_quoted(std::string_view text) {
  // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("minisign failed: " + command);
  }
}

}  // namespace

MinisignSigner::MinisignSigner() {
  run("minisign -G -W -f -p " + shell_quoted((dir_ / "key.pub").string()) + " -s " + shell_quoted((dir_ / "key.sec").string()));
  public_key_file_ = read_file(dir_ / "key.pub");
}

std::string MinisignSigner::public_key_base64() const { return base64_encode(public_key_file_); }

std::string MinisignSigner::sign(std::string_view bytes, std::string_view trusted_comment, bool legacy) const {
  const auto file = dir_ / "signed.bin";
  const auto signature = dir_ / "signed.bin.minisig";
  write_file(file, bytes);
  // Clears an earlier signature, so the file read below can only come from this run.
  std::filesystem::remove(signature);
  run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + shell_quoted((dir_ / "key.sec").string()) + " -m " +
      shell_quoted(file.string()) + " -x " + shell_quoted(signature.string()) + " -t " + shell_quoted(trusted_comment));
  return read_file(signature);
}

}  // namespace vorin::test
