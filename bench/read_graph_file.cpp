// The reference for grafwalk-cli's start-up: a small C++ program that reads
// the graph file and prints how long it is, and does nothing else.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: read_graph_file FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (!in.eof()) {
    std::cerr << "read_graph_file: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::cout << text.size() << "\n";
  return 0;
}
