// A development tool: decodes binary saves and writes their text.
//   verto_decode_binary_save FILE            the text with CR LF to stdout
//   verto_decode_binary_save --check FILE... one line per file that fails
//   verto_decode_binary_save --time N FILE   decodes N times, prints the seconds
// Exit status 1 when a file is refused or has undecoded lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <iostream>
#include <string>

#include "qbsave/decoder.h"

namespace {

// A file's bytes, read in one call into storage that is not cleared first,
// so that timing a decode does not count writing the buffer twice.
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view view() const { return std::string_view(data.get(), size); }
};

bool ReadFile(const char* path, FileBytes& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.size = static_cast<size_t>(size);
    bytes.data = std::make_unique_for_overwrite<char[]>(bytes.size);
    ok = std::fread(bytes.data.get(), 1, bytes.size, file) == bytes.size;
  }
  std::fclose(file);
  return ok;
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
  FileBytes bytes;
  if (argc >= 3 && std::string(argv[1]) == "--check") {
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
      if (!ReadFile(argv[i], bytes)) {
        std::cerr << argv[i] << ": cannot read\n";
        ++failed;
        continue;
      }
      if (!Report(argv[i], verto::DecodeBinarySave(bytes.view()))) ++failed;
    }
    return failed == 0 ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[1]) == "--time") {
    int times = std::atoi(argv[2]);
    if (!ReadFile(argv[3], bytes) || times <= 0) return 2;
    size_t lines = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) lines += verto::DecodeBinarySave(bytes.view()).lines.size();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    std::printf("%.4f\n", spent.count() / times);
    return lines > 0 ? 0 : 1;
  }
  if (argc != 2 || !ReadFile(argv[1], bytes)) {
    std::cerr << "usage: verto_decode_binary_save FILE | --check FILE... | --time N FILE\n";
    return 2;
  }
  verto::BinarySaveText text = verto::DecodeBinarySave(bytes.view());
  std::cout << text.lines.text();
  return Report(argv[1], text) ? 0 : 1;
}
