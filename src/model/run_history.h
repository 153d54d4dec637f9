// RunHistory: a run's pictures and facts, tick by tick, to step back and forth through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/run_texts.h"
#include "picture/graf_refresh.h"
#include "platform/bitmap.h"

namespace grafwalk {


// A run's pictures and facts, tick 0 (before the first tick) to the newest, so
// that the picture can go back and forth through them. Only the box that each
// tick changed is kept, as runs of colour indices. The box of a tick holds, in turn,
// whichever of its two pictures is not on show: the one before the tick while
// the tick is shown or passed, its own while it lies ahead; a move exchanges
// the two in the picture.
class RunHistory {
 public:
  // Forgets the last run; tick 0 of the new one has facts.
  void Begin(RunFacts atStart);
  // Forgets everything: there is no history until the next Begin.
  void End();
  bool Active() const { return !Facts.empty(); }

  // The next tick, while the newest is shown: its facts, and before, the
  // picture before it, whose pixels inside box, the box the tick changes, are
  // kept; looks is how the tick's own picture looks.
  void Record(const RunFacts& facts, const TBitmap& before, const PictureBox& box,
              PictureLooks looks);

  // The newest tick; 0 before the first and without a history.
  int Length() const { return Active() ? static_cast<int>(Facts.size()) - 1 : 0; }
  int Shown() const { return ShownTick; }
  bool AtNewest() const { return ShownTick == Length(); }

  // Moves the shown tick one back or one forward, and picture with it, which
  // must hold the shown tick's picture; returns the box of picture that
  // changed. Nothing moves at either end.
  std::optional<PictureBox> Back(TBitmap& picture);
  std::optional<PictureBox> Forward(TBitmap& picture);

  // The facts of the shown tick; nullopt without a history.
  std::optional<RunFacts> ShownFacts() const;
  const RunFacts* NewestFacts() const { return Active() ? &Newest : nullptr; }
  // How the newest tick's picture looks; none before the first tick.
  const std::optional<PictureLooks>& NewestLooks() const { return Looks; }

  // The bytes the kept pictures and facts take.
  std::size_t Bytes() const;

 private:
  // One tick's box. Its pixels, row after row, are runs of one palette index:
  // the index, then the run's length less one in groups of seven bits, lowest
  // first, the high bit set on all but the last. When the palette is full they
  // are whole colours instead.
  struct PictureStep {
    PictureBox Box;
    std::vector<std::uint8_t> Runs;
    std::vector<std::uint32_t> Words;
  };
  // One tick's facts, short: the order is a prefix of the newest order and
  // the best path an entry of Bests.
  struct FactStep {
    std::uint8_t OrderCount = 0;
    bool Finished = false;
    std::int16_t Best = -1;
    std::vector<std::uint8_t> Frontier;
  };

  void Keep(PictureStep& step, const TBitmap& picture);
  void Exchange(PictureStep& step, TBitmap& picture);

  RunFacts Newest;
  std::optional<PictureLooks> Looks;
  std::vector<FactStep> Facts;  // by tick, 0 first
  std::vector<BestPathRecord> Bests;
  std::vector<PictureStep> Pictures;  // entry k - 1 for tick k
  std::vector<std::uint32_t> Palette;
  int ShownTick = 0;
};

}  // namespace grafwalk
