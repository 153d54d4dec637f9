/*
 * Collects pictures while a run goes on, then writes the GIF and after it the HTML page. The first
 * failed picture is kept in Failure, which stops further pictures and makes Write return before it
 * writes a file.
 */
#include "cli/replay_output.h"

#include "cli/gif_file.h"

namespace grafwalk::cli {

void ReplayOutput::AddPicture(const TBitmap& picture) {
  if (Wanted() && !Failure) {
    Failure = Pictures.Add(picture);
  }
}

std::optional<std::string> ReplayOutput::Write(const ReplayRun& run,
                                               const std::vector<TickRecord>& ticks,
                                               const ReplayResult& result) const {
  if (Failure) {
    return Failure;
  }
  if (!Choice.GifFile.empty()) {
    if (auto failure = WriteGif(Pictures, Choice.FrameDelay, Choice.GifFile)) {
      return failure;
    }
  }
  if (!Choice.HtmlFile.empty()) {
    return WriteTextFile(ReplayPage(run, Pictures, ticks, result), Choice.HtmlFile);
  }
  return std::nullopt;
}

}  // namespace grafwalk::cli
