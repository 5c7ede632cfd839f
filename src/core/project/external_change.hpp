#pragma once
// Change records of a rescan ("vorin://external-change") and the progress of
// an open ("vorin://open-progress"): the event payloads' own records.

#include "core/events/change_payloads.hpp"
#include "core/events/progress_payloads.hpp"
