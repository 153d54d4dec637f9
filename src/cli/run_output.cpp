/*
 * Gives AfterTick and Finish defaults that do nothing and report success, so an output overrides
 * only what it uses.
 */
#include "cli/run_output.h"

namespace grafwalk::cli {

std::optional<std::string> RunOutput::AfterTick(const TickRecord&, const TBitmap*) {
  return std::nullopt;
}

std::optional<std::string> RunOutput::Finish(const RunResult&, const RunPictures&) {
  return std::nullopt;
}

}  // namespace grafwalk::cli
