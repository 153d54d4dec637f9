/*
 * Encodes the pictures of a run as a looping GIF with giflib, wholly in memory, before any of it
 * goes to a file. WriteGif and ReplayGifBytes both get their bytes from GifBytes, which rejects an
 * empty run and leaves the encoding to Encode. Encode follows the order the format demands: screen
 * and shared colour table, loop extension, then for each frame its control extension, its box and
 * its rows. A failure travels up as a text, and nullopt means success.
 */
#include "cli/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "cli/output_file.h"

namespace grafwalk::cli {

namespace {

// Closes the file on Encode's early returns, where the reason for failing is already known, so the
// error of the close itself is dropped.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct MapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::string GifError(GifFileType* gif) { return GifErrorString(gif->Error); }

// giflib hands the file's bytes here, to be kept until they are all made.
int Append(GifFileType* gif, const GifByteType* data, int size) {
  // An exception must not pass through giflib's C code, so running out of memory is told by a
  // count short of size, which stands for a failed write.
  try {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data),
                                                      static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return size;
}

// The colour table's size must be a power of two; the spare entries repeat
// the first colour, so that the table holds no colour the pictures lack.
std::unique_ptr<ColorMapObject, MapFreer> ColourMap(const std::vector<TColor>& palette) {
  // Five colours, for example, give a table of 8, whose last three entries repeat palette[0]; the
  // palette must therefore hold at least one colour.
  int size = 2;
  while (size < static_cast<int>(palette.size())) {
    size *= 2;
  }
  std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(size, nullptr));
  if (!map) {
    return map;
  }
  for (int i = 0; i < size; ++i) {
    // Red is read from bits 16 to 23, green from 8 to 15 and blue from the lowest byte: 0xFF8000
    // becomes 255, 128, 0.
    const TColor colour = palette[static_cast<std::size_t>(i) < palette.size() ? i : 0];
    map->Colors[i] = {static_cast<GifByteType>(colour >> 16 & 0xFF),
                      static_cast<GifByteType>(colour >> 8 & 0xFF),
                      static_cast<GifByteType>(colour & 0xFF)};
  }
  return map;
}

// The identifier block must be exactly 11 bytes, hence sizeof less the closing zero. In the data
// block, 1 marks the loop setting and the two zeros are the low and high byte of the repeat count.
bool PutLoopForever(GifFileType* gif) {
  static constexpr char kApplication[] = "NETSCAPE2.0";
  static constexpr std::array<GifByteType, 3> kLoops = {1, 0, 0};  // 0 repeats: for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kApplication - 1, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, kLoops.size(), kLoops.data()) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The delay is in hundredths of a second. The control extension goes first because it applies to
// the image that follows it.
bool PutFrame(GifFileType* gif, const PictureDelta& delta, int delay) {
  GraphicsControlBlock control{};
  // The old picture must stay on the screen, since the next frame covers only its own box.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  EGifGCBToExtension(&control, extension.data());
  // No interlacing and no colour table of its own: the frame's indices refer to the shared table.
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) !=
          GIF_OK ||
      EGifPutImageDesc(gif, delta.Left, delta.Top, delta.Width, delta.Height, false, nullptr) !=
          GIF_OK) {
    return false;
  }
  // giflib takes the rows without const, though it only reads them.
  std::vector<GifPixelType> row(static_cast<std::size_t>(delta.Width));
  for (int y = 0; y < delta.Height; ++y) {
    // The indices lie row after row without padding: with a width of 10, row 2 starts at index 20.
    const auto begin = delta.Indices.begin() + static_cast<std::ptrdiff_t>(y) * delta.Width;
    std::copy(begin, begin + delta.Width, row.begin());
    if (EGifPutLine(gif, row.data(), delta.Width) != GIF_OK) {
      return false;
    }
  }
  return true;
}

// Makes the file in memory, through giflib.
std::optional<std::string> Encode(const PictureDeltas& pictures, int frameDelay,
                                  std::string& bytes) {
  int error = 0;
  // Append gets &bytes back as UserData, so the string must outlive the handle, whose closing may
  // still write to it.
  GifHandle gif(EGifOpen(&bytes, &Append, &error));
  if (!gif) {
    return std::string(GifErrorString(error));
  }
  const auto map = ColourMap(pictures.Palette());
  if (!map) {
    return std::string("no memory for the colour table");
  }
  // Extensions belong to GIF89a, and the version must be set before the screen descriptor, which
  // writes the file's header.
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), pictures.Width(), pictures.Height(), 8, 0, map.get()) !=
          GIF_OK ||
      !PutLoopForever(gif.get())) {
    return GifError(gif.get());
  }
  const std::vector<PictureDelta>& deltas = pictures.Deltas();
  for (std::size_t i = 0; i < deltas.size(); ++i) {
    const int delay = GifDelay(i + 1 == deltas.size() ? kLastFrameHold : frameDelay);
    if (!PutFrame(gif.get(), deltas[i], delay)) {
      return GifError(gif.get());
    }
  }
  // The handle is released first so that GifCloser does not close the file a second time. This
  // close writes the end of the file and can still fail, so its result counts.
  if (EGifCloseFile(gif.release(), &error) != GIF_OK) {
    return std::string(GifErrorString(error));
  }
  return std::nullopt;
}

}  // namespace

// 300 ms gives 305 / 10 = 30, and 14 ms gives 1, raised to 2. The inner clamp comes before the
// addition, so a huge value cannot overflow.
int GifDelay(int milliseconds) {
  constexpr int kShortest = 2;
  constexpr int kLongest = kLongestFrameDelay / 10;
  return std::clamp((std::clamp(milliseconds, 0, kLongestFrameDelay) + 5) / 10, kShortest,
                    kLongest);
}

std::optional<std::string> GifBytes(const PictureDeltas& pictures, int frameDelay,
                                    std::string& bytes) {
  bytes.clear();
  if (pictures.Deltas().empty()) {
    return std::string("no pictures");
  }
  // A failure partway leaves the frames written so far in bytes, so they are cleared again.
  if (auto failure = Encode(pictures, frameDelay, bytes)) {
    bytes.clear();
    return failure;
  }
  return std::nullopt;
}

// The path is not touched until the whole GIF is made, so a failed encoding leaves an existing
// file as it was.
std::optional<std::string> WriteGif(const PictureDeltas& pictures, int frameDelay,
                                    const std::string& path) {
  std::string bytes;
  if (auto failure = GifBytes(pictures, frameDelay, bytes)) {
    return "cannot write " + path + ": " + *failure;
  }
  return WriteOutput(path, bytes);
}

ReplayBytes ReplayGifBytes(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                           int frameDelay) {
  return MakeReplay(
      graph, inputs, lengths,
      [frameDelay](const RunResult&, const PictureDeltas& pictures, std::string& bytes) {
        return GifBytes(pictures, frameDelay, bytes);
      });
}

}  // namespace grafwalk::cli
