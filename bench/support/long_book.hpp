#pragma once
// The compile input of the export benchmarks: a seeded 500,000-word manuscript
// of 2,000 documents (20 parts of 10 chapters of 10 documents of 250 words).

#include "core/export/compile_input.hpp"

namespace vorin::bench {

const CompileInput& long_book_compile_input();

}  // namespace vorin::bench
