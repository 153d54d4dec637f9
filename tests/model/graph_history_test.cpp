/*
 * Checks an undo history of graph tables: recording changes, stepping back and forth, dropping the
 * oldest changes past a limit, and writing it all to text that can be read back. One generator
 * makes the tables, so a small number stands for a whole state and a failure names the step it
 * happened at. The stepping tests record changes and then hand a copy of the history to a walker,
 * so the caller's own history keeps its place for further steps. The text tests take one
 * well-formed text as their base and require that changed forms of it are refused.
 */
#include "model/graph_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grafwalk {
namespace {

// A state that differs from every other n in vertex slot 1 and in some
// leftovers of empty slots.
GraphTables State(int n) {
  GraphTables tables;
  // The + 1 keeps X above zero even for n = 0, so slot 1 holds a vertex in each state used here;
  // State(2) has {3, -2}.
  tables.Top[1] = {n + 1, -n};
  tables.Top[7] = {0, n * 3};
  tables.Arc[20] = {0, n};
  // The same in each state: a value no recorded change touches must survive the steps as well.
  tables.Arc[2] = {1, 1};
  return tables;
}

// Goes back to the first state and forward again, checking every step.
void ExpectSteps(GraphHistory history, const std::vector<GraphTables>& states, std::size_t at) {
  // States are one more than changes, since the first state exists before any change: four states
  // mean three changes. The index at is the current state, which equals the number of undos
  // possible.
  ASSERT_EQ(history.Changes() + 1, states.size());
  ASSERT_EQ(history.Undoable(), at);
  EXPECT_EQ(history.Current(), states[at]);
  // The test comes before the decrement, so at = 3 visits states 2, 1 and 0, and at = 0 visits
  // none.
  for (std::size_t i = at; i-- > 0;) {
    const GraphTables* back = history.Undo();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, states[i]) << "undo to state " << i;
  }
  EXPECT_FALSE(history.CanUndo());
  // An undo at the first state must leave the position alone too, since the redo loop below counts
  // on starting from state 0.
  EXPECT_EQ(history.Undo(), nullptr);
  for (std::size_t i = 1; i < states.size(); ++i) {
    const GraphTables* forward = history.Redo();
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(*forward, states[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Redo(), nullptr);
}

TEST(GraphHistory, UndoAndRedoStepThroughTheChanges) {
  GraphHistory history(State(0));
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  // Four calls, three changes: the second pair with equal tables adds no step, so the walk below
  // finds exactly four states.
  history.Record(State(0), State(1));
  history.Record(State(1), State(1));  // no change
  history.Record(State(1), State(2));
  history.Record(State(2), State(3));
  ExpectSteps(history, {State(0), State(1), State(2), State(3)}, 3);

  // Two back, then a new change: what could be redone is gone.
  ASSERT_EQ(*history.Undo(), State(2));
  ASSERT_EQ(*history.Undo(), State(1));
  EXPECT_TRUE(history.CanRedo());
  // The position is State(1) with two changes ahead of it. Recording drops both, which leaves the
  // states 0, 1 and 9 with the last one current.
  history.Record(State(1), State(9));
  EXPECT_FALSE(history.CanRedo());
  ExpectSteps(history, {State(0), State(1), State(9)}, 2);
}

// A change that does not start where the history is (the graph was changed
// some other way) still undoes to exactly its tables before.
TEST(GraphHistory, ChangeFromElsewhereKeepsItsOwnBefore) {
  GraphHistory history(State(0));
  // The history stands at State(0), but the change begins at State(5). One call therefore adds two
  // steps, 0 to 5 and 5 to 6, and the undo count is 2.
  history.Record(State(5), State(6));
  ExpectSteps(history, {State(0), State(5), State(6)}, 2);
}

TEST(GraphHistory, KeepsTheLastHundredChanges) {
  GraphHistory history(State(0));
  for (int n = 1; n <= 130; ++n) {
    history.Record(State(n - 1), State(n));
  }
  EXPECT_EQ(history.Changes(), GraphHistory::kMaxChanges);
  std::vector<GraphTables> states;
  // 130 changes pass through 131 states. Keeping the last 100 changes keeps 101 states, 30 to 130,
  // so State(30) becomes the earliest one an undo can reach.
  for (int n = 30; n <= 130; ++n) {
    states.push_back(State(n));
  }
  ExpectSteps(history, states, 100);

  // Undone half way, the limit counts the changes that can be redone too.
  for (int i = 0; i < 50; ++i) {
    // The walk above used a copy, so this history is still at State(130). Fifty undos bring it to
    // State(80), with 50 changes behind and 50 ahead.
    history.Undo();
  }
  history.Record(State(80), State(200));
  // The 50 changes ahead are gone and one was added: 50 + 1 = 51.
  EXPECT_EQ(history.Changes(), 51u);
  EXPECT_FALSE(history.CanRedo());
}

TEST(GraphHistory, TextGivesBackTheSameHistory) {
  // The second name mixes a space, a literal %20, line breaks, control bytes and a byte beyond
  // ASCII; none of them may upset the printable lines checked below.
  const std::string owners[] = {"/home/anna/lessons/graph.ini",
                                "/tmp/a b%20c\n\r\t\x01\xFF\x7F/x.ini", "grafwalk/default.ini",
                                ""};
  GraphTables extreme;
  for (int n = 1; n <= kMaxSlot; ++n) {
    // Values next to both ends of the 32-bit range, different in each slot, so a swapped slot or a
    // lost sign shows up. Slot 0 keeps its default.
    extreme.Top[n] = {INT32_MIN + n, INT32_MAX - n};
    extreme.Arc[n] = {-n, n * 1000};
  }
  for (const std::string& owner : owners) {
    SCOPED_TRACE(owner);
    GraphHistory history(State(0));
    history.Record(State(0), State(1));
    history.Record(State(1), extreme);
    history.Record(extreme, State(3));
    // With one undo done, the text has to carry the position and the redoable change too: state 2
    // of 0 to 3 is current.
    history.Undo();
    const std::string text = history.Text(owner);
    for (const char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      ASSERT_TRUE(ch == '\n' || (byte >= ' ' && byte < 0x7F)) << "printable lines";
    }
    const std::optional<GraphHistory> back = GraphHistory::FromText(text, owner);
    ASSERT_TRUE(back.has_value());
    // Writing what was read must give the same bytes again, not merely an equivalent history.
    EXPECT_EQ(back->Text(owner), text);
    ExpectSteps(*back, {State(0), State(1), extreme, State(3)}, 2);

    // A history of one state, with nothing to undo, comes back as well.
    const GraphHistory single(extreme);
    const std::optional<GraphHistory> alone = GraphHistory::FromText(single.Text(owner), owner);
    ASSERT_TRUE(alone.has_value());
    ExpectSteps(*alone, {extreme}, 0);
  }
}

TEST(GraphHistory, AnythingButItsOwnTextIsRefused) {
  GraphHistory history(State(0));
  history.Record(State(0), State(1));
  const std::string owner = "/g/x.ini";
  const std::string good = history.Text(owner);
  ASSERT_TRUE(GraphHistory::FromText(good, owner));
  // The offset just past the line that starts with "at ", where the first state begins. The header
  // is then three lines and line is one state with its line feed.
  const std::size_t statesAt = good.find('\n', good.find("at ")) + 1;
  const std::string header = good.substr(0, statesAt);
  const std::string line = good.substr(statesAt, good.find('\n', statesAt) + 1 - statesAt);
  // One well-formed state: X and Y for 20 vertex and 20 arc slots make 80 numbers, parted by
  // single spaces.
  std::string zeros;
  for (int i = 0; i < 80; ++i) {
    zeros += i == 0 ? "0" : " 0";
  }

  struct Case {
    const char* Name;
    std::string Text;
    std::string Owner = "/g/x.ini";
  };
  // A full history has 101 states, so 102 is the smallest count that is too large. The count and
  // the lines agree, which leaves the size as the only flaw.
  std::string tooMany = "grafwalk history 1\nowner /g/x.ini\nat 0 of 102\n";
  for (int i = 0; i < 102; ++i) {
    tooMany += zeros + "\n";
  }
  // The handwritten texts share a valid header of one state, so each row fails for its named
  // reason. Dropping two characters of zeros leaves 79 numbers; dropping one removes just the
  // first zero, so that another token can stand before the space. 2147483648 is one more than a
  // signed 32-bit number holds.
  const Case cases[] = {
      {"empty", ""},
      {"another owner", good, "/g/y.ini"},
      {"the owner a prefix", good, "/g/x.in"},
      {"another version", "grafwalk history 2" + good.substr(good.find('\n'))},
      {"no header", good.substr(good.find('\n') + 1)},
      {"bytes of another file", "[Top.X]\nvalue1=100\n"},
      {"CR LF line ends", "grafwalk history 1\r\nowner /g/x.ini\r\nat 0 of 1\r\n" + zeros + "\r\n"},
      {"no final line end", good.substr(0, good.size() - 1)},
      {"a state fewer than counted", header + line},
      {"a state more than counted", good + line},
      {"at beyond the states", "grafwalk history 1\nowner /g/x.ini\nat 1 of 1\n" + zeros + "\n"},
      {"negative at", "grafwalk history 1\nowner /g/x.ini\nat -1 of 1\n" + zeros + "\n"},
      {"no states", "grafwalk history 1\nowner /g/x.ini\nat 0 of 0\n"},
      {"more states than a history keeps", tooMany},
      {"79 numbers", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n" + zeros.substr(2) + "\n"},
      {"81 numbers", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n" + zeros + " 0\n"},
      {"two spaces", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n0 " + zeros + "\n"},
      {"a trailing space", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n" + zeros + " \n"},
      {"a number beyond 32 bits",
       "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n2147483648" + zeros.substr(1) + "\n"},
      {"a letter", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\nx" + zeros.substr(1) + "\n"},
      {"a plus sign", "grafwalk history 1\nowner /g/x.ini\nat 0 of 1\n+1" + zeros.substr(1) + "\n"},
      {"a cut escape", "grafwalk history 1\nowner /g/x.ini%2\nat 0 of 1\n" + zeros + "\n",
       "/g/x.ini"},
      {"a bad escape", "grafwalk history 1\nowner %ZZ\nat 0 of 1\n" + zeros + "\n", "?"},
      {"a raw space in the owner", "grafwalk history 1\nowner /g/a b\nat 0 of 1\n" + zeros + "\n",
       "/g/a b"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(GraphHistory::FromText(c.Text, c.Owner)) << c.Name;
  }

  // Cut anywhere, the text is never taken.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(GraphHistory::FromText(good.substr(0, size), owner)) << "cut at " << size;
  }
}

}  // namespace
}  // namespace grafwalk
