#pragma once

// The steppers fill the record in as they work, so it is defined beside them.
#include "search/tick_record.h"
