#include "graph/graph_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

namespace fs = std::filesystem;

class GraphFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { test::WriteFile(File, text); }
  std::string Read() const { return test::ReadFile(File); }

  test::TempDir Dir;
  std::string File = (Dir / "graph.ini").string();
};

TEST(ResolveIniFileName, TakesExactlyOneArgumentUnchanged) {
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g", {}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"my.ini"}), "my.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"../x/../y.ini"}), "../x/../y.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"a.ini", "b.ini"}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {""}), "");
}

TEST_F(GraphFileTest, MissingFileLoadsAnEmptyGraphAndSaveWritesAll80Keys) {
  GraphStore store = test::MakeGraph({{5, 5}}, {{1, 1}});
  LoadGraph(store, File);
  for (int n = 0; n <= 20; ++n) {
    EXPECT_EQ(store.Top[n], TPair{});
    EXPECT_EQ(store.Arc[n], TPair{});
  }
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);
  std::string expected;
  for (const char* section : {"Top.X", "Top.Y", "Arc.TopA", "Arc.TopB"}) {
    expected += "[" + std::string(section) + "]\n";
    for (int n = 1; n <= 20; ++n) {
      expected += "value" + std::to_string(n) + "=0\n";
    }
  }
  EXPECT_EQ(Read(), expected);
}

TEST_F(GraphFileTest, LoadsValuesAsTheyStand) {
  Write(
      "[Top.X]\nvalue1=100\nvalue05=55\nvalue2=-40\nvalue3=12abc\nvalue20=7\n"
      "[Top.Y]\nvalue1=50\nvalue2=9\nvalue20=2147483647\n"
      "[Arc.TopA]\nvalue1=0\nvalue2=99\n"
      "[Arc.TopB]\nvalue1=7\nvalue2=-5\n");
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{100, 50}));
  EXPECT_EQ(store.Top[5], TPair{}) << "value05 is not the key of slot 5";
  EXPECT_EQ(store.Top[2], (TPair{-40, 9})) << "a negative X is an occupied vertex";
  EXPECT_TRUE(IsVertexOccupied(store, 2));
  EXPECT_EQ(store.Top[3], TPair{}) << "12abc reads as 0";
  EXPECT_EQ(store.Top[20], (TPair{7, 2147483647}));
  EXPECT_EQ(store.Arc[1], (TPair{0, 7}));
  EXPECT_EQ(store.Arc[2], (TPair{99, -5}));
  EXPECT_EQ(store.Top[0], TPair{});
}

TEST_F(GraphFileTest, OneVertexFile) {
  Write("[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=50\n");
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{100, 50}));
  for (int n = 2; n <= 20; ++n) {
    EXPECT_FALSE(IsVertexOccupied(store, n));
  }
  for (int n = 1; n <= 20; ++n) {
    EXPECT_FALSE(IsArcOccupied(store, n));
  }
}

TEST_F(GraphFileTest, HandWrittenFileKeepsEverythingButThe80Values) {
  const std::string original =
      "; my graph\r\n"
      "[View]\r\n"
      "zoom = 2\r\n"
      "\r\n"
      "[top.x]\r\n"
      "VALUE1 = 100 ; a remark\r\n"
      "value2=\"200\"\r\n"
      "[Top.Y]\r\n"
      "value1=50\r\n"
      "value2=60\r\n"
      "[Arc.TopA]\r\n"
      "value1=0\r\n"
      "[Arc.TopB]\r\n"
      "value1=7\r\n"
      "; end\r\n";
  Write(original);
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{0, 50})) << "'100 ; a remark' is not an integer";
  EXPECT_EQ(store.Top[2], (TPair{200, 60}));
  store.Top[1] = {111, 50};
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);

  const std::string saved = Read();
  EXPECT_EQ(saved.rfind("; my graph\r\n[View]\r\nzoom = 2\r\n\r\n[top.x]\r\nVALUE1 = 111\r\n"
                        "value2=200\r\nvalue3=0\r\n",
                        0),
            0u)
      << saved;
  EXPECT_NE(saved.find("[Arc.TopB]\r\nvalue1=7\r\nvalue2=0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("; end\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("\n\n"), std::string::npos) << "no bare LF was added";

  GraphStore again;
  LoadGraph(again, File);
  EXPECT_EQ(again.Top, store.Top);
  EXPECT_EQ(again.Arc, store.Arc);
}

TEST_F(GraphFileTest, EmptySlotsAreWrittenBackAsTheyStand) {
  GraphStore store = test::MakeGraph({{0, 150}, {-5, 3}}, {{0, 7}, {30, -2}});
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);
  GraphStore again;
  LoadGraph(again, File);
  EXPECT_EQ(again.Top[1], (TPair{0, 150}));
  EXPECT_EQ(again.Top[2], (TPair{-5, 3}));
  EXPECT_EQ(again.Arc[1], (TPair{0, 7}));
  EXPECT_EQ(again.Arc[2], (TPair{30, -2}));
}

TEST_F(GraphFileTest, FailedSaveNamesThePathAndLeavesTheOldFile) {
  Write("[Top.X]\nvalue1=5\n");
  const std::string blocked = File + "/below.ini";  // below a regular file
  GraphStore store = test::MakeGraph({{1, 1}}, {});
  EXPECT_EQ(SaveGraph(store, blocked), "Unable to write to " + blocked);
  EXPECT_EQ(Read(), "[Top.X]\nvalue1=5\n");
}

TEST_F(GraphFileTest, LargeGarbageFileLoadsWithoutHarm) {
  const std::string tail = "\n[Top.X]\nvalue1=321\n[Top.Y]\nvalue1=9\n";
  std::string junk;
  for (int i = 0; junk.size() < TIniFile::MaxFileSize - tail.size() - 80; ++i) {
    junk += "[s" + std::to_string(i % 977) + "]\nk" + std::to_string(i) + "=" +
            std::string(40, static_cast<char>('a' + i % 26)) + "\n";
    junk += static_cast<char>(i % 256);
  }
  junk.resize(TIniFile::MaxFileSize - tail.size(), '\n');
  Write(junk + tail);
  GraphStore store;
  EXPECT_EQ(LoadGraph(store, File).Status, LoadStatus::Read);
  EXPECT_EQ(store.Top[1], (TPair{321, 9}));
}

TEST(WriteGraph, WritesSlotsInTheOrderOfTheFile) {
  GraphStore store = test::MakeGraph({{1, 2}}, {{3, 4}});
  TIniFile ini = TIniFile::FromText("");
  WriteGraph(store, ini);
  const std::string text = ini.Text();
  EXPECT_LT(text.find("[Top.X]"), text.find("[Top.Y]"));
  EXPECT_LT(text.find("[Top.Y]"), text.find("[Arc.TopA]"));
  EXPECT_LT(text.find("[Arc.TopA]"), text.find("[Arc.TopB]"));
  EXPECT_NE(text.find("[Top.X]\nvalue1=1\nvalue2=0\n"), std::string::npos);
  EXPECT_NE(text.find("[Arc.TopB]\nvalue1=4\n"), std::string::npos);
  EXPECT_NE(text.find("value19=0\nvalue20=0\n[Top.Y]"), std::string::npos);
}

}  // namespace
}  // namespace grafwalk
