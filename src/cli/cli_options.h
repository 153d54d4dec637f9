#pragma once

#include <optional>
#include <string>
#include <vector>

#include "search/run_setup.h"

namespace grafwalk::cli {

struct Options {
  RunInputs Inputs;
  bool Trace = false;
  bool Json = false;
  bool Steps = false;
  bool PictureOnly = false;
  // Every picture written labels its arcs with their lengths.
  bool Lengths = false;
  std::string PngFile;
  std::string FramesDir;
  std::string GifFile;
  int FrameDelay = 300;  // ms per GIF frame
  std::string HtmlFile;
  std::string GraphFile;
};

enum class ParseStatus { Run, Help, Version, Error };

struct ParseResult {
  ParseStatus Status = ParseStatus::Error;
  Options Parsed;
  std::string Error;
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace grafwalk::cli
