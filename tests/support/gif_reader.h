/*
 * Reads a GIF file back through giflib, so that tests can check a written animation by its frames,
 * timing and colours. The first bytes are read directly, then giflib loads the whole file, and the
 * frames are painted in turn onto one screen that is copied after each. Results are returned by
 * value, with nothing left that points into giflib's memory.
 */
#pragma once

#include <gif_lib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace grafwalk::test {

// The part of the screen a frame covers; the comparison lets tests match all four values at once.
struct GifFrameBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const GifFrameBox&, const GifFrameBox&) = default;
};

// A GIF as giflib reads it, its frames laid one over the other as a viewer
// shows them.
struct ReadGif {
  // Set last, after everything is read. On failure Error holds giflib's text, and Version may
  // still be filled.
  bool Ok = false;
  std::string Error;
  std::string Version;           // the file's first six bytes, "GIF89a"
  std::vector<TColor> Palette;   // the global colour table
  bool LoopsForever = false;     // NETSCAPE2.0 with a repeat count of 0
  std::vector<TBitmap> Frames;
  std::vector<GifFrameBox> Boxes;
  std::vector<int> Delays;       // hundredths of a second
  std::vector<int> Disposals;
};

inline ReadGif ReadGifFile(const std::string& path) {
  ReadGif read;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char stamp[6] = {};
    // The count from fread is the length, so a file shorter than six bytes gives a shorter text.
    read.Version.assign(stamp, std::fread(stamp, 1, sizeof stamp, file));
    std::fclose(file);
  }
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    read.Error = GifErrorString(error);
    return read;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // Fetched before the close, which frees the structure holding it.
    read.Error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return read;
  }
  const ColorMapObject* global = gif->SColorMap;
  if (global != nullptr) {
    for (int i = 0; i < global->ColorCount; ++i) {
      const GifColorType c = global->Colors[i];
      read.Palette.push_back(RGB(c.Red, c.Green, c.Blue));
    }
  }
  TBitmap screen(gif->SWidth, gif->SHeight, clBlack);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // The loop extension takes two neighbouring blocks, the name and then the data, so the last
    // block is never tried as a name. The data is a 1 followed by the repeat count in two bytes.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
        read.LoopsForever = true;
      }
    }
    GraphicsControlBlock control{};
    // For a frame without a control block giflib gives a delay of 0 and -1 as the transparent
    // index, which no pixel equals.
    DGifSavedExtensionToGCB(gif, i, &control);
    read.Delays.push_back(control.DelayTime);
    read.Disposals.push_back(control.DisposalMode);
    const GifImageDesc& d = image.ImageDesc;
    read.Boxes.push_back({d.Left, d.Top, d.Width, d.Height});
    // A frame's own colour table takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : global;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        // A transparent pixel leaves what earlier frames painted there. The disposal mode is only
        // recorded, not applied.
        if (index != control.TransparentColor && map != nullptr && index < map->ColorCount) {
          const GifColorType c = map->Colors[index];
          screen.SetPixel(d.Left + x, d.Top + y, RGB(c.Red, c.Green, c.Blue));
        }
      }
    }
    read.Frames.push_back(screen);
  }
  // Frees the images and colour tables, so it has to follow the last use of them.
  DGifCloseFile(gif, &error);
  read.Ok = true;
  return read;
}

}  // namespace grafwalk::test
