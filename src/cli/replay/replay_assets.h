#pragma once

#include <string_view>

namespace grafwalk::cli {

// The replay page's files, built into the program from src/cli/replay.
std::string_view ReplayHtml();
std::string_view ReplayCss();
std::string_view ReplayJs();

}  // namespace grafwalk::cli
