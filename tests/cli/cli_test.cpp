#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "support/run_as.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace {

namespace fs = std::filesystem;

using grafwalk::test::Picture;
using grafwalk::test::Rows;

// A PNG that grafwalk-cli wrote, as a bitmap whose crops can be compared as
// rows of characters.
grafwalk::TBitmap LoadPng(const std::string& path) {
  const QImage image(QString::fromStdString(path));
  grafwalk::TBitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      bitmap.SetPixel(x, y, image.pixel(x, y) & 0xFFFFFF);
    }
  }
  return bitmap;
}

struct Result {
  int Status = -1;
  std::string Out;
};

class CliTest : public ::testing::Test {
 protected:
  // Writes a graph file of vertices (slots 1..) and arcs (slots 1..).
  std::string Graph(const std::string& name, const std::vector<std::pair<int, int>>& vertices,
                    const std::vector<std::pair<int, int>>& arcs) {
    const fs::path path = Dir / name;
    std::ofstream out(path);
    const auto section = [&](const char* title, const auto& pairs, bool first) {
      out << "[" << title << "]\n";
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        out << "value" << i + 1 << "=" << (first ? pairs[i].first : pairs[i].second) << "\n";
      }
    };
    section("Top.X", vertices, true);
    section("Top.Y", vertices, false);
    section("Arc.TopA", arcs, true);
    section("Arc.TopB", arcs, false);
    return path.string();
  }

  std::string Square(const std::vector<std::pair<int, int>>& arcs) {
    return Graph("square.ini", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, arcs);
  }

  static Result Run(const std::string& arguments, bool withErrors = false) {
    const std::string command =
        std::string(GRAFWALK_CLI) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
      result.Out.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  grafwalk::test::TempDir Dir;
};

TEST_F(CliTest, WorkedRuns) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Arcs;
    const char* Options;
    const char* Expected;
  };
  const Case cases[] = {
      {"triangle traversal", {{1, 2}, {2, 3}, {1, 3}}, "--walk",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\n"},
      {"triangle path by count", {{1, 2}, {2, 3}, {1, 3}}, "--by-count --to 3",
       "ticks: 4\norder: 1 2 3\ntree: 1-3\npath: 1 3\nlength: 141\ncount: 2\n"},
      {"square tie", {{1, 2}, {2, 3}, {1, 4}, {4, 3}}, "--to 3",
       "ticks: 5\norder: 1 2 3 4\ntree: 1-2 2-3\npath: 1 2 3\nlength: 200\ncount: 3\n"},
      {"chain", {{1, 2}, {2, 3}}, "--to 3",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\npath: 1 2 3\nlength: 200\ncount: 3\n"},
      {"unreachable end", {{1, 2}, {2, 3}}, "--to 4",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\npath:\nlength: 0\ncount: 0\n"},
      {"chain breadth-first", {{1, 2}, {2, 3}}, "--walk --breadth",
       "ticks: 4\norder: 1 2 3\ntree: 1-2 2-3\n"},
      {"breadth path goes on past the end", {{1, 2}, {2, 3}}, "--breadth --to=2",
       "ticks: 4\norder: 1 2 3\ntree: 1-2\npath: 1 2\nlength: 100\ncount: 2\n"},
      {"start without arcs", {}, "--walk --from ' 4'", "ticks: 1\norder: 4\ntree:\n"},
  };
  for (const Case& c : cases) {
    const std::string file = Square(c.Arcs);
    const Result result = Run(std::string(c.Options) + " " + file);
    EXPECT_EQ(result.Status, 0) << c.Name;
    EXPECT_EQ(result.Out, c.Expected) << c.Name;
  }
}

TEST_F(CliTest, NineHangsUnderSeven) {
  std::vector<std::pair<int, int>> vertices;
  for (int n = 1; n <= 9; ++n) {
    vertices.emplace_back(30 * n, 40 + 10 * n);
  }
  const std::string file =
      Graph("tree.ini", vertices, {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}});
  const Result result = Run("--walk --breadth --trace " + file);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out,
            "tick 1: marked 1\n"
            "tick 2: marked 2 5; new 1-2 1-5\n"
            "tick 3: marked 3 7; new 2-7 5-3\n"
            "tick 4: marked 9; new 7-9\n"
            "tick 5: done\n"
            "ticks: 5\norder: 1 2 5 7 3 9\ntree: 1-2 2-7 7-9 1-5 5-3\n");
}

TEST_F(CliTest, TraceAndJson) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const Result result = Run("--trace --json --by-count --to 3 " + file);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out,
            "tick 1: marked 1; new 1-2\n"
            "tick 2: marked 2; new 2-3\n"
            "tick 3: best 1 2 3 (length 200, count 3); new 1-3\n"
            "tick 4: best 1 3 (length 141, count 2); done\n"
            "{\"ticks\":4,\"order\":[1,2,3],\"tree\":[[1,3]],\"path\":[1,3],\"length\":141,"
            "\"count\":2}\n");
  EXPECT_EQ(Run("--json --walk " + file).Out,
            "{\"ticks\":3,\"order\":[1,2,3],\"tree\":[[1,2],[2,3]]}\n");
}

TEST_F(CliTest, RefusedStartsAndBadOptions) {
  const std::string file = Square({{1, 2}});
  struct Case {
    std::string Arguments;
    int Status;
    std::string Start;  // what the output begins with
  };
  const Case cases[] = {
      {file, 3, "Перепроверьте конечную точку!\n"},
      {"--from 0 " + file, 3, "Перепроверьте начальную точку!\n"},
      {"--from 2 --to 2 " + file, 3, "Точки не должны совпадать!\n"},
      {"--from '5 ' --to 2 " + file, 3, "Перепроверьте начальную точку!\n"},
      {"--walk --to junk " + file, 0, "ticks: 2\n"},
      {"--sideways " + file, 2, "grafwalk-cli: unknown option '--sideways'"},
      {"", 2, "grafwalk-cli: no graph file given"},
      {file + " " + file, 2, "grafwalk-cli: more than one graph file given"},
      {"--from", 2, "grafwalk-cli: option '--from' needs a value"},
      {"--picture-only " + file, 2, "grafwalk-cli: --picture-only needs --png FILE"},
      {"--help", 0, "Usage: grafwalk-cli"},
      {"--version", 0, "grafwalk-cli 1."},
  };
  for (const Case& c : cases) {
    const Result result = Run(c.Arguments, true);
    EXPECT_EQ(result.Status, c.Status) << c.Arguments;
    EXPECT_EQ(result.Out.rfind(c.Start, 0), 0u) << c.Arguments << "\n" << result.Out;
  }
}

// A graph file that cannot be read is an error, whatever was asked, and not
// an empty graph to run on.
TEST_F(CliTest, UnreadableGraphFileIsAnError) {
  const std::string large = (Dir / "large.ini").string();
  grafwalk::test::WriteFile(large, std::string((1 << 20) + 1, '\n'));
  const std::string locked = Square({{1, 2}});
  fs::permissions(locked, fs::perms::none);
  struct Case {
    std::string File;
    std::string Reason;
  };
  std::vector<Case> cases = {
      {(Dir / "missing.ini").string(), "No such file or directory"},
      {Dir.Path.string(), "not a regular file"},
      {large, "larger than 1 MiB"},
  };
  const std::string png = (Dir / "graph.png").string();
  for (const Case& c : cases) {
    for (const std::string& options :
         {std::string(), std::string("--walk --json "), "--picture-only --png " + png + " "}) {
      const Result result = Run(options + c.File, true);
      EXPECT_EQ(result.Status, 1) << options << c.File;
      EXPECT_EQ(result.Out, "grafwalk-cli: cannot read " + c.File + ": " + c.Reason + "\n")
          << options;
    }
  }
  EXPECT_FALSE(fs::exists(png));

  // Root reads it all the same; nobody may not.
  const std::string said = grafwalk::test::RunAs(grafwalk::test::User::Unprivileged, [&] {
    const Result result = Run("--walk " + locked, true);
    return std::to_string(result.Status) + " " + result.Out;
  });
  EXPECT_EQ(said, "1 grafwalk-cli: cannot read " + locked + ": Permission denied\n");
}

TEST_F(CliTest, GraphFileIsNeverWritten) {
  const std::string file = Square({{1, 2}});
  const auto before = fs::last_write_time(file);
  const auto size = fs::file_size(file);
  Run("--walk " + file);
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(CliTest, PngOfTheTrianglePathSearch) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const std::string png = (Dir / "tri.png").string();
  ASSERT_EQ(Run("--png " + png + " --by-count --to 3 " + file).Status, 0);
  const grafwalk::TBitmap image = LoadPng(png);
  ASSERT_EQ(image.Width(), 433);
  ASSERT_EQ(image.Height(), 337);
  EXPECT_EQ(image.Pixel(100, 100), 0xFF00FFu) << "vertex 1 fuchsia";
  EXPECT_EQ(image.Pixel(200, 200), 0xFF00FFu) << "vertex 3 fuchsia";
  EXPECT_EQ(image.Pixel(200, 100), 0x0000FFu) << "vertex 2 plain blue";
  EXPECT_EQ(Picture(image, 126, 126, 135, 135), Rows({
                                                    "bbb......",
                                                    "bbbb.....",
                                                    "bbbbb....",
                                                    ".bbbbb...",
                                                    "..bbbbb..",
                                                    "...bbbbb.",
                                                    "....bbbbb",
                                                    ".....bbbb",
                                                    "......bbb",
                                                }))
      << "arc 1-3 blue and 3 pixels wide";
  EXPECT_EQ(Picture(image, 126, 98, 135, 103), Rows({
                                                   ".........",
                                                   ".........",
                                                   "#########",
                                                   ".........",
                                                   ".........",
                                               }))
      << "arc 1-2 plain";
  EXPECT_EQ(Picture(image, 197, 126, 204, 131), Rows({
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                }))
      << "arc 2-3 plain";
}

TEST_F(CliTest, FramesAndPictureOnly) {
  const std::string file = Square({{1, 2}, {2, 3}});
  const fs::path frames = Dir / "frames";
  ASSERT_EQ(Run("--walk --frames " + frames.string() + " " + file).Status, 0);
  EXPECT_TRUE(fs::exists(frames / "0001.png"));
  EXPECT_TRUE(fs::exists(frames / "0003.png"));
  EXPECT_FALSE(fs::exists(frames / "0004.png"));
  const QImage first(QString::fromStdString((frames / "0001.png").string()));
  EXPECT_EQ(first.pixel(100, 100) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(first.pixel(130, 101) & 0xFFFFFF, 0x0000FFu) << "the new tree arc";
  EXPECT_EQ(first.pixel(200, 100) & 0xFFFFFF, 0x0000FFu) << "vertex 2 not yet visited";
  const QImage last(QString::fromStdString((frames / "0003.png").string()));
  EXPECT_EQ(last.pixel(200, 100) & 0xFFFFFF, 0x00FF00u);

  const std::string plain = (Dir / "plain.png").string();
  ASSERT_EQ(Run("--picture-only --png " + plain + " --from 99 " + file).Status, 0);
  const QImage picture(QString::fromStdString(plain));
  EXPECT_EQ(picture.pixel(100, 100) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(picture.pixel(130, 100) & 0xFFFFFF, 0x000000u);

  EXPECT_EQ(Run("--walk --png " + (Dir / "no" / "such" / "x.png").string() + " " + file).Status,
            1);
}

}  // namespace
