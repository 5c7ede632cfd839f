#pragma once
// The records the front end receives from the core or sends to it.

#include "ts_module.hpp"

namespace vorin {

// Declares each record of the table, and the types they contain, in the module.
void declare_frontend_records(TsModule& module);

}  // namespace vorin
