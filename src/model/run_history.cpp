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

void RunHistory::Begin(RunFacts atStart) {
  End();
  Newest = std::move(atStart);
  Facts.push_back({0, Newest.Finished, -1, {Newest.Frontier.begin(), Newest.Frontier.end()}});
}

void RunHistory::End() {
  Newest = RunFacts{};
  Looks.reset();
  Facts.clear();
  Bests.clear();
  Pictures.clear();
  Palette.clear();
  ShownTick = 0;
}

void RunHistory::Record(const RunFacts& facts, const TBitmap& before, const PictureBox& box,
                        PictureLooks looks) {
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
  Looks = std::move(looks);

  PictureStep picture;
  picture.Box = Inside(box, before);
  Keep(picture, before);
  Pictures.push_back(std::move(picture));
  ShownTick = Length();
}

void RunHistory::Keep(PictureStep& step, const TBitmap& picture) {
  step.Runs.clear();
  step.Words.clear();
  std::vector<std::uint8_t> runs;
  std::size_t index = 0;
  std::size_t length = 0;
  const auto endRun = [&] {
    runs.push_back(static_cast<std::uint8_t>(index));
    std::size_t extra = length - 1;
    while (extra >= 0x80) {
      runs.push_back(static_cast<std::uint8_t>((extra & 0x7F) | 0x80));
      extra >>= 7;
    }
    runs.push_back(static_cast<std::uint8_t>(extra));
  };
  for (int y = step.Box.Top; y < step.Box.Bottom; ++y) {
    const std::uint32_t* row = picture.Row(y);
    for (int x = step.Box.Left; x < step.Box.Right; ++x) {
      if (length > 0 && Palette[index] == row[x]) {
        ++length;
        continue;
      }
      auto found = std::find(Palette.begin(), Palette.end(), row[x]);
      if (found == Palette.end()) {
        if (Palette.size() == kMaxColours) {
          step.Words = WordsIn(picture, step.Box);
          return;
        }
        Palette.push_back(row[x]);
        found = Palette.end() - 1;
      }
      if (length > 0) {
        endRun();
      }
      index = static_cast<std::size_t>(found - Palette.begin());
      length = 1;
    }
  }
  if (length > 0) {
    endRun();
  }
  runs.shrink_to_fit();
  step.Runs = std::move(runs);
}

void RunHistory::Exchange(PictureStep& step, TBitmap& picture) {
  const PictureStep kept = std::move(step);
  step.Box = kept.Box;
  Keep(step, picture);
  const int width = kept.Box.Right - kept.Box.Left;
  std::size_t at = 0;  // pixels written so far
  const auto put = [&](std::uint32_t word) {
    const int y = kept.Box.Top + static_cast<int>(at / static_cast<std::size_t>(width));
    const int x = kept.Box.Left + static_cast<int>(at % static_cast<std::size_t>(width));
    picture.Row(y)[x] = word;
    ++at;
  };
  if (!kept.Words.empty()) {
    for (const std::uint32_t word : kept.Words) {
      put(word);
    }
    return;
  }
  for (std::size_t i = 0; i < kept.Runs.size();) {
    const std::uint32_t word = Palette[kept.Runs[i++]];
    std::size_t extra = 0;
    for (int shift = 0; i < kept.Runs.size(); shift += 7) {
      const std::uint8_t group = kept.Runs[i++];
      extra |= static_cast<std::size_t>(group & 0x7F) << shift;
      if ((group & 0x80) == 0) {
        break;
      }
    }
    for (std::size_t n = 0; n <= extra; ++n) {
      put(word);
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
    bytes += sizeof(PictureStep) + step.Runs.size() + step.Words.size() * sizeof(std::uint32_t);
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
