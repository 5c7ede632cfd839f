#include "base/freed_memory.hpp"

#include <malloc.h>

namespace vorin {

void return_freed_memory() { malloc_trim(0); }

}  // namespace vorin
