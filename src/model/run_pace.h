// The pace of a run: the slider's steps, their labels and the nearest step to a stored pace.
#pragma once

// Owns the run's timer spacings and the pace: its steps, their labels and the
// nearest step to a stored value.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace grafwalk {

// The timer's spacings in milliseconds: the window builds it with the
// platform's default, a run's set-up arms it for its first tick, and every
// tick of the run sets the driver's own spacing.
inline constexpr int kBuiltTimerInterval = 1000;
inline constexpr int kFirstTickInterval = 1;
inline constexpr int kTickInterval = 5;

// The pace of a run: how long the timer waits between ticks after the first.
// The slider's nine positions, left to right; the first is the driver's own
// spacing, so a run nobody slows down keeps it.
inline constexpr std::array<int, 9> kPaceSteps = {5, 10, 20, 50, 100, 200, 500, 1000, 2000};
inline constexpr int kDefaultPacePosition = 0;

// The pace at a position, in milliseconds.
int PaceAt(int position);

// "5 мс", "10 мс", …, "500 мс", "1 с", "2 с".
std::string PaceLabel(int position);

// The position nearest to a pace in milliseconds. The steps grow by ratio, so
// nearness is by ratio too: 150 ms is nearer 200 than 100. Anything below the
// first step takes it.
int NearestPacePosition(std::int64_t milliseconds);

// The position a stored pace gives at start: nullopt (nothing stored, or not
// a number) gives the default.
int StoredPacePosition(std::optional<std::int64_t> milliseconds);

}  // namespace grafwalk
