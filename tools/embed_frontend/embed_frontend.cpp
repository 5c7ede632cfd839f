// Build-time tool: turns the front end's built folder into a C++ table compiled into the
// desktop program. Every file is Brotli-compressed on its own; beside the table go the hash
// sources of the script files and of the pages' inline scripts for the content-security
// policy. Usage: vorin-embed <built folder> <output .cpp>

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string key;
  std::string compressed;
  std::size_t original_size = 0;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool compress(const std::string& input, std::string& output) {
  std::size_t size = BrotliEncoderMaxCompressedSize(input.size());
  if (size == 0) size = input.size() + 1024;
  output.resize(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                             reinterpret_cast<const uint8_t*>(input.data()), &size,
                             reinterpret_cast<uint8_t*>(output.data())))
    return false;
  output.resize(size);
  return true;
}

std::string hash_source(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The contents of every <script> element without a src attribute.
std::vector<std::string> inline_scripts(const std::string& html) {
  std::vector<std::string> out;
  const std::string low = lower(html);
  std::size_t pos = 0;
  while ((pos = low.find("<script", pos)) != std::string::npos) {
    const std::size_t tag_end = low.find('>', pos);
    if (tag_end == std::string::npos) break;
    const std::string tag = low.substr(pos, tag_end - pos);
    const std::size_t close = low.find("</script", tag_end);
    if (close == std::string::npos) break;
    const bool external = tag.find(" src=") != std::string::npos || tag.find("\nsrc=") != std::string::npos;
    if (!external && close > tag_end + 1) out.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    pos = close;
  }
  return out;
}

std::string cpp_string(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, const std::string& bytes) {
  static const char* digits = "01234567";
  std::string line = "    \"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
      line += static_cast<char>(b);
    } else {
      line += '\\';
      line += digits[(b >> 6) & 7];
      line += digits[(b >> 3) & 7];
      line += digits[b & 7];
    }
    if (line.size() > 120) {
      out << line << "\"\n";
      line = "    \"";
    }
  }
  out << line << "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vorin-embed <built folder> <output .cpp>\n";
    return 2;
  }
  if (sodium_init() < 0) return 1;
  const fs::path root = argv[1];
  std::vector<Entry> entries;
  std::vector<std::string> script_hashes;
  std::vector<std::string> inline_hashes;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string key = "/" + fs::relative(item.path(), root).generic_string();
    const std::string bytes = read_file(item.path());
    Entry entry{key, {}, bytes.size()};
    if (!compress(bytes, entry.compressed)) {
      std::cerr << "vorin-embed: cannot compress " << key << "\n";
      return 1;
    }
    const std::string low = lower(key);
    if (low.ends_with(".js") || low.ends_with(".mjs")) script_hashes.push_back(hash_source(bytes));
    if (low.ends_with(".html"))
      for (const auto& script : inline_scripts(bytes)) inline_hashes.push_back(hash_source(script));
    entries.push_back(std::move(entry));
  }
  if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e.key == "/index.html"; })) {
    std::cerr << "vorin-embed: " << root << " has no index.html\n";
    return 1;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  std::sort(script_hashes.begin(), script_hashes.end());
  std::sort(inline_hashes.begin(), inline_hashes.end());
  inline_hashes.erase(std::unique(inline_hashes.begin(), inline_hashes.end()), inline_hashes.end());

  const std::string output = argv[2];
  const std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out << "// Generated by vorin-embed from the front end's built files. Do not edit.\n"
        << "#include \"shell/embedded_frontend.hpp\"\n\nnamespace vorin {\nnamespace {\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      out << "// " << entries[i].key << "\nconst char kFile" << i << "[] =\n";
      write_bytes(out, entries[i].compressed);
      out << ";\n\n";
    }
    out << "const EmbeddedFile kFiles[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      out << "    {" << cpp_string(entries[i].key) << ", std::string_view(kFile" << i << ", sizeof kFile" << i
          << " - 1), " << entries[i].original_size << "},\n";
    out << "};\n\nconst std::string_view kScriptHashes[] = {\n";
    for (const auto& h : script_hashes) out << "    " << cpp_string(h) << ",\n";
    out << "    \"\"};\n\nconst std::string_view kInlineHashes[] = {\n";
    for (const auto& h : inline_hashes) out << "    " << cpp_string(h) << ",\n";
    out << "    \"\"};\n\n}  // namespace\n\n"
        << "std::span<const EmbeddedFile> embedded_frontend_files() { return kFiles; }\n"
        << "std::span<const std::string_view> embedded_script_hashes() {\n"
        << "  return std::span<const std::string_view>(kScriptHashes, " << script_hashes.size() << ");\n}\n"
        << "std::span<const std::string_view> embedded_inline_script_hashes() {\n"
        << "  return std::span<const std::string_view>(kInlineHashes, " << inline_hashes.size() << ");\n}\n\n"
        << "}  // namespace vorin\n";
    if (!out) {
      std::cerr << "vorin-embed: cannot write " << temp << "\n";
      return 1;
    }
  }
  fs::rename(temp, output);
  std::size_t stored = 0;
  for (const auto& e : entries) stored += e.compressed.size();
  std::cout << "vorin-embed: " << entries.size() << " files, " << stored << " bytes stored, "
            << script_hashes.size() << " script hashes\n";
  return 0;
}
