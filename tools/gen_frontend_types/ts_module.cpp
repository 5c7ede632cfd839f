/*
 * Keeps the declarations as a list of slots in claim order, found by a linear search on the type
 * key. A slot is made empty by claim() and gets its text later from fill(), so types reached in
 * between take later places. Errors pile up beside the slots and stop nothing.
 */
#include "ts_module.hpp"

namespace vorin {
namespace {

std::string_view side_text(TsSide side) { return side == TsSide::written ? "as the core writes it" : "as the core reads it"; }

}  // namespace

TsModule::Claim TsModule::claim(const void* type_key, std::string_view name, TsSide side, std::string_view wanted_by) {
  for (const Slot& slot : slots_) {
    if (slot.type_key == type_key) {
      if (slot.side != side) {
        fail(std::string(name) + " is wanted " + std::string(side_text(side)) + " by " + std::string(wanted_by) +
             " but declared " + std::string(side_text(slot.side)));
      }
      // Returned after a side clash too: the first declaration stands and the caller must not fill
      // it again.
      return Claim::known;
    }
    if (slot.name == name) {
      fail("two C++ types are both named " + std::string(name) + " (the second reached from " +
           std::string(wanted_by) + ")");
      return Claim::known;
    }
  }
  slots_.push_back(Slot{type_key, std::string(name), side, {}});
  return Claim::fresh;
}

void TsModule::fill(const void* type_key, std::string text) {
  for (Slot& slot : slots_) {
    // A key that was never claimed matches no slot, and the text is dropped.
    if (slot.type_key == type_key) slot.text = std::move(text);
  }
}

const std::string* TsModule::name_of(const void* type_key) const {
  for (const Slot& slot : slots_) {
    if (slot.type_key == type_key) return &slot.name;
  }
  return nullptr;
}

void TsModule::fail(std::string message) { errors_.push_back(std::move(message)); }

std::string TsModule::text() const {
  std::string out;
  for (const Slot& slot : slots_) {
    if (!out.empty()) out += "\n";
    out += slot.text;
  }
  return out;
}

}  // namespace vorin
