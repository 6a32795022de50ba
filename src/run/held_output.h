// The first bytes of an output, held in memory until the output is written
// whole, so that an output that fits needs no work file.
#ifndef VERTO_RUN_HELD_OUTPUT_H_
#define VERTO_RUN_HELD_OUTPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace verto {

// How many output bytes the files being converted hold in memory at most,
// together: past it a file's lines go to its work file. The rest of a run
// takes about 4.5 MiB at its peak (the program, the keyword tables, a 64
// KiB read buffer, the waiting lines of at most a few hundred KiB), and
// the blocks hold at most a quarter MiB more than this, so a run stays
// near 13 MiB, under 16, while outputs of up to 8 MiB (sources of about 8
// MB) are written without a work file.
inline constexpr size_t kHeldOutputBudget = size_t{8} << 20;

// Bytes kept in blocks that are filled in turn and never moved or grown:
// holding more copies nothing already held (as a doubling string would).
class HeldOutput {
 public:
  // Appends `bytes` after those held. Bytes written in the room that
  // NewRoom handed out, just after those held, stay where they are (the
  // output lines are written there so that handing them out copies
  // nothing): they are only counted.
  void Add(std::string_view bytes) {
    if (!blocks_.empty()) {
      Block& last = blocks_.back();
      if (bytes.data() == end() && bytes.size() <= last.capacity - last.size) {
        last.size += bytes.size();
        bytes_ += bytes.size();
        return;
      }
    }
    while (!bytes.empty()) {
      if (blocks_.empty() || blocks_.back().size == blocks_.back().capacity) AddBlock();
      Block& block = blocks_.back();
      const size_t part = std::min(bytes.size(), block.capacity - block.size);
      std::memcpy(block.data.get() + block.size, bytes.data(), part);
      block.size += part;
      bytes_ += part;
      bytes.remove_prefix(part);
    }
  }
  // A new block's room, to write the next bytes in before they are added
  // (in place): empty when `bytes` would not fit in it. The room left in
  // the block before it is not used.
  std::span<char> NewRoom(size_t bytes) {
    if (bytes > (blocks_.empty() ? kFirstBlockBytes : kLargePageBytes)) return {};
    AddBlock();
    return {blocks_.back().data.get(), blocks_.back().capacity};
  }
  // Where the next byte would go in the last block (nullptr for none).
  const char* end() const {
    return blocks_.empty() ? nullptr : blocks_.back().data.get() + blocks_.back().size;
  }
  // The room after the bytes held in the last block.
  size_t room() const { return blocks_.empty() ? 0 : blocks_.back().capacity - blocks_.back().size; }
  // The memory the held bytes take: the blocks before the last whole (what
  // a block leaves unused is not used later), and the last one's bytes.
  size_t footprint() const {
    return bytes_ + unused_;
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
    unused_ = 0;
  }

 private:
  // The first block is small and of ordinary pages, touched only as they
  // are filled: most outputs fit in it. The later ones are large pages
  // where the system has them, each filled whole but the last: a large
  // page costs one fault where ordinary pages cost one for each 4 KiB
  // (2,000 for 8 MiB, as much time as writing the bytes to a file).
  static constexpr size_t kFirstBlockBytes = size_t{256} << 10;

  struct Release {
    bool large = false;
    void operator()(char* data) const {
      if (large) {
        ::operator delete(data, std::align_val_t{kLargePageBytes});
      } else {
        delete[] data;
      }
    }
  };
  struct Block {
    std::unique_ptr<char[], Release> data;
    size_t size = 0;
    size_t capacity = 0;
  };

  void AddBlock() {
    if (!blocks_.empty()) unused_ += blocks_.back().capacity - blocks_.back().size;
    // Neither is filled with zeros: every byte used is copied in first.
    if (blocks_.empty()) {
      char* data = new char[kFirstBlockBytes];
      blocks_.push_back({std::unique_ptr<char[], Release>(data, Release{false}), 0, kFirstBlockBytes});
      return;
    }
    char* data = static_cast<char*>(
        ::operator new(kLargePageBytes, std::align_val_t{kLargePageBytes}));
    AdviseLargePages(data, kLargePageBytes);
    blocks_.push_back({std::unique_ptr<char[], Release>(data, Release{true}), 0, kLargePageBytes});
  }

  std::vector<Block> blocks_;
  size_t bytes_ = 0;
  size_t unused_ = 0;  // left unused in the blocks before the last
};

}  // namespace verto

#endif  // VERTO_RUN_HELD_OUTPUT_H_
