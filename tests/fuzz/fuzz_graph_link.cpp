// Any text as a link's fragment: what is read is a graph whose fragment is
// that very text, and what is refused leaves no graph behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/graph_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const grafwalk::LinkedGraph read = grafwalk::ReadGraphLink(text);
  if (read.Problem != grafwalk::LinkProblem::None) {
    if (read.Tables != grafwalk::GraphTables{} || grafwalk::LinkProblemText(read.Problem).empty()) {
      std::abort();
    }
    return 0;
  }
  if (grafwalk::GraphLinkFragment(read.Tables) != text) {
    std::abort();
  }
  return 0;
}
