/*
 * Turns the words of the command line into an Options record, a request for help or the version,
 * or an error text. ParseOptions goes over the words once, looking each option up in one of two
 * tables that write straight into the result, and collects the rest as file names. Only after that
 * pass does it check how the options fit together, since they may come in any order. The result
 * starts out as an error, so each early return with a text is already a refusal, and the last
 * lines alone turn it into a run.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <functional>
#include <map>

#include "cli/gif_file.h"

namespace grafwalk::cli {

// Nothing ties this text to the tables in ParseOptions, so an option added there must be added
// here by hand. The 300 and 655350 of --delay are likewise copies of Options::FrameDelay and
// kLongestFrameDelay.
const char* const kUsage =
    "Usage: grafwalk-cli [OPTIONS] GRAPH_FILE\n"
    "Runs one graph traversal or path search on GRAPH_FILE, as the grafwalk\n"
    "window would, and prints what it did. The graph file is never written.\n"
    "\n"
    "  --walk            graph traversal\n"
    "  --path            path search from --from to --to (default)\n"
    "  --depth           depth-first (default)\n"
    "  --breadth         breadth-first\n"
    "  --by-length       best path by total arc length (default)\n"
    "  --by-count        best path by number of vertices\n"
    "  --from TEXT       start vertex, as typed into the window (default \"1\")\n"
    "  --to TEXT         end vertex of a path search (default \"8\")\n"
    "  --trace           first print one line per timer tick\n"
    "  --json            print the result as one JSON object\n"
    "  --steps           first print every timer tick as one line of JSON: what it\n"
    "                    did, the stack or the queue and the order of visits\n"
    "  --png FILE        write the picture after the run as PNG\n"
    "  --frames DIR      write the picture after every tick as DIR/0001.png, ...\n"
    "  --picture-only    with --png: only draw the graph, run nothing\n"
    "  --gif FILE        write the run as an animated GIF: the picture before the\n"
    "                    first tick, then after every tick\n"
    "  --delay MS        time per GIF frame in milliseconds (default 300, at most\n"
    "                    655350)\n"
    "  --html FILE       write the run as one HTML page to step through and play\n"
    "  --lengths         label each arc with its length in place of its number on\n"
    "                    every picture written\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Output: ticks, order (vertices as first marked), tree (parent-child pairs\n"
    "after the run) and, for a path search, path, length and count.\n"
    "Exit status: 0 done, 2 bad options, 3 the run was refused, 1 other errors.\n";

// The arguments must come without the program's own name, which would count as a graph file.
ParseResult ParseOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& options = result.Parsed;
  // The delay stays text until every word is read, so the last --delay wins and only that one is
  // checked. Without the option the default "300" passes through the same checks and comes back as
  // 300.
  std::string delayText = std::to_string(options.FrameDelay);
  // Flags that set the same field override one another: "--walk --path" searches a path.
  const std::map<std::string, std::function<void()>> flags = {
      {"--walk", [&] { options.Inputs.Task = RunTask::Traversal; }},
      {"--path", [&] { options.Inputs.Task = RunTask::PathSearch; }},
      {"--depth", [&] { options.Inputs.Order = RunOrder::DepthFirst; }},
      {"--breadth", [&] { options.Inputs.Order = RunOrder::BreadthFirst; }},
      {"--by-length", [&] { options.Inputs.Criterion = PathCriterion::ByArcLength; }},
      {"--by-count", [&] { options.Inputs.Criterion = PathCriterion::ByVertexCount; }},
      {"--trace", [&] { options.Trace = true; }},
      {"--json", [&] { options.Json = true; }},
      {"--steps", [&] { options.Steps = true; }},
      {"--picture-only", [&] { options.PictureOnly = true; }},
      {"--lengths", [&] { options.Lengths = true; }},
  };
  // These point into result and delayText, so neither may be moved or replaced while the loop
  // runs.
  const std::map<std::string, std::string*> valued = {
      {"--from", &options.Inputs.StartText},
      {"--to", &options.Inputs.EndText},
      {"--png", &options.PngFile},
      {"--frames", &options.FramesDir},
      {"--gif", &options.GifFile},
      {"--delay", &delayText},
      {"--html", &options.HtmlFile},
  };
  std::vector<std::string> positional;
  bool onlyPositional = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // An empty word and a lone "-" count as file names, as does everything after "--".
    if (onlyPositional || arg.empty() || arg[0] != '-' || arg == "-") {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyPositional = true;
      continue;
    }
    // Help and version return at once, so words after them go unchecked: "--help --bogus" shows
    // the help, while "--bogus --help" is an error.
    if (arg == "--help" || arg == "-h") {
      result.Status = ParseStatus::Help;
      return result;
    }
    if (arg == "--version") {
      result.Status = ParseStatus::Version;
      return result;
    }
    // Flags match as whole words only. "--json=1" falls through to the options with values, where
    // "--json" is not found, and is refused as unknown.
    if (const auto flag = flags.find(arg); flag != flags.end()) {
      flag->second();
      continue;
    }
    // The first '=' divides the word, so "--png=a=b" names the file "a=b". Without one, eq is npos
    // and substr returns the whole word.
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const auto option = valued.find(name);
    if (option == valued.end()) {
      result.Error = "unknown option '" + arg + "'";
      return result;
    }
    // The next word is taken as the value even when it starts with '-', and ++i keeps the loop
    // from reading it again. "--from=" sets an empty text.
    if (eq != std::string::npos) {
      *option->second = arg.substr(eq + 1);
    } else if (i + 1 < arguments.size()) {
      *option->second = arguments[++i];
    } else {
      result.Error = "option '" + arg + "' needs a value";
      return result;
    }
  }
  if (positional.size() != 1) {
    result.Error = positional.empty() ? "no graph file given" : "more than one graph file given";
    return result;
  }
  if (options.PictureOnly && options.PngFile.empty()) {
    result.Error = "--picture-only needs --png FILE";
    return result;
  }
  if (options.PictureOnly && !(options.GifFile.empty() && options.HtmlFile.empty())) {
    result.Error = "--picture-only runs nothing to put into --gif or --html";
    return result;
  }
  if (options.Steps && options.Trace) {
    result.Error = "--steps and --trace both print every tick: give one of them";
    return result;
  }
  if (options.PictureOnly && options.Steps) {
    result.Error = "--picture-only runs nothing to print with --steps";
    return result;
  }
  // from_chars would accept a minus sign and stop quietly at the first other character, reading
  // "12ms" as 12, so anything but digits is turned away first.
  if (delayText.empty() || delayText.find_first_not_of("0123456789") != std::string::npos) {
    result.Error = "--delay needs a whole number of milliseconds";
    return result;
  }
  // A number too large for an int leaves FrameDelay unchanged and shows only in ec, so both tests
  // are needed: 655351 parses well and fails the second. Zero passes, and GifDelay later raises it
  // to its shortest delay.
  const auto parsed =
      std::from_chars(delayText.data(), delayText.data() + delayText.size(), options.FrameDelay);
  if (parsed.ec != std::errc() || options.FrameDelay > kLongestFrameDelay) {
    result.Error = "--delay can be at most " + std::to_string(kLongestFrameDelay) +
                   " ms, the longest a GIF frame lasts";
    return result;
  }
  options.GraphFile = positional.front();
  result.Status = ParseStatus::Run;
  return result;
}

}  // namespace grafwalk::cli
