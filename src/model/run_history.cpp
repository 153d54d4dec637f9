#include "model/run_history.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace grafwalk {

namespace {

constexpr std::size_t kMaxColours = 256;

std::vector<std::uint32_t> WordsIn(const TBitmap& picture, const PictureBox& box) {
  std::vector<std::uint32_t> words;
  words.reserve(static_cast<std::size_t>(box.Right - box.Left) *
                static_cast<std::size_t>(box.Bottom - box.Top));
  for (int y = box.Top; y < box.Bottom; ++y) {
    const std::uint32_t* row = picture.Row(y);
    words.insert(words.end(), row + box.Left, row + box.Right);
  }
  return words;
}

// The box cut to the picture, so that a history never reaches past it.
PictureBox Inside(const PictureBox& box, const TBitmap& picture) {
  PictureBox cut{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, picture.Width()),
                 std::min(box.Bottom, picture.Height())};
  return cut.Empty() ? PictureBox{} : cut;
}

}  // namespace

PictureBox UniteBoxes(const PictureBox& a, const PictureBox& b) {
  if (a.Empty()) {
    return b;
  }
  if (b.Empty()) {
    return a;
  }
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

void RunHistory::Begin(RunFacts atStart) {
  End();
  Newest = std::move(atStart);
  Facts.push_back({0, Newest.Finished, -1, {Newest.Frontier.begin(), Newest.Frontier.end()}});
}

void RunHistory::End() {
  Newest = RunFacts{};
  Facts.clear();
  Bests.clear();
  Pictures.clear();
  Palette.clear();
  ShownTick = 0;
}

void RunHistory::Record(const RunFacts& facts, const TBitmap& before, const PictureBox& box) {
  assert(Active() && AtNewest());
  FactStep step;
  step.OrderCount = static_cast<std::uint8_t>(std::min<std::size_t>(facts.Order.size(), 255));
  step.Finished = facts.Finished;
  step.Frontier.assign(facts.Frontier.begin(), facts.Frontier.end());
  if (facts.Best) {
    if (Bests.empty() || Bests.back() != *facts.Best) {
      Bests.push_back(*facts.Best);
    }
    step.Best = static_cast<std::int16_t>(
        std::min<std::size_t>(Bests.size() - 1, std::numeric_limits<std::int16_t>::max()));
  }
  Facts.push_back(std::move(step));
  Newest = facts;

  PictureStep picture;
  picture.Box = Inside(box, before);
  Keep(picture, before);
  Pictures.push_back(std::move(picture));
  ShownTick = Length();
}

void RunHistory::Keep(PictureStep& step, const TBitmap& picture) {
  std::vector<std::uint32_t> words = WordsIn(picture, step.Box);
  step.Indices.clear();
  step.Words.clear();
  std::vector<std::uint8_t> indices;
  indices.reserve(words.size());
  // Neighbouring pixels mostly share a colour: the last one found is tried first.
  std::size_t last = 0;
  for (const std::uint32_t word : words) {
    if (last < Palette.size() && Palette[last] == word) {
      indices.push_back(static_cast<std::uint8_t>(last));
      continue;
    }
    auto found = std::find(Palette.begin(), Palette.end(), word);
    if (found == Palette.end()) {
      if (Palette.size() == kMaxColours) {
        step.Words = std::move(words);
        return;
      }
      Palette.push_back(word);
      found = Palette.end() - 1;
    }
    last = static_cast<std::size_t>(found - Palette.begin());
    indices.push_back(static_cast<std::uint8_t>(last));
  }
  step.Indices = std::move(indices);
}

void RunHistory::Exchange(PictureStep& step, TBitmap& picture) {
  const PictureStep kept = std::move(step);
  step.Box = kept.Box;
  Keep(step, picture);
  std::size_t i = 0;
  for (int y = kept.Box.Top; y < kept.Box.Bottom; ++y) {
    std::uint32_t* row = picture.Row(y);
    for (int x = kept.Box.Left; x < kept.Box.Right; ++x, ++i) {
      row[x] = kept.Words.empty() ? Palette[kept.Indices[i]] : kept.Words[i];
    }
  }
}

std::optional<PictureBox> RunHistory::Back(TBitmap& picture) {
  if (!Active() || ShownTick == 0) {
    return std::nullopt;
  }
  PictureStep& step = Pictures[static_cast<std::size_t>(ShownTick - 1)];
  Exchange(step, picture);
  --ShownTick;
  return step.Box;
}

std::optional<PictureBox> RunHistory::Forward(TBitmap& picture) {
  if (!Active() || AtNewest()) {
    return std::nullopt;
  }
  ++ShownTick;
  PictureStep& step = Pictures[static_cast<std::size_t>(ShownTick - 1)];
  Exchange(step, picture);
  return step.Box;
}

std::optional<RunFacts> RunHistory::ShownFacts() const {
  if (!Active()) {
    return std::nullopt;
  }
  const FactStep& step = Facts[static_cast<std::size_t>(ShownTick)];
  RunFacts facts;
  facts.Kind = Newest.Kind;
  facts.PathSearch = Newest.PathSearch;
  facts.Finished = step.Finished;
  facts.Order.assign(Newest.Order.begin(),
                     Newest.Order.begin() + std::min<std::size_t>(step.OrderCount,
                                                                  Newest.Order.size()));
  facts.Frontier.assign(step.Frontier.begin(), step.Frontier.end());
  if (step.Best >= 0) {
    facts.Best = Bests[static_cast<std::size_t>(step.Best)];
  }
  return facts;
}

std::size_t RunHistory::Bytes() const {
  std::size_t bytes = Palette.size() * sizeof(std::uint32_t) +
                      Bests.size() * sizeof(BestPathRecord) +
                      Newest.Order.size() * sizeof(std::int32_t);
  for (const PictureStep& step : Pictures) {
    bytes += sizeof(PictureStep) + step.Indices.size() + step.Words.size() * sizeof(std::uint32_t);
  }
  for (const FactStep& step : Facts) {
    bytes += sizeof(FactStep) + step.Frontier.size();
  }
  for (const BestPathRecord& best : Bests) {
    bytes += best.Vertices.size() * sizeof(std::int32_t);
  }
  return bytes;
}

}  // namespace grafwalk
