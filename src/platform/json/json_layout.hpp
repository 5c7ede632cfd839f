#pragma once
// The two text layouts of written JSON.

namespace vorin {

enum class JsonLayout {
  // No white space between tokens: {"done":3,"total":10}. IPC replies and event payloads.
  compact,
  // One member or element per line, two spaces per level, ": " after a key;
  // empty objects and arrays stay "{}" and "[]". No final newline.
  pretty,
};

}  // namespace vorin
