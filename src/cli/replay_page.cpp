/*
 * Turns a finished run and its picture deltas into one JSON object and puts that, with a style and
 * a script, into a page template. ReplayData calls a helper for each section, and they all append
 * to the same JsonWriter, so the order of calls is the order of the JSON. Pixels take a longer
 * path: Runs packs the palette indices, then Base64 makes the bytes into text that a JSON string
 * can hold.
 */
#include "cli/replay_page.h"

#include <optional>
#include <string_view>

#include "cli/json_writer.h"
#include "cli/replay/replay_assets.h"

namespace grafwalk::cli {

namespace {

// Takes three bytes at a time as a 24-bit group and writes it as four digits of six bits. A short
// last group is filled up with zero bits and '=': the single byte 0x4D gives digits 19 and 16, so
// "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four characters for every group begun, so the division must come first: 4 bytes give (4 + 2) /
  // 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += left > 1 ? kDigits[group >> 6 & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

// A box's indices as runs: the palette index, then the run's length less one
// in groups of seven bits, lowest first, the high bit set on all but the last.
std::vector<std::uint8_t> Runs(const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint8_t> runs;
  for (std::size_t i = 0; i < indices.size();) {
    std::size_t end = i + 1;
    while (end < indices.size() && indices[end] == indices[i]) {
      ++end;
    }
    runs.push_back(indices[i]);
    // A run of 300 equal indices has extra 299. Its low seven bits are 43, written as 0xAB with
    // the high bit set, and 299 >> 7 leaves 2, written as 0x02. A lone index has extra 0 and still
    // gets a length byte, so a reader can count on one after every index.
    std::size_t extra = end - i - 1;
    while (extra >= 0x80) {
      runs.push_back(static_cast<std::uint8_t>((extra & 0x7F) | 0x80));
      extra >>= 7;
    }
    runs.push_back(static_cast<std::uint8_t>(extra));
    i = end;
  }
  return runs;
}

// Each value is widened to 64 bits first, so one template serves palette entries and vertex
// numbers alike.
template <typename Number>
void Numbers(JsonWriter& json, const std::vector<Number>& values) {
  json.BeginArray();
  for (const Number value : values) {
    json.Value(static_cast<std::int64_t>(value));
  }
  json.EndArray();
}

void Pairs(JsonWriter& json, const std::vector<TreeArcPair>& pairs) {
  json.BeginArray();
  for (const TreeArcPair& pair : pairs) {
    json.BeginArray().Value(std::int64_t{pair.Parent}).Value(std::int64_t{pair.Child}).EndArray();
  }
  json.EndArray();
}

// The criterion and the end are written only for a path search, so a reader must look at "task"
// before it expects them.
void RunObject(JsonWriter& json, const RunResult& run) {
  const RunInputs& inputs = run.Inputs;
  const bool path = inputs.Task == RunTask::PathSearch;
  json.BeginObject();
  json.Key("task").Value(path ? "path" : "walk");
  json.Key("order").Value(inputs.Order == RunOrder::DepthFirst ? "depth" : "breadth");
  json.Key("start").Value(run.StartTop);
  if (path) {
    json.Key("criterion").Value(inputs.Criterion == PathCriterion::ByArcLength ? "length"
                                                                               : "count");
    json.Key("end").Value(run.EndTop);
  }
  json.EndObject();
}

// Leaves out whatever the tick did not do, so a tick without marks, arcs, a best path or the
// finish becomes an empty object.
void TickObject(JsonWriter& json, const TickRecord& tick) {
  json.BeginObject();
  if (!tick.Marked.empty()) {
    json.Key("marked");
    Numbers(json, tick.Marked);
  }
  if (!tick.NewArcs.empty()) {
    json.Key("new");
    Pairs(json, tick.NewArcs);
  }
  if (tick.Best) {
    json.Key("best").BeginObject().Key("path");
    Numbers(json, tick.Best->Vertices);
    json.Key("length").Value(std::int64_t{tick.Best->Length});
    json.Key("count").Value(std::int64_t{tick.Best->Count});
    json.EndObject();
  }
  if (tick.Finished) {
    json.Key("done").Value(true);
  }
  json.EndObject();
}

// The three lines beside the picture, as the model words them, for tick 0 and
// after every tick; a tick names only the lines that changed.
void TextsArray(JsonWriter& json, const RunResult& run) {
  json.BeginArray();
  std::optional<RunTexts> before;
  const auto add = [&](const RunFacts& facts) {
    const RunTexts texts = TextsOf(facts);
    json.BeginObject();
    // before is empty on the first call, so the first entry names all three lines and later
    // entries have something to differ from.
    if (!before || texts.Order != before->Order) {
      json.Key("order").Value(texts.Order);
    }
    if (!before || texts.Frontier != before->Frontier) {
      json.Key("frontier").Value(texts.Frontier);
    }
    if (!before || texts.Result != before->Result) {
      json.Key("result").Value(texts.Result);
    }
    json.EndObject();
    before = texts;
  };
  // The facts from the start go first, which puts the entry for tick n at index n. A tick that
  // changed no line still adds an empty object, or later entries would shift.
  add(run.AtStart);
  for (const RunFacts& facts : run.Facts) {
    add(facts);
  }
  json.EndArray();
}

// A frame holds only a box of the picture, so its own left, top, width and height are needed to
// place its indices in the whole.
void PicturesObject(JsonWriter& json, const PictureDeltas& pictures) {
  json.BeginObject();
  json.Key("width").Value(std::int64_t{pictures.Width()});
  json.Key("height").Value(std::int64_t{pictures.Height()});
  json.Key("palette");
  Numbers(json, pictures.Palette());
  json.Key("frames").BeginArray();
  for (const PictureDelta& delta : pictures.Deltas()) {
    json.BeginObject();
    json.Key("left").Value(std::int64_t{delta.Left});
    json.Key("top").Value(std::int64_t{delta.Top});
    json.Key("width").Value(std::int64_t{delta.Width});
    json.Key("height").Value(std::int64_t{delta.Height});
    json.Key("runs").Value(Base64(Runs(delta.Indices)));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// A traversal has no best path, so the three path keys are left out rather than written empty.
void ResultObject(JsonWriter& json, const RunResult& run) {
  json.BeginObject();
  json.Key("order");
  Numbers(json, run.Order);
  if (run.PathSearch()) {
    json.Key("path");
    Numbers(json, run.Best.Vertices);
    json.Key("length").Value(std::int64_t{run.Best.Length});
    json.Key("count").Value(std::int64_t{run.Best.Count});
  }
  json.EndObject();
}

// Puts text in place of the one marker in page.
void Fill(std::string& page, std::string_view marker, std::string_view text) {
  // Only the first match is replaced, and a page without the marker stays as it is.
  const std::size_t at = page.find(marker);
  if (at != std::string::npos) {
    page.replace(at, marker.size(), text);
  }
}

}  // namespace

std::string ReplayData(const RunResult& run, const PictureDeltas& pictures) {
  JsonWriter json;
  json.BeginObject();
  json.Key("run");
  RunObject(json, run);
  // Holds ticks only, while the texts and frames below also cover the state before the first tick:
  // a run of 3 ticks has 3 entries here and 4 in each of those.
  json.Key("ticks").BeginArray();
  for (const TickRecord& tick : run.Ticks) {
    TickObject(json, tick);
  }
  json.EndArray();
  json.Key("texts");
  TextsArray(json, run);
  json.Key("pictures");
  PicturesObject(json, pictures);
  json.Key("result");
  ResultObject(json, run);
  json.EndObject();
  return json.Text();
}

std::string ReplayPage(const RunResult& run, const PictureDeltas& pictures) {
  // A copy of the template, since Fill changes the page in place.
  std::string page(ReplayHtml());
  // The data goes in last, so that no marker can be found inside it.
  Fill(page, "@REPLAY_CSS@", ReplayCss());
  Fill(page, "@REPLAY_JS@", ReplayJs());
  Fill(page, "@REPLAY_DATA@", ReplayData(run, pictures));
  return page;
}

}  // namespace grafwalk::cli
