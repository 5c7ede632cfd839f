#pragma once
// FeatureSlots: the state each feature keeps for an open project, one object of
// each type, held by the project without its knowing what the objects are. A
// feature reaches its own object through a function of its own
// (`codex_index_of(state)`); the object is made, empty, on first use. Read and
// changed only under the project lock, as the rest of the project state.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vorin {

class FeatureSlots {
 public:
  // The object of type T, made on first use.
  template <class T>
  T& get() {
    const std::size_t number = slot_number<T>();
    if (number >= slots_.size()) slots_.resize(number + 1);
    std::unique_ptr<Slot>& slot = slots_[number];
    if (!slot) slot = std::make_unique<Held<T>>();
    return static_cast<Held<T>&>(*slot).value;
  }

  // The object of type T, or an empty one when none was made yet.
  template <class T>
  const T& get() const {
    const std::size_t number = slot_number<T>();
    if (number < slots_.size() && slots_[number]) return static_cast<const Held<T>&>(*slots_[number]).value;
    static const T empty{};
    return empty;
  }

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Held final : Slot {
    T value{};
  };

  // Each type's slot number, given on the first use of the type in the process.
  static std::size_t next_slot_number() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
  }
  template <class T>
  static std::size_t slot_number() {
    static const std::size_t number = next_slot_number();
    return number;
  }

  std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace vorin
