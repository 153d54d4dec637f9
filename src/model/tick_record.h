// TickRecord for the model's users: what one tick of a run did.
#pragma once

// The steppers fill the record in as they work, so it is defined beside them.
#include "search/tick_record.h"
