// RunHistory: a run's pictures and facts, tick by tick, to step back and forth through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/run_texts.h"
#include "picture/graf_refresh.h"
#include "platform/bitmap.h"
#include "platform/image_list.h"

namespace grafwalk {


// A run's pictures and facts, tick 0 (before the first tick) to the newest, so
// that the picture can go back and forth through them. Of each tick it keeps
// how the arcs and vertices that the tick changed looked before it, and a move
// draws those parts of the picture again; where the looks do not account for
// the box the tick changed, it keeps the pixels that changed instead, with
// their colours before and after.
class RunHistory {
 public:
  // Forgets the last run; tick 0 of the new one has facts.
  void Begin(RunFacts atStart);
  // Forgets everything: there is no history until the next Begin.
  void End();
  bool Active() const { return !Facts.empty(); }

  // The next tick, while the newest is shown: its facts; before, the picture
  // before it; box, the box the tick changes; looks, how the tick's own
  // picture looks. Where the looks of this tick and the one before do not
  // account for the box, its pixels are kept, which takes the tick's own
  // picture too: the one that Drawn, the next Record or the next Back is
  // given.
  void Record(const RunFacts& facts, const TBitmap& before, const PictureBox& box,
              const PictureLooks& looks);
  // The newest tick's own picture, once drawn: only the pixels that differ
  // from the picture before it stay kept.
  void Drawn(const TBitmap& picture);
  // The parts of the newest tick's box that it can change, before Drawn: the
  // rest of the box stays as it was.
  const std::vector<PictureBox>& NewestParts() const { return Parts; }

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
  // One tick. Where the looks account for its whole box (ByLooks), no pixel
  // is kept: a move draws the parts again from the looks. Otherwise
  // Stretches holds the pixels that the tick changed, part by part (the box
  // is one part): the part's left, top, width and height and its number of
  // stretches, then its stretches, row after row, each along a row where the
  // colour before and the colour after are each one, as the number of
  // unchanged pixels of the part before it and its length less one, then the
  // palette indices of the two colours. Every number is in groups of seven
  // bits, lowest first, the high bit set on all but the last. When the
  // palette is full, Words holds every part's whole colours instead, before
  // and then after. Either way the tick's looks that are not on show are
  // ArcChanges and VertexChanges in the ranges given, or an entry of
  // WholeLooks where the looks could not be compared.
  struct PictureStep {
    PictureBox Box;
    bool ByLooks = false;
    std::vector<std::uint8_t> Stretches;
    std::vector<std::uint32_t> Words;
    std::uint32_t ArcsFrom = 0;
    std::uint32_t ArcsTo = 0;
    std::uint32_t VerticesFrom = 0;
    std::uint32_t VerticesTo = 0;
    std::int32_t WholeLooks = -1;
  };
  struct KeptArc {
    std::uint8_t Slot = 0;
    ArcLook Look;
  };
  struct KeptVertex {
    std::uint8_t Slot = 0;
    VertexLook Look;
  };
  // One tick's facts, short: the order is a prefix of the newest order and
  // the best path an entry of Bests.
  struct FactStep {
    std::uint8_t OrderCount = 0;
    bool Finished = false;
    std::int16_t Best = -1;
    std::vector<std::uint8_t> Frontier;
  };

  // Keeps the pixels that the newest tick changed, from its box as it was
  // before it and its own picture.
  void Finish(const TBitmap& after);
  static void PutPart(std::vector<std::uint8_t>& bytes, const PictureBox& part,
                      std::size_t stretches);
  void Put(const PictureStep& step, bool after, TBitmap& picture) const;
  void Exchange(PictureStep& step, bool after, TBitmap& picture);
  std::size_t PaletteIndex(std::uint32_t colour);

  RunFacts Newest;
  std::optional<PictureLooks> Looks;
  // How the shown tick's picture looks, from the first tick on.
  PictureLooks ShownLooks;
  std::vector<KeptArc> ArcChanges;
  std::vector<KeptVertex> VertexChanges;
  std::vector<PictureLooks> WholeLooks;
  std::optional<TImageList> NumberGlyphs;  // made for the first drawing
  std::vector<FactStep> Facts;  // by tick, 0 first
  std::vector<BestPathRecord> Bests;
  std::vector<PictureStep> Pictures;  // entry k - 1 for tick k
  std::vector<std::uint32_t> Palette;
  // The parts of the newest tick's box, and, where its pixels are kept, the
  // box as the picture before it had it, row after row, until its own
  // picture is known.
  std::vector<PictureBox> Parts;
  std::vector<std::uint32_t> Before;
  // The stretches being made, kept from one tick to the next.
  std::vector<std::uint8_t> StepScratch;
  std::vector<std::uint8_t> PartScratch;
  std::size_t LastIndex = 0;  // the palette entry found last
  bool NewestOpen = false;
  int ShownTick = 0;
};

}  // namespace grafwalk
