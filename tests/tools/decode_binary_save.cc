// A development tool: decodes binary saves and writes their text.
//   verto_decode_binary_save FILE            the text with CR LF to stdout
//   verto_decode_binary_save --check FILE... one line per file that fails
//   verto_decode_binary_save --time N FILE   decodes N times, prints the seconds
// Exit status 1 when a file is refused or has undecoded lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "qbsave/decoder.h"

namespace {

bool ReadFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

// Prints what is wrong with a decoded file; true when nothing is.
bool Report(const char* path, const verto::BinarySaveText& text) {
  if (!text.ok) {
    std::cerr << path << ": refused: " << text.error << "\n";
    return false;
  }
  for (size_t index : text.undecodedLines) {
    std::cerr << path << ":" << index + 1 << ": " << text.lines[index] << "\n";
  }
  return text.undecodedLines.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string bytes;
  if (argc >= 3 && std::string(argv[1]) == "--check") {
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
      if (!ReadFile(argv[i], bytes)) {
        std::cerr << argv[i] << ": cannot read\n";
        ++failed;
        continue;
      }
      if (!Report(argv[i], verto::DecodeBinarySave(bytes))) ++failed;
    }
    return failed == 0 ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[1]) == "--time") {
    int times = std::atoi(argv[2]);
    if (!ReadFile(argv[3], bytes) || times <= 0) return 2;
    size_t lines = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) lines += verto::DecodeBinarySave(bytes).lines.size();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    std::printf("%.4f\n", spent.count() / times);
    return lines > 0 ? 0 : 1;
  }
  if (argc != 2 || !ReadFile(argv[1], bytes)) {
    std::cerr << "usage: verto_decode_binary_save FILE | --check FILE... | --time N FILE\n";
    return 2;
  }
  verto::BinarySaveText text = verto::DecodeBinarySave(bytes);
  std::cout << text.lines.text();
  return Report(argv[1], text) ? 0 : 1;
}
