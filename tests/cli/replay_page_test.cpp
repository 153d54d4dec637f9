/*
 * Pins down the JSON that ReplayData writes for a run and the way ReplayPage sets it into the HTML
 * page. The first two tests build a RunResult and a PictureDeltas by hand and compare the whole
 * text, so a changed key, key order or wording fails them. The page test then looks for the style,
 * the script and the data inside the page, and the last test searches the script for the model's
 * wording.
 */
#include "cli/replay_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "cli/replay/replay_assets.h"

namespace grafwalk::cli {
namespace {

RunResult PathRun() {
  RunResult run;
  run.Inputs.Task = RunTask::PathSearch;
  run.Inputs.Order = RunOrder::DepthFirst;
  run.Inputs.Criterion = PathCriterion::ByVertexCount;
  run.StartTop = 1;
  run.EndTop = 3;
  return run;
}

TEST(ReplayPage, DataHoldsTheRunTheTicksThePicturesAndTheResult) {
  PictureDeltas pictures;
  TBitmap picture(3, 2);
  picture.SetPixel(0, 0, clBlack);
  ASSERT_FALSE(pictures.Add(picture));
  picture.SetPixel(2, 1, clLime);
  ASSERT_FALSE(pictures.Add(picture));
  // Adding the same picture again still makes a frame, so there are three: one for the start and
  // one after each of the two ticks.
  ASSERT_FALSE(pictures.Add(picture));

  TickRecord first;
  first.Number = 1;
  first.Marked = {1};
  first.NewArcs = {{1, 2}, {1, 3}};
  TickRecord last;
  last.Number = 2;
  last.Best = BestPathRecord{{1, 3}, 141, 2};
  last.Finished = true;
  // FinalMarks and FinalTree appear nowhere in the expected text, and neither do the tick numbers:
  // a tick is known by its place in the list.
  last.FinalMarks = {1, 3};
  last.FinalTree = {{1, 3}};
  RunResult run = PathRun();
  run.Ticks = {first, last};
  run.Order = {1, 2, 3};
  run.Best = {{1, 3}, 141, 2};
  run.AtStart = {FrontierKind::Stack, true, false, {}, {1}, std::nullopt};
  // One entry per tick, which with AtStart gives three texts for two ticks. The order is {1} after
  // both ticks, so the last text leaves out the order line and writes only the emptied stack and
  // the path found.
  run.Facts = {{FrontierKind::Stack, true, false, {1}, {1, 2}, std::nullopt},
               {FrontierKind::Stack, true, true, {1}, {}, BestPathRecord{{1, 3}, 141, 2}}};

  EXPECT_EQ(ReplayData(run, pictures),
            R"({"run":{"task":"path","order":"depth","start":1,"criterion":"count","end":3},)"
            R"("ticks":[{"marked":[1],"new":[[1,2],[1,3]]},)"
            R"({"best":{"path":[1,3],"length":141,"count":2},"done":true}],)"
            // the model's lines; a tick names only those that changed
            R"("texts":[{"order":"Порядок обхода:","frontier":"Стек: 1","result":""},)"
            R"({"order":"Порядок обхода: 1","frontier":"Стек: 1 2"},)"
            R"({"frontier":"Стек пуст","result":"Путь: 1 3, длина 141, вершин 2"}],)"
            R"("pictures":{"width":3,"height":2,"palette":[0,16777215,65280],"frames":[)"
            // black once, white five times; then lime once; then the top-left pixel as it was
            R"({"left":0,"top":0,"width":3,"height":2,"runs":"AAABBA=="},)"
            R"({"left":2,"top":1,"width":1,"height":1,"runs":"AgA="},)"
            R"({"left":0,"top":0,"width":1,"height":1,"runs":"AAA="}]},)"
            R"("result":{"order":[1,2,3],"path":[1,3],"length":141,"count":2}})");
}

TEST(ReplayPage, TraversalHasNoEndNoCriterionAndNoPath) {
  PictureDeltas pictures;
  // A fresh bitmap is white. At 200 pixels its single run is too long for a count of seven bits,
  // which ends at 127.
  ASSERT_FALSE(pictures.Add(TBitmap(200, 1)));
  RunResult run;
  run.Inputs.Task = RunTask::Traversal;
  run.Inputs.Order = RunOrder::BreadthFirst;
  run.StartTop = 4;
  TickRecord only;
  only.Number = 1;
  only.Finished = true;
  run.Ticks = {only};
  run.Order = {4};
  run.AtStart = {FrontierKind::Queue, false, false, {}, {4}, std::nullopt};
  run.Facts = {{FrontierKind::Queue, false, true, {4}, {}, std::nullopt}};
  EXPECT_EQ(ReplayData(run, pictures),
            R"({"run":{"task":"walk","order":"breadth","start":4},"ticks":[{"done":true}],)"
            R"("texts":[{"order":"Порядок обхода:","frontier":"Очередь: 4","result":""},)"
            R"({"order":"Порядок обхода: 4","frontier":"Очередь пуста",)"
            R"("result":"Посещено вершин: 1"}],)"
            // one run of 200 white pixels: 199 more in two groups of seven bits
            R"("pictures":{"width":200,"height":1,"palette":[16777215],"frames":[)"
            R"({"left":0,"top":0,"width":200,"height":1,"runs":"AMcB"}]},)"
            R"("result":{"order":[4]}})");
}

// HTML tag names ignore letter case, so the searches below do too. The lambda takes unsigned char
// because std::tolower is undefined for negative values.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// on.
std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(ReplayPage, PageIsTheHtmlWithStyleScriptAndDataInside) {
  PictureDeltas pictures;
  ASSERT_FALSE(pictures.Add(TBitmap(4, 4)));
  const std::string page = ReplayPage(PathRun(), pictures);
  EXPECT_EQ(page.find("@REPLAY_"), std::string::npos) << "a marker was left";
  EXPECT_EQ(Count(page, ReplayCss()), 1u);
  EXPECT_EQ(Count(page, ReplayJs()), 1u);
  const std::string data = ReplayData(PathRun(), pictures);
  EXPECT_NE(page.find("<script type=\"application/json\" id=\"replay-data\">" + data +
                      "</script>"),
            std::string::npos);
  // The style and the script sit inside the page's own elements, which a
  // closing tag within them would end early.
  EXPECT_EQ(Lower(ReplayCss()).find("</style"), std::string::npos);
  EXPECT_EQ(Lower(ReplayJs()).find("</script"), std::string::npos);
  // After "<!--" and a later "<script", an HTML parser no longer ends the element at the first
  // closing tag.
  EXPECT_EQ(Lower(ReplayJs()).find("<!--"), std::string::npos);
}

// The lines beside the picture are the model's, put into the data; the
// page's script only shows them.
TEST(ReplayPage, ScriptWordsNoneOfTheModelsLines) {
  // "Путь:" and "Путь не" are searched for instead of the bare word, so the script may still use
  // "Путь" in another phrase.
  for (const char* words : {"Порядок", "Стек", "Очередь", "Путь:", "Путь не", "Посещено",
                            "наименьшее"}) {
    EXPECT_EQ(ReplayJs().find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace grafwalk::cli
