// Every benchmark runs with the heaps set as the programs set them first thing.

#include "base/freed_memory.hpp"

namespace {

[[maybe_unused]] const bool kHeapsTrimmed = [] {
  vorin::keep_heaps_trimmed();
  return true;
}();

}  // namespace
