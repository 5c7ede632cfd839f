#pragma once
// A TypeScript module being generated: one declaration per C++ type, in the
// order the types were first reached, each under one name. A type's slot is
// claimed before its members are walked, so a record may contain itself.

#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// Which side of the wire a declaration describes: what the core writes (the
// front end receives it), or everything the core accepts when it reads (the
// front end sends it).
enum class TsSide { written, read };

class TsModule {
 public:
  enum class Claim { fresh, known };

  // Claims `name` for the type `type_key`. `fresh`: the caller fills the slot
  // with fill(); `known`: the type has its slot already. A name held by
  // another type, or the same type wanted for the other side, is an error.
  Claim claim(const void* type_key, std::string_view name, TsSide side, std::string_view wanted_by);
  void fill(const void* type_key, std::string text);
  // The name the type was declared under, or nullptr when it was not.
  const std::string* name_of(const void* type_key) const;

  void fail(std::string message);
  const std::vector<std::string>& errors() const { return errors_; }

  // The declarations in order, a blank line between two.
  std::string text() const;

 private:
  struct Slot {
    const void* type_key = nullptr;
    std::string name;
    TsSide side = TsSide::written;
    std::string text;
  };
  std::vector<Slot> slots_;
  std::vector<std::string> errors_;
};

}  // namespace vorin
