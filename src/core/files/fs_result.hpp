#pragma once
// The results of the plain file operations: a value or the operating system's error.

#include "base/result.hpp"

namespace vorin {

template <class T>
using FsResult = Result<T, OsError>;
using FsStatus = Result<void, OsError>;

}  // namespace vorin
