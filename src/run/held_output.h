// The first bytes of an output, held in memory until the output is written
// whole, so that an output that fits needs no work file.
#ifndef VERTO_RUN_HELD_OUTPUT_H_
#define VERTO_RUN_HELD_OUTPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace verto {

// How many output bytes the files being converted hold in memory at most,
// together: past it a file's lines go to its work file. The rest of a run
// takes about 5 MiB at its peak (the program, the keyword tables, a 64 KiB
// read buffer, the waiting lines of at most a few hundred KiB), so with
// this a run stays near 13 MiB, under 16, while outputs of up to 8 MiB (a
// source of about 8 MB) are written without a work file.
inline constexpr size_t kHeldOutputBudget = size_t{8} << 20;

// Bytes kept in blocks that are filled in turn and never moved or grown:
// holding more copies nothing already held (as a doubling string would).
class HeldOutput {
 public:
  // Appends `bytes` after those held.
  void Add(std::string_view bytes) {
    while (!bytes.empty()) {
      if (blocks_.empty() || blocks_.back().size == blocks_.back().capacity) {
        // Not filled with zeros: every byte used is copied in first.
        const size_t capacity = std::max(kBlockBytes, bytes.size());
        blocks_.push_back({std::unique_ptr<char[]>(new char[capacity]), 0, capacity});
      }
      Block& block = blocks_.back();
      const size_t part = std::min(bytes.size(), block.capacity - block.size);
      std::memcpy(block.data.get() + block.size, bytes.data(), part);
      block.size += part;
      bytes_ += part;
      bytes.remove_prefix(part);
    }
  }
  // How many bytes are held.
  size_t bytes() const { return bytes_; }
  // The held bytes in order, a piece for each block.
  std::vector<std::string_view> Pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(blocks_.size());
    for (const Block& block : blocks_) pieces.emplace_back(block.data.get(), block.size);
    return pieces;
  }
  // Frees every block.
  void Clear() {
    blocks_.clear();
    bytes_ = 0;
  }

 private:
  // A block's size: the memory it takes is touched only as it is filled,
  // so a small output costs a few pages of it.
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  struct Block {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;
  };
  std::vector<Block> blocks_;
  size_t bytes_ = 0;
};

}  // namespace verto

#endif  // VERTO_RUN_HELD_OUTPUT_H_
