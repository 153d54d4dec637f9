#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace grafwalk {

// The pace of a run: how long the timer waits between ticks after the first.
// The slider's nine positions, left to right; the first is the driver's own
// spacing, so a run nobody slows down keeps it.
inline constexpr std::array<int, 9> kPaceSteps = {5, 10, 20, 50, 100, 200, 500, 1000, 2000};
inline constexpr int kDefaultPacePosition = 0;

// "5 мс", "10 мс", …, "500 мс", "1 с", "2 с".
std::string PaceLabel(int position);

// The position nearest to a pace in milliseconds. The steps grow by ratio, so
// nearness is by ratio too: 150 ms is nearer 200 than 100. Anything below the
// first step takes it.
int NearestPacePosition(std::int64_t milliseconds);

}  // namespace grafwalk
