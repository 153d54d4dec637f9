/*
 * Holds the classes that write or print a run, and MakeOutputs, which picks them by option and
 * sets their order. The tick loop asks them which pictures they need, then calls Begin, AfterTick
 * and Finish. Frames are written tick by tick, while the other outputs wait for Finish and work
 * from the gathered result. An empty optional means success, and a string is the failure to
 * report. GraphFileClash stands apart: it only compares paths and writes nothing, so it can be
 * asked before a run.
 */
#include "cli/run_outputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/gif_file.h"
#include "cli/output_file.h"
#include "cli/png_file.h"
#include "cli/replay_page.h"

namespace grafwalk::cli {

namespace {

namespace fs = std::filesystem;

// --trace: one line per tick, before the result.
class TraceOutput : public RunOutput {
 public:
  explicit TraceOutput(std::ostream& out) : Out(out) {}
  std::optional<std::string> Finish(const RunResult& result, const RunPictures&) override {
    for (const TickRecord& record : result.Ticks) {
      Out << TraceLine(record) << "\n";
    }
    return std::nullopt;
  }

 private:
  // Held by reference, so the stream must outlive this output.
  std::ostream& Out;
};

// --steps: every tick as one line of JSON, before the result.
class StepsOutput : public RunOutput {
 public:
  explicit StepsOutput(std::ostream& out) : Out(out) {}
  std::optional<std::string> Finish(const RunResult& result, const RunPictures&) override {
    // Pairs each tick with the facts it left. RunResult::Add grows both lists together, and the
    // double bound keeps i valid in each.
    for (std::size_t i = 0; i < result.Ticks.size() && i < result.Facts.size(); ++i) {
      Out << StepsJsonLine(result.Ticks[i], result.Facts[i]) << "\n";
    }
    return std::nullopt;
  }

 private:
  std::ostream& Out;
};

// The result, as lines or with --json as one object.
class ResultOutput : public RunOutput {
 public:
  ResultOutput(std::ostream& out, bool json) : Out(out), Json(json) {}
  std::optional<std::string> Finish(const RunResult& result, const RunPictures&) override {
    // Both forms end with their own newline, so none is added here.
    Out << (Json ? ResultJson(result) : ResultText(result));
    return std::nullopt;
  }

 private:
  std::ostream& Out;
  bool Json;
};

// --frames DIR: the picture after every tick, as it comes.
class FramesOutput : public RunOutput {
 public:
  explicit FramesOutput(std::string dir) : Dir(std::move(dir)) {}
  // Makes the tick loop draw after every tick and pass a picture that is not null, which AfterTick
  // relies on when it dereferences it.
  bool NeedsEveryPicture() const override { return true; }
  std::optional<std::string> Begin() override {
    std::error_code error;
    fs::create_directories(Dir, error);
    // An error alone does not stop the run: if the directory is there after all, the frames can go
    // into it.
    if (error && !fs::is_directory(Dir)) {
      return "cannot write " + Dir + ": " + error.message();
    }
    return std::nullopt;
  }
  std::optional<std::string> AfterTick(const TickRecord& record,
                                       const TBitmap* picture) override {
    return WritePng(*picture, FrameName(Dir, record.Number));
  }

 private:
  std::string Dir;
};

// --gif FILE: the picture before the run and after every tick, as deltas.
class GifOutput : public RunOutput {
 public:
  GifOutput(std::string path, int delay) : Path(std::move(path)), Delay(delay) {}
  // The tick loop gathers the deltas, starting before the run marks anything, so Finish has only
  // to write them.
  bool NeedsDeltas() const override { return true; }
  std::optional<std::string> Finish(const RunResult&, const RunPictures& pictures) override {
    return WriteGif(pictures.Deltas, Delay, Path);
  }

 private:
  std::string Path;
  int Delay;
};

// --html FILE: the replay page of the run.
class PageOutput : public RunOutput {
 public:
  explicit PageOutput(std::string path) : Path(std::move(path)) {}
  bool NeedsDeltas() const override { return true; }
  std::optional<std::string> Finish(const RunResult& result,
                                    const RunPictures& pictures) override {
    return WriteOutput(Path, ReplayPage(result, pictures.Deltas));
  }

 private:
  std::string Path;
};

// Whether name is one that FrameName gives: four digits or more, no more
// leading zeros than make four, and ".png".
bool IsFrameName(const std::string& name) {
  // The length of what stands before ".png". A name too short for that gives 0 and fails the next
  // test.
  const std::size_t digits = name.size() >= 4 ? name.size() - 4 : 0;
  // The count is tested first, so compare runs only on names long enough for it. The lambda takes
  // unsigned char because isdigit is undefined for negative values other than EOF.
  if (digits < 4 || name.compare(digits, 4, ".png") != 0 ||
      !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                   [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return false;
  }
  // Accepts 0007.png and 12345.png but not 00007.png, since FrameName pads to four digits and no
  // further.
  return digits == 4 || name[0] != '0';
}

}  // namespace

std::optional<std::string> PngOutput::Write(const TBitmap& picture) const {
  return WritePng(picture, Path);
}

std::optional<std::string> PngOutput::Finish(const RunResult&, const RunPictures& pictures) {
  // Last is set here because NeedsLastPicture returns true, which makes the tick loop draw the
  // picture before Finish.
  return Write(*pictures.Last);
}

std::vector<std::unique_ptr<RunOutput>> MakeOutputs(const Options& options, std::ostream& out) {
  std::vector<std::unique_ptr<RunOutput>> outputs;
  if (!options.FramesDir.empty()) {
    outputs.push_back(std::make_unique<FramesOutput>(options.FramesDir));
  }
  if (!options.PngFile.empty()) {
    outputs.push_back(std::make_unique<PngOutput>(options.PngFile));
  }
  if (!options.GifFile.empty()) {
    outputs.push_back(std::make_unique<GifOutput>(options.GifFile, options.FrameDelay));
  }
  if (!options.HtmlFile.empty()) {
    outputs.push_back(std::make_unique<PageOutput>(options.HtmlFile));
  }
  if (options.Trace) {
    outputs.push_back(std::make_unique<TraceOutput>(out));
  }
  if (options.Steps) {
    outputs.push_back(std::make_unique<StepsOutput>(out));
  }
  // Added whatever the options are, so a run that names no output still prints its result. It
  // comes after the trace and the steps, which share the stream.
  outputs.push_back(std::make_unique<ResultOutput>(out, options.Json));
  return outputs;
}

std::string FrameName(const std::string& dir, int tick) {
  std::string number = std::to_string(tick);
  // Tick 7 gets three zeros and becomes 0007, while 12345 gets none. The size test keeps the
  // unsigned subtraction from wrapping round for numbers longer than four digits.
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return (fs::path(dir) / (number + ".png")).string();
}

std::optional<std::string> GraphFileClash(const Options& options) {
  const std::string& graph = options.GraphFile;
  using Named = std::pair<const char*, const std::string&>;
  for (const auto& [option, path] : {Named{"--png", options.PngFile},
                                     Named{"--gif", options.GifFile},
                                     Named{"--html", options.HtmlFile},
                                     Named{"--frames", options.FramesDir}}) {
    // An option that was not given has an empty path and is passed over before the files are
    // compared.
    if (!path.empty() && SameFile(path, graph)) {
      return std::string(option) + " " + path + " would write over the graph file " + graph;
    }
  }
  // The graph file may lie inside the frames directory under a name such as 0007.png. How many
  // ticks the run will take is not known here, so a frame name with any number counts as a clash.
  if (!options.FramesDir.empty()) {
    std::error_code error;
    // A directory that does not exist yet sets error instead of throwing, and the loop is then
    // skipped, as there is nothing in it to write over.
    for (fs::directory_iterator entry(options.FramesDir, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (IsFrameName(name) && SameFile(entry->path().string(), graph)) {
        return "--frames " + options.FramesDir + " would write over the graph file " + graph +
               " as " + name;
      }
    }
  }
  return std::nullopt;
}

}  // namespace grafwalk::cli
