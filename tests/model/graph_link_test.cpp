/*
 * Checks how graph tables become the fragment of a link and come back, and what taking such a
 * graph does to a model. A fragment is a version prefix followed by base64url text, which holds 80
 * table values as varints. A separate encoder here turns raw bytes into fragments, so malformed
 * ones can be built byte by byte and given to the reader. The last two tests pass tables to a
 * RunPlayer and watch the model's graph, its undo and its run state.
 */
#include "model/graph_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "model/run_player.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The link's own byte layout, written out independently of the code under
// test, so that a fragment can be made with one thing wrong in it.
std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
  // The URL alphabet ends in - and _ where standard base64 has + and /.
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t b0 = bytes[i];
    // Bytes missing from the last group count as zero, so the unused low bits of its last
    // character are zero.
    const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t word = (b0 << 16) | (b1 << 8) | b2;
    // Three bytes give four characters, two give three and one gives two, with no = padding. 80
    // bytes are 26 full groups and two bytes over: 26 * 4 + 3 = 107 characters.
    const std::size_t chars = i + 2 < bytes.size() ? 4 : i + 1 < bytes.size() ? 3 : 2;
    for (std::size_t c = 0; c < chars; ++c) {
      // The shifts 18, 12, 6 and 0 take six bits at a time from the top.
      text += alphabet[(word >> (18 - 6 * c)) & 0x3F];
    }
  }
  return text;
}

// n one-byte varints of zero, then extra.
std::vector<std::uint8_t> Zeros(std::size_t n, std::vector<std::uint8_t> extra = {}) {
  std::vector<std::uint8_t> bytes(n, 0);
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  return bytes;
}

// Sets one value near each end of both tables and leaves the rest zero, so a value read into the
// wrong slot or axis makes the tables differ.
GraphTables TablesWith(std::int32_t x1, std::int32_t y20, std::int32_t a7, std::int32_t b20) {
  GraphTables tables;
  tables.Top[1].X = x1;
  tables.Top[20].Y = y20;
  tables.Arc[7].X = a7;
  tables.Arc[20].Y = b20;
  return tables;
}

TEST(GraphLink, RoundTripsEveryValueInItsSlot) {
  const GraphStore square = test::Square({{1, 2}, {2, 3}, {3, 3}});
  // The numbers sit on both sides of the varint lengths. With the sign folded into the lowest bit,
  // 63 becomes 126 and -64 becomes 127, one byte each, while 64 becomes 128 and needs two.
  // Likewise 8191 becomes 16382 in two bytes and -8193 becomes 16385 in three. kMin and kMax need
  // five.
  const GraphTables cases[] = {
      GraphTables{},
      TablesOf(square),
      TablesWith(kMin, kMax, -1, 63),
      TablesWith(64, -64, 8191, -8193),
      // Leftovers in empty slots are part of the tables too.
      TablesWith(0, 5, 0, 9),
  };
  for (const GraphTables& tables : cases) {
    const std::string fragment = GraphLinkFragment(tables);
    SCOPED_TRACE(fragment);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // fragment begins with the prefix.
    EXPECT_EQ(fragment.rfind("g1.", 0), 0u);
    EXPECT_EQ(fragment.find_first_not_of(
                  "g1.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    const LinkedGraph read = ReadGraphLink(fragment);
    ASSERT_EQ(read.Problem, LinkProblem::None);
    EXPECT_EQ(read.Tables, tables);
  }
}

// Small numbers take a byte each: the empty graph is 80 bytes, a square of
// four vertices at 100 and 200 takes two bytes for each of its eight places.
TEST(GraphLink, SmallNumbersTakeOneByte) {
  EXPECT_EQ(GraphLinkFragment(GraphTables{}), "g1." + Base64Url(Zeros(80)));
  // The eight places are folded to 200 and 400, past the 127 that one byte holds, so they add
  // eight bytes to the 80. Only the length is compared, with 3 for the prefix.
  EXPECT_EQ(GraphLinkFragment(TablesOf(test::Square({{1, 2}}))).size(),
            3 + Base64Url(std::vector<std::uint8_t>(88)).size());
  // The last byte belongs to Arc[20].Y. An odd code is negative and an even one is not: 1 reads as
  // -1 and 2 as 1.
  EXPECT_EQ(ReadGraphLink("g1." + Base64Url(Zeros(79, {0x01}))).Tables.Arc[20].Y, -1);
  EXPECT_EQ(ReadGraphLink("g1." + Base64Url(Zeros(79, {0x02}))).Tables.Arc[20].Y, 1);
}

TEST(GraphLink, AnythingButTheExactTextIsNoGraph) {
  const std::string good = Base64Url(Zeros(80));
  struct Case {
    const char* Story;
    std::string Fragment;
    LinkProblem Problem;
  };
  // The varint rows put 79 good zeros first, so only the 80th value is wrong. FF FF FF FF 1F
  // carries 28 + 5 = 33 bits, one too many. 80 00 is zero in two bytes, refused because each value
  // has one spelling. 80 bytes leave two unused bits in the last character, and ending in B
  // instead of A sets one of them.
  const Case cases[] = {
      {"empty", "", LinkProblem::NoGraph},
      {"another page's anchor", "top", LinkProblem::NoGraph},
      {"no version", "g." + good, LinkProblem::NoGraph},
      {"a letter for a version", "gx." + good, LinkProblem::NoGraph},
      {"version 2", "g2." + good, LinkProblem::OtherVersion},
      {"version 10", "g10." + good, LinkProblem::OtherVersion},
      {"prefix only", "g1.", LinkProblem::Damaged},
      {"one value short", "g1." + Base64Url(Zeros(79)), LinkProblem::Damaged},
      {"one value too many", "g1." + Base64Url(Zeros(81)), LinkProblem::Damaged},
      {"cut inside a varint", "g1." + Base64Url(Zeros(79, {0x80})), LinkProblem::Damaged},
      {"a varint of six bytes",
       "g1." + Base64Url(Zeros(79, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00})), LinkProblem::Damaged},
      {"a varint past 32 bits", "g1." + Base64Url(Zeros(79, {0xFF, 0xFF, 0xFF, 0xFF, 0x1F})),
       LinkProblem::Damaged},
      {"a longer way of writing 0", "g1." + Base64Url(Zeros(79, {0x80, 0x00})),
       LinkProblem::Damaged},
      {"padding", "g1." + good + "=", LinkProblem::Damaged},
      {"standard base64's plus", "g1.+" + good.substr(1), LinkProblem::Damaged},
      {"a space", "g1. " + good, LinkProblem::Damaged},
      {"a percent escape", "g1.%41" + good.substr(3), LinkProblem::Damaged},
      {"one character more", "g1." + good + "A", LinkProblem::Damaged},
      {"leftover bits set", "g1." + good.substr(0, good.size() - 1) + "B", LinkProblem::Damaged},
      {"upper case prefix", "G1." + good, LinkProblem::NoGraph},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Story);
    const LinkedGraph read = ReadGraphLink(c.Fragment);
    EXPECT_EQ(read.Problem, c.Problem);
    // A refused fragment gives default tables, never the values read before the problem was found.
    EXPECT_EQ(read.Tables, GraphTables{});
    EXPECT_FALSE(LinkProblemText(c.Problem).empty());
  }
  // The good text itself, to show that each case differs from it in one way.
  EXPECT_EQ(ReadGraphLink("g1." + good).Problem, LinkProblem::None);
  // Every fragment one character shorter than a real one is damaged.
  const std::string real = GraphLinkFragment(TablesWith(kMin, 300, 20, kMax));
  // Starting at 3 keeps the whole prefix in each cut; a shorter one would no longer be a damaged
  // version 1 link.
  for (std::size_t size = 3; size < real.size(); ++size) {
    EXPECT_EQ(ReadGraphLink(real.substr(0, size)).Problem, LinkProblem::Damaged) << size;
  }
}

TEST(GraphLink, HoldsNothingLooksAtVerticesAndArcsOnly) {
  EXPECT_TRUE(HoldsNothing(GraphStore{}));
  GraphStore leftovers;
  // X is zero in both slots, which makes them empty, so a Y left there does not count.
  leftovers.Top[3].Y = 40;
  leftovers.Arc[2].Y = 5;
  EXPECT_TRUE(HoldsNothing(leftovers));
  EXPECT_FALSE(HoldsNothing(test::MakeGraph({{10, 10}}, {})));
  GraphStore arcOnly;
  // An arc without any vertex is still something.
  arcOnly.Arc[20] = {1, 1};
  EXPECT_FALSE(HoldsNothing(arcOnly));
}

// The linked graph is one change: an undo gives back the tables before it,
// slot 0 and leftovers included, and a redo the link's again.
TEST(GraphLink, TakenGraphIsOneChangeToUndo) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  RunPlayer player(model);
  const GraphTables before = TablesOf(model.Graph());
  const GraphTables linked = TablesWith(50, 60, 3, 4);
  player.OnTakeGraph(linked);
  GraphTables expected = linked;
  // The link carries slots 1 to 20 only, so slot 0 of both tables stays as the model had it.
  expected.Top[0] = before.Top[0];
  expected.Arc[0] = before.Arc[0];
  EXPECT_EQ(TablesOf(model.Graph()), expected);
  EXPECT_EQ(model.Graph().Selected, 0);
  EXPECT_TRUE(model.CanUndo());
  EXPECT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), before);
  EXPECT_EQ(model.Redo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), expected);
}

TEST(GraphLink, NoGraphIsTakenDuringARunAndAFinishedRunsMarksGo) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}, {2, 3}})));
  RunPlayer player(model);
  ASSERT_EQ(model.Start(test::Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  // Taken after the start, so the comparison sees only what the refused graph might have changed.
  const GraphTables during = TablesOf(model.Graph());
  EXPECT_TRUE(player.OnTakeGraph(GraphTables{}).Actions.empty());
  EXPECT_EQ(TablesOf(model.Graph()), during);
  while (model.Running()) {
    model.Tick();
  }
  ASSERT_EQ(model.Search().RunState, TRunState::rsDone);
  // Once the run is done the graph is accepted, and the run's finished state goes back to idle
  // with it.
  player.OnTakeGraph(TablesWith(70, 80, 0, 0));
  EXPECT_EQ(model.Search().RunState, TRunState::rsIdle);
  EXPECT_EQ(model.HistoryLength(), 0);
  EXPECT_EQ(model.Graph().Top[1], (TPair{70, 0}));
}

}  // namespace
}  // namespace grafwalk
