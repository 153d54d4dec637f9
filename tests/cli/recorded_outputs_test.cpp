// grafwalk-cli's outputs against the ones recorded in tests/cli/recorded:
// the standard output, the JSON, the GIF and the page byte for byte, the PNG
// files pixel for pixel (their compression is free to differ).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace grafwalk::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = GRAFWALK_SOURCE_DIR;
// Has to stay below kSource, which it uses: these variables are initialised in the order they are
// written.
const fs::path kRecorded = kSource / "tests" / "cli" / "recorded";

// One line of runs.txt. Outputs holds the suffixes of the recorded files to compare, besides the
// .out file that every run needs.
struct RecordedRun {
  std::string Name;
  std::string Graph;
  std::vector<std::string> Options;
  std::vector<std::string> Outputs;

  bool Has(const std::string& output) const {
    return std::find(Outputs.begin(), Outputs.end(), output) != Outputs.end();
  }
};

// Splits at white space and yields no empty words, so a blank column gives an empty list.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// Reads name|graph|options|outputs, skipping empty lines and lines that start with #. A line with
// another number of columns fails the test, but the rest are still read. getline gives no empty
// field after a closing bar, so "a|b|c|" counts as three columns; a run without extra outputs
// needs a space after the last bar.
std::vector<RecordedRun> RecordedRuns() {
  std::ifstream in(kRecorded / "runs.txt");
  std::vector<RecordedRun> runs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '|');) {
      fields.push_back(field);
    }
    if (fields.size() != 4) {
      ADD_FAILURE() << "runs.txt: " << line;
      continue;
    }
    // A blank name or graph makes at(0) throw instead of reading from an empty list.
    runs.push_back({Words(fields[0]).at(0), Words(fields[1]).at(0), Words(fields[2]),
                    Words(fields[3])});
  }
  return runs;
}

// Quotes each word separately, so that a blank or special character in an option or path cannot
// split it. The graph comes last and is looked up under the source folder.
std::string Command(const RecordedRun& run, const std::vector<std::string>& more) {
  std::string command = ShellWord(GRAFWALK_CLI);
  for (const std::string& word : run.Options) {
    command += " " + ShellWord(word);
  }
  for (const std::string& word : more) {
    command += " " + ShellWord(word);
  }
  return command + " " + ShellWord((kSource / run.Graph).string());
}

void ExpectSamePixels(const fs::path& made, const fs::path& recorded) {
  const ReadPng got = ReadPngFile(made.string());
  const ReadPng want = ReadPngFile(recorded.string());
  ASSERT_TRUE(got.Ok) << got.Error;
  ASSERT_TRUE(want.Ok) << want.Error;
  // Sizes first, so that the loop stays inside both pictures. A failed ASSERT leaves only this
  // function; the caller goes on with its next check.
  ASSERT_EQ(got.Pixels.Width(), want.Pixels.Width()) << made;
  ASSERT_EQ(got.Pixels.Height(), want.Pixels.Height()) << made;
  for (int y = 0; y < want.Pixels.Height(); ++y) {
    for (int x = 0; x < want.Pixels.Width(); ++x) {
      ASSERT_EQ(got.Pixels.Pixel(x, y), want.Pixels.Pixel(x, y)) << made << " at " << x << ","
                                                                  << y;
    }
  }
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecordedOutputs, EveryRunGivesTheRecordedOutputs) {
  const std::vector<RecordedRun> runs = RecordedRuns();
  // An unreadable runs.txt gives an empty list, and the loop would then pass without comparing
  // anything.
  ASSERT_FALSE(runs.empty());
  TempDir dir;
  for (const RecordedRun& run : runs) {
    SCOPED_TRACE(run.Name);
    // Runs share one folder and are kept apart by name alone, so the names in runs.txt must be
    // distinct.
    const fs::path made = dir / run.Name;
    const fs::path recorded = kRecorded / run.Name;
    std::vector<std::string> outputs;
    const auto file = [&](const std::string& option, const std::string& suffix) {
      if (run.Has(suffix)) {
        outputs.push_back("--" + option);
        outputs.push_back(made.string() + "." + suffix);
      }
    };
    if (run.Has("trace")) {
      outputs.emplace_back("--trace");
    }
    file("png", "png");
    file("frames", "frames");
    file("gif", "gif");
    file("html", "html");
    const CliResult result = RunCommand(Command(run, outputs));
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, ReadFile(recorded.string() + ".out"));
    // JSON gets a run of its own, because .out already stands for the standard output of the first
    // one.
    if (run.Has("json")) {
      const CliResult json = RunCommand(Command(run, {"--json"}));
      EXPECT_EQ(json.Status, 0);
      EXPECT_EQ(json.Out, ReadFile(recorded.string() + ".json"));
    }
    if (run.Has("png")) {
      ExpectSamePixels(made.string() + ".png", recorded.string() + ".png");
    }
    if (run.Has("frames")) {
      const fs::path frames = made.string() + ".frames";
      const fs::path want = recorded.string() + ".frames";
      // A missing or extra frame ends the whole test here; past this point the loop can pair the
      // files by name.
      ASSERT_EQ(FileNames(frames), FileNames(want));
      for (const std::string& name : FileNames(want)) {
        ExpectSamePixels(frames / name, want / name);
      }
    }
    for (const char* suffix : {"gif", "html"}) {
      if (run.Has(suffix)) {
        // Compared as a bool so that a mismatch does not print both files in full.
        EXPECT_TRUE(ReadFile(made.string() + "." + suffix) ==
                    ReadFile(recorded.string() + "." + suffix))
            << "the " << suffix << " file differs from the recorded one";
      }
    }
  }
}

}  // namespace
}  // namespace grafwalk::test
