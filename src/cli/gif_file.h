#pragma once

#include <optional>
#include <string>

#include "cli/picture_deltas.h"
#include "cli/replay_bytes.h"
#include "model/graph_history.h"
#include "search/run_setup.h"

namespace grafwalk::cli {

inline constexpr int kDefaultFrameDelay = 300;  // ms
inline constexpr int kLastFrameHold = 3000;     // ms
// A GIF frame lasts at most 65,535 hundredths of a second.
inline constexpr int kLongestFrameDelay = 655350;  // ms

// A frame's delay in the GIF's hundredths of a second: rounded to the nearest,
// and never below 2, since browsers play shorter delays at their own pace.
int GifDelay(int milliseconds);

// Makes the pictures into an animated GIF that loops for ever: every frame
// shown for frameDelay ms, the last one for kLastFrameHold. Each frame after
// the first holds only its changed box and leaves the rest of the picture in
// place. Returns why it could not, with bytes then left empty.
[[nodiscard]] std::optional<std::string> GifBytes(const PictureDeltas& pictures, int frameDelay,
                                                  std::string& bytes);

// The same, written as WriteOutput writes; returns the failure ("cannot
// write PATH: REASON"), if any.
[[nodiscard]] std::optional<std::string> WriteGif(const PictureDeltas& pictures, int frameDelay,
                                                  const std::string& path);

// The GIF, byte for byte what grafwalk-cli --gif writes for a file holding
// graph and the same run options, at --delay frameDelay.
ReplayBytes ReplayGifBytes(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                           int frameDelay = kDefaultFrameDelay);

}  // namespace grafwalk::cli
