#include "core/name_table.h"

#include <atomic>
#include <cmath>

namespace verto {

uint64_t NewFilterStamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

bool IsPrime(int n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (int d = 3; d * d <= n; d += 2) {
    if (n % d == 0) return false;
  }
  return true;
}

int RandomPosition(int size, std::mt19937& random) {
  return std::uniform_int_distribution<int>(1, size)(random);
}

// Stores a name known to be absent from a table that has a free position.
void Insert(const std::string& name, NameTable& table, std::mt19937& random) {
  int i = NameHash(name, table.size);
  for (;;) {
    if (table.keys[i].empty()) {
      table.keys[i] = name;
      ++table.count;
      table.filter.Add(name);
      return;
    }
    if (table.links[i] != 0) {
      i = table.links[i];
      continue;
    }
    // This loop ends only because a position is free; the link to it is set here, and the next
    // pass stores the name there.
    int free;
    do {
      free = RandomPosition(table.size, random);
    } while (!table.keys[free].empty());
    table.links[i] = free;
    i = free;
  }
}

// The names are moved out before Reset wipes keys, links and filter; Insert then rebuilds them and
// the count, since home positions depend on the size.
void Grow(NameTable& table, std::mt19937& random) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(table.count));
  for (auto& key : table.keys) {
    if (!key.empty()) names.push_back(std::move(key));
  }
  table.Reset(TableSizeFor(2 * table.size));
  for (const auto& name : names) Insert(name, table, random);
}

}  // namespace

void NameTable::Reset(int table_size) {
  size = table_size;
  count = 0;
  filter.Clear();
  keys.assign(static_cast<size_t>(table_size) + 1, std::string());
  links.assign(static_cast<size_t>(table_size) + 1, 0);
}

int TableSizeFor(int n) {
  // 1.3 as a single-precision number, the product and sum taken exactly.
  const double c = static_cast<double>(1.3f);
  // For n = 14, 18.2 rounds to 18 and is made odd: 19 is prime and 19 % 4 is 3, so it is returned.
  int s = static_cast<int>(std::floor(c * n + 0.5));
  if (s % 2 == 0) ++s;
  if (s < 3) s = 3;
  for (int candidate = s;; candidate += 2) {
    if (candidate >= 7 && IsPrime(candidate) && (candidate % 4 == 3 || candidate > 2 * n)) {
      return candidate;
    }
  }
}

int NameHash(std::string_view name, int p) {
  // FNV-1a over 64 bits: a sum of 16 bits with its bytes exchanged gives
  // only a thousand or so values for names such as S0 to S63999, whose
  // chains then grow with the number of names; this spreads them over any
  // table size.
  uint64_t h = 0xCBF29CE484222325u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001B3u;
  }
  return static_cast<int>(h % static_cast<uint64_t>(p)) + 1;
}

void AddName(const std::string& name, NameTable& table, std::mt19937& random) {
  if (name.empty()) return;
  if (table.size == 0) table.Reset(TableSizeFor(1));
  if (FindName(name, table) != 0) return;
  if (table.count >= table.size) Grow(table, random);
  Insert(name, table, random);
}

namespace {

bool SameBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

int FindFilteredName(std::string_view name, const NameTable& table) {
  int i = NameHash(name, table.size);
  for (;;) {
    const std::string& key = table.keys[i];
    if (key.empty()) return 0;
    // Names are short: compared here, byte by byte, rather than by a call.
    if (key.size() == name.size() && SameBytes(key.data(), name.data(), name.size())) return i;
    i = table.links[i];
  }
}

}  // namespace verto
