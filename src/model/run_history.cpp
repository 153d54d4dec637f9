/*
 * Keeps a run as steps that can be undone and redone on a picture. Record appends the facts of a
 * tick and chooses how its picture is kept: as the looks that changed, or as pixels, for which
 * Finish later compares Before with the tick's own picture. Back and Forward both go through
 * Exchange, which swaps the step's looks with ShownLooks and then redraws the parts or lets Put
 * write the kept colours. Record, Finish and Exchange share Parts, so an open tick must be
 * finished before either of the others refills it.
 */
#include "model/run_history.h"

#include "picture/glyph_strip.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace grafwalk {

namespace {

// Palette indices are stored as single bytes, so 255 is the highest one, and PaletteIndex returns
// 256 itself to say that there is no room.
constexpr std::size_t kMaxColours = 256;
// A larger copy of a box before its tick, such as the whole picture, is not
// kept for the next tick.
constexpr std::size_t kKeptBeforeWords = 4096;

// The box cut to the picture, so that a history never reaches past it.
PictureBox Inside(const PictureBox& box, const TBitmap& picture) {
  PictureBox cut{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, picture.Width()),
                 std::min(box.Bottom, picture.Height())};
  // Each empty cut becomes the same default box, so that Record can compare boxes with == and
  // loops over its rows do nothing.
  return cut.Empty() ? PictureBox{} : cut;
}

// Seven bits a byte, lowest first: 300 gives 172 (its low bits 44 with the high bit set) and then
// 2.
void PutNumber(std::vector<std::uint8_t>& bytes, std::size_t number) {
  while (number >= 0x80) {
    bytes.push_back(static_cast<std::uint8_t>((number & 0x7F) | 0x80));
    number >>= 7;
  }
  bytes.push_back(static_cast<std::uint8_t>(number));
}

// Leaves at just past the number, so that calls in a row read one number after another. The bytes
// 172 and 2 give 44 + 2 * 128 = 300.
std::size_t TakeNumber(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
  std::size_t number = 0;
  for (int shift = 0; at < bytes.size(); shift += 7) {
    const std::uint8_t group = bytes[at++];
    number |= static_cast<std::size_t>(group & 0x7F) << shift;
    if ((group & 0x80) == 0) {
      break;
    }
  }
  return number;
}

// The first column from x on where the two rows differ, or width.
int NextDifference(const std::uint32_t* before, const std::uint32_t* after, int x, int width) {
  // Most of a box is unchanged: it is passed eight pixels at a time, in one
  // comparison of fixed size that the compiler makes a few wide ones.
  constexpr int kBlock = 8;
  while (x + kBlock <= width &&
         std::memcmp(before + x, after + x, kBlock * sizeof(std::uint32_t)) == 0) {
    x += kBlock;
  }
  // Finds the exact column inside the block that differed, or in a tail of fewer than eight
  // pixels. With width 20 and a difference at 13, the blocks stop at 8 and this loop goes on to
  // 13.
  while (x < width && before[x] == after[x]) {
    ++x;
  }
  return x;
}

bool Overlap(const PictureBox& a, const PictureBox& b) {
  // Right and Bottom are exclusive: boxes that only touch, one ending at 10 and the other starting
  // at 10, do not overlap.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

PictureBox Within(const PictureBox& box, const PictureBox& bounds) {
  const PictureBox cut{std::max(box.Left, bounds.Left), std::max(box.Top, bounds.Top),
                       std::min(box.Right, bounds.Right), std::min(box.Bottom, bounds.Bottom)};
  return cut.Empty() ? PictureBox{} : cut;
}

// Adds the box to parts, joined with every part it overlaps, so that no two
// parts share a pixel.
void AddPart(std::vector<PictureBox>& parts, PictureBox box) {
  if (box.Empty()) {
    return;
  }
  for (std::size_t i = 0; i < parts.size();) {
    if (Overlap(parts[i], box)) {
      box = UniteBoxes(box, parts[i]);
      parts[i] = parts.back();
      parts.pop_back();
      // The joined box is larger and may now reach parts already passed, so the search starts
      // again. It ends because each join takes one part away.
      i = 0;
    } else {
      ++i;
    }
  }
  parts.push_back(box);
}

// Looks are compared slot by slot, which needs equal counts; a different picture size rules the
// comparison out too.
bool SameShape(const PictureLooks& a, const PictureLooks& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Arcs.size() == b.Arcs.size() &&
         a.Vertices.size() == b.Vertices.size();
}

}  // namespace

void RunHistory::Begin(RunFacts atStart) {
  End();
  Newest = std::move(atStart);
  // Tick 0 has facts but no PictureStep, so Facts is one longer than Pictures. This entry also
  // makes Active() true.
  Facts.push_back({0, Newest.Finished, -1, {Newest.Frontier.begin(), Newest.Frontier.end()}});
}

// LastIndex may stay, since PaletteIndex checks it against the palette's size, and ShownLooks is
// set again by the first Record. The number glyphs are kept for the next run.
void RunHistory::End() {
  Newest = RunFacts{};
  Looks.reset();
  Facts.clear();
  Bests.clear();
  Pictures.clear();
  Palette.clear();
  Before.clear();
  Parts.clear();
  ArcChanges.clear();
  VertexChanges.clear();
  WholeLooks.clear();
  NewestOpen = false;
  ShownTick = 0;
}

void RunHistory::Record(const RunFacts& facts, const TBitmap& before, const PictureBox& box,
                        const PictureLooks& looks) {
  assert(Active() && AtNewest());
  // The picture before this tick is the previous tick's own picture, the one its open step still
  // waits for. This must come before Parts and Before are filled again.
  if (NewestOpen) {
    Finish(before);
  }
  FactStep step;
  step.OrderCount = static_cast<std::uint8_t>(std::min<std::size_t>(facts.Order.size(), 255));
  step.Finished = facts.Finished;
  step.Frontier.assign(facts.Frontier.begin(), facts.Frontier.end());
  if (facts.Best) {
    // Ticks in a row with the same best path share one entry of Bests.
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
  picture.ArcsFrom = static_cast<std::uint32_t>(ArcChanges.size());
  picture.VerticesFrom = static_cast<std::uint32_t>(VertexChanges.size());
  Parts.clear();
  // The first tick of a run has no looks to compare with: it keeps pixels, and a move over it
  // leaves ShownLooks as they are.
  const bool diffable = Looks && SameShape(*Looks, looks);
  if (diffable) {
    for (std::size_t n = 1; n < looks.Arcs.size(); ++n) {
      if (Looks->Arcs[n] != looks.Arcs[n]) {
        ArcChanges.push_back({static_cast<std::uint8_t>(n), Looks->Arcs[n]});
        // Both boxes count: the old look has to vanish from its place and the new one has to
        // appear in its own.
        AddPart(Parts, Within(UniteBoxes(Looks->Arcs[n].Box, looks.Arcs[n].Box), picture.Box));
      }
    }
    for (std::size_t n = 1; n < looks.Vertices.size(); ++n) {
      if (Looks->Vertices[n] != looks.Vertices[n]) {
        VertexChanges.push_back({static_cast<std::uint8_t>(n), Looks->Vertices[n]});
        AddPart(Parts,
                Within(UniteBoxes(Looks->Vertices[n].Box, looks.Vertices[n].Box), picture.Box));
      }
    }
  } else if (Looks) {
    // Without matching slots the complete looks from before the tick are kept, and a move swaps
    // them as a whole.
    picture.WholeLooks = static_cast<std::int32_t>(WholeLooks.size());
    WholeLooks.push_back(*Looks);
  }
  picture.ArcsTo = static_cast<std::uint32_t>(ArcChanges.size());
  picture.VerticesTo = static_cast<std::uint32_t>(VertexChanges.size());
  PictureBox covered;
  for (const PictureBox& part : Parts) {
    // Only the box around all the parts is compared with the tick's box. If the box spans columns
    // 0 to 40 and the parts reach only 30, something else changed there and the pixels are needed.
    covered = UniteBoxes(covered, part);
  }
  // Where the looks account for the whole box, a move draws the parts from
  // them again; otherwise the pixels are kept.
  picture.ByLooks = diffable && covered == picture.Box;
  if (!picture.ByLooks) {
    // Finish reads Before in the order of Parts, row after row, so the single part must be exactly
    // the box copied here. An empty box leaves both empty, and the step gets no stretches.
    Parts.clear();
    if (!picture.Box.Empty()) {
      Parts.push_back(picture.Box);
    }
    Before.clear();
    for (int y = picture.Box.Top; y < picture.Box.Bottom; ++y) {
      const std::uint32_t* row = before.Row(y);
      Before.insert(Before.end(), row + picture.Box.Left, row + picture.Box.Right);
    }
    NewestOpen = true;
  }
  Pictures.push_back(std::move(picture));
  ShownTick = Length();
  if (Looks) {
    *Looks = looks;
  } else {
    Looks = looks;
  }
  ShownLooks = looks;
}

void RunHistory::Drawn(const TBitmap& picture) {
  if (NewestOpen) {
    Finish(picture);
  }
}

// The palette is shared by all the ticks of a run and only grows until End, so indices already
// written in older steps stay valid.
std::size_t RunHistory::PaletteIndex(std::uint32_t colour) {
  // A tick's stretches mostly go between the same few colours.
  if (LastIndex < Palette.size() && Palette[LastIndex] == colour) {
    return LastIndex;
  }
  const auto found = std::find(Palette.begin(), Palette.end(), colour);
  if (found != Palette.end()) {
    LastIndex = static_cast<std::size_t>(found - Palette.begin());
    return LastIndex;
  }
  if (Palette.size() == kMaxColours) {
    return kMaxColours;
  }
  Palette.push_back(colour);
  LastIndex = Palette.size() - 1;
  return LastIndex;
}

// Turns the open step into stretches of one colour pair each, or into whole colours when the
// palette has no room. Before and Parts must still be as Record left them.
void RunHistory::Finish(const TBitmap& after) {
  assert(NewestOpen && !Pictures.empty());
  NewestOpen = false;
  PictureStep& step = Pictures.back();
  std::vector<std::uint8_t>& stretches = StepScratch;
  std::vector<std::uint8_t>& partStretches = PartScratch;
  stretches.clear();
  const std::uint32_t* was = Before.data();
  bool full = false;
  for (const PictureBox& part : Parts) {
    const int width = part.Right - part.Left;
    std::size_t count = 0;
    std::size_t unchanged = 0;
    partStretches.clear();
    for (int y = part.Top; y < part.Bottom && !full; ++y, was += width) {
      const std::uint32_t* now = after.Row(y) + part.Left;
      int x = 0;
      while (x < width) {
        const int start = NextDifference(was, now, x, width);
        // The count runs on over row ends. In a part 10 wide with changes at columns 3 to 5 of row
        // 0 and column 2 of row 1, the second stretch stores 4 + 2 = 6 unchanged pixels.
        unchanged += static_cast<std::size_t>(start - x);
        if (start == width) {
          break;
        }
        const std::uint32_t from = was[start];
        const std::uint32_t to = now[start];
        x = start + 1;
        // A stretch ends with its row at the latest, which lets Put fill it in one go.
        while (x < width && was[x] == from && now[x] == to) {
          ++x;
        }
        const std::size_t fromIndex = PaletteIndex(from);
        const std::size_t toIndex = PaletteIndex(to);
        if (fromIndex == kMaxColours || toIndex == kMaxColours) {
          full = true;
          break;
        }
        PutNumber(partStretches, unchanged);
        PutNumber(partStretches, static_cast<std::size_t>(x - start - 1));
        partStretches.push_back(static_cast<std::uint8_t>(fromIndex));
        partStretches.push_back(static_cast<std::uint8_t>(toIndex));
        unchanged = 0;
        ++count;
      }
    }
    if (full) {
      break;
    }
    if (count > 0) {
      PutPart(stretches, part, count);
      stretches.insert(stretches.end(), partStretches.begin(), partStretches.end());
    }
  }
  if (full) {
    // Every part whole, with no stretches: its colours before, then after.
    stretches.clear();
    step.Words.clear();
    // The comparison has moved this pointer on, so it goes back to the first part's first pixel.
    was = Before.data();
    for (const PictureBox& part : Parts) {
      PutPart(stretches, part, 0);
      const std::size_t area = static_cast<std::size_t>(part.Right - part.Left) *
                               static_cast<std::size_t>(part.Bottom - part.Top);
      step.Words.insert(step.Words.end(), was, was + area);
      was += area;
      for (int y = part.Top; y < part.Bottom; ++y) {
        const std::uint32_t* row = after.Row(y);
        step.Words.insert(step.Words.end(), row + part.Left, row + part.Right);
      }
    }
  }
  // Copied, not moved, so that the scratch buffer keeps its room for the next tick.
  step.Stretches.assign(stretches.begin(), stretches.end());
  if (Before.capacity() > kKeptBeforeWords) {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint32_t>().swap(Before);
  }
  if (StepScratch.capacity() > kKeptBeforeWords) {
    std::vector<std::uint8_t>().swap(StepScratch);
  }
}

void RunHistory::PutPart(std::vector<std::uint8_t>& bytes, const PictureBox& part,
                         std::size_t stretches) {
  PutNumber(bytes, static_cast<std::size_t>(part.Left));
  PutNumber(bytes, static_cast<std::size_t>(part.Top));
  PutNumber(bytes, static_cast<std::size_t>(part.Right - part.Left));
  PutNumber(bytes, static_cast<std::size_t>(part.Bottom - part.Top));
  PutNumber(bytes, stretches);
}

// Reads what Finish wrote, in the same order. Words that are not empty mark the whole-colour form,
// where each part takes two areas: its colours before, then those after.
void RunHistory::Put(const PictureStep& step, bool after, TBitmap& picture) const {
  const std::uint32_t* word = step.Words.data();
  for (std::size_t i = 0; i < step.Stretches.size();) {
    const int left = static_cast<int>(TakeNumber(step.Stretches, i));
    const int top = static_cast<int>(TakeNumber(step.Stretches, i));
    const int width = static_cast<int>(TakeNumber(step.Stretches, i));
    const int height = static_cast<int>(TakeNumber(step.Stretches, i));
    const std::size_t count = TakeNumber(step.Stretches, i);
    if (!step.Words.empty()) {
      const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
      const std::uint32_t* from = word + (after ? area : 0);
      for (int y = top; y < top + height; ++y, from += width) {
        std::copy(from, from + width, picture.Row(y) + left);
      }
      word += 2 * area;
      continue;
    }
    std::size_t at = 0;  // pixels of the part passed so far
    for (std::size_t n = 0; n < count; ++n) {
      at += TakeNumber(step.Stretches, i);
      const std::size_t length = TakeNumber(step.Stretches, i) + 1;
      const std::uint8_t fromIndex = step.Stretches[i];
      const std::uint8_t toIndex = step.Stretches[i + 1];
      i += 2;
      // Turns the running pixel count into a place: at 12 in a part 10 wide is row 1, column 2.
      const int y = top + static_cast<int>(at / static_cast<std::size_t>(width));
      const int x = left + static_cast<int>(at % static_cast<std::size_t>(width));
      std::uint32_t* const pixel = picture.Row(y) + x;
      std::fill(pixel, pixel + length, Palette[after ? toIndex : fromIndex]);
      at += length;
    }
  }
}

// The same swap serves both directions, since doing it twice restores the looks. The parts are
// taken before each swap, while both boxes are at hand, and joined so that none is drawn twice.
void RunHistory::Exchange(PictureStep& step, bool after, TBitmap& picture) {
  // The step's looks are those not on show: a move exchanges them with the
  // shown ones.
  Parts.clear();
  for (std::uint32_t i = step.ArcsFrom; i < step.ArcsTo; ++i) {
    ArcLook& shown = ShownLooks.Arcs[ArcChanges[i].Slot];
    AddPart(Parts, Within(UniteBoxes(shown.Box, ArcChanges[i].Look.Box), step.Box));
    std::swap(shown, ArcChanges[i].Look);
  }
  for (std::uint32_t i = step.VerticesFrom; i < step.VerticesTo; ++i) {
    VertexLook& shown = ShownLooks.Vertices[VertexChanges[i].Slot];
    AddPart(Parts, Within(UniteBoxes(shown.Box, VertexChanges[i].Look.Box), step.Box));
    std::swap(shown, VertexChanges[i].Look);
  }
  if (step.WholeLooks >= 0) {
    std::swap(ShownLooks, WholeLooks[static_cast<std::size_t>(step.WholeLooks)]);
  }
  // The looks are swapped for these steps too, because a later move that draws from looks needs
  // ShownLooks to match the shown tick.
  if (!step.ByLooks) {
    Put(step, after, picture);
    return;
  }
  if (!NumberGlyphs) {
    NumberGlyphs = MakeNumberGlyphs();
  }
  for (const PictureBox& part : Parts) {
    DrawGraf(ShownLooks, *NumberGlyphs, picture, part);
  }
}

std::optional<PictureBox> RunHistory::Back(TBitmap& picture) {
  if (!Active() || ShownTick == 0) {
    return std::nullopt;
  }
  // Only the newest tick can be open, and the caller's picture is then its own. Once Exchange has
  // changed the picture and Parts, the comparison could no longer be made.
  if (NewestOpen) {
    Finish(picture);
  }
  // Going back undoes the shown tick, so its own entry is used before the count drops; Forward
  // raises the count first and uses the entry of the tick it enters.
  PictureStep& step = Pictures[static_cast<std::size_t>(ShownTick - 1)];
  Exchange(step, false, picture);
  --ShownTick;
  return step.Box;
}

std::optional<PictureBox> RunHistory::Forward(TBitmap& picture) {
  // Past this check no step is open, since leaving the newest tick takes a Back, which finishes
  // it.
  if (!Active() || AtNewest()) {
    return std::nullopt;
  }
  ++ShownTick;
  PictureStep& step = Pictures[static_cast<std::size_t>(ShownTick - 1)];
  Exchange(step, true, picture);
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
  // With a count of 3 and a newest order of 4, 1, 7, 2 this tick's order is 4, 1, 7. It relies on
  // later ticks only adding to the order's end.
  facts.Order.assign(Newest.Order.begin(),
                     Newest.Order.begin() + std::min<std::size_t>(step.OrderCount,
                                                                  Newest.Order.size()));
  facts.Frontier.assign(step.Frontier.begin(), step.Frontier.end());
  if (step.Best >= 0) {
    facts.Best = Bests[static_cast<std::size_t>(step.Best)];
  }
  return facts;
}

// Kept data counts by its size, the working buffers by their capacity, since they hold on to
// memory while empty.
std::size_t RunHistory::Bytes() const {
  std::size_t bytes = Palette.size() * sizeof(std::uint32_t) +
                      Bests.size() * sizeof(BestPathRecord) +
                      Newest.Order.size() * sizeof(std::int32_t);
  bytes += ArcChanges.size() * sizeof(KeptArc) + VertexChanges.size() * sizeof(KeptVertex);
  for (const PictureLooks& looks : WholeLooks) {
    bytes += sizeof(PictureLooks) + looks.Arcs.size() * sizeof(ArcLook) +
             looks.Vertices.size() * sizeof(VertexLook);
  }
  for (const PictureStep& step : Pictures) {
    bytes += sizeof(PictureStep) + step.Stretches.size() + step.Words.size() * sizeof(std::uint32_t);
  }
  bytes += Before.capacity() * sizeof(std::uint32_t) + Parts.capacity() * sizeof(PictureBox) +
           StepScratch.capacity() + PartScratch.capacity();
  for (const FactStep& step : Facts) {
    bytes += sizeof(FactStep) + step.Frontier.size();
  }
  for (const BestPathRecord& best : Bests) {
    bytes += best.Vertices.size() * sizeof(std::int32_t);
  }
  return bytes;
}

}  // namespace grafwalk
