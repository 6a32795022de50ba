// Writes a large QuickBASIC 4.5 binary save for the bench: a module and as
// many procedures as the size asks for, each of ordinary statements
// (assignments, PRINT, IF, FOR/NEXT, LOCATE, calls, comments, DIM).
//   verto_make_binary_save SIZE_MB OUTPUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/binary_save_builder.h"

namespace {

using verto::testing::BinarySaveBuilder;
using verto::testing::BinarySaveSection;

struct Names {
  std::vector<uint16_t> vars;
  uint16_t arr = 0, sub = 0;
};

// One line of the statement cycle.
void Statement(BinarySaveSection& s, const Names& n, size_t i) {
  uint16_t a = n.vars[i % n.vars.size()], b = n.vars[(i * 7 + 3) % n.vars.size()];
  uint16_t loop = n.vars[(i + n.vars.size() - 1) % n.vars.size()];  // the FOR variable of the line before
  switch (i % 10) {
    case 0:  // a = (b + 12) * 3
      s.Line(2).Op(0x000B, {b}).Int(12).Op(0x0100).Op(0x016E).Small(3).Op(0x0170).Op(0x000C, {a});
      break;
    case 1:  // PRINT "Total:"; a
      s.Line(2).String("Total:").Op(0x0095).Op(0x000B, {a}).Op(0x0096);
      break;
    case 2:  // IF a > b THEN a = b
      s.Line(2).Op(0x000B, {a}).Op(0x000B, {b}).Op(0x015F).Op(0x005D, {0}).Op(0x000B, {b}).Op(0x000C, {a});
      break;
    case 3:  // FOR a = 1 TO 10
      s.Line(2).Op(0x000B, {a}).Small(1).Small(10).Op(0x0056, {0, 0});
      break;
    case 4:  // arr(i) = b: NEXT i
      s.Line(4).Op(0x000B, {b}).Op(0x000B, {loop}).Op(0x000F, {1, n.arr}).Op(0x0006).Op(0x000B, {loop});
      s.Op(0x0066, {0, 0});
      break;
    case 5:  // LOCATE 5, 10: PRINT LEFT$("some text", a);
      s.Line(2).Op(0x0173).Small(5).Op(0x0173).Small(10).Op(0x00C1, {4}).Op(0x0006).String("some text");
      s.Op(0x000B, {a}).Op(0x012C).Op(0x0095).Op(0x0093);
      break;
    case 6:  // ' a comment at column 2
      s.Line(2).Comment(2, " keep the running totals up to date");
      break;
    case 7:  // Work a, b + 1   ' call
      s.Line(2).Op(0x000B, {a}).Op(0x000B, {b}).Small(1).Op(0x0100).Op(0x0038, {2, n.sub}).Comment(30, " call");
      break;
    case 8:  // IF a = 0 THEN (block) ... END IF
      s.Line(2).Op(0x000B, {a}).Small(0).Op(0x0103).Op(0x0061, {0});
      break;
    default:  // b = a MOD 7: END IF
      s.Line(4).Op(0x000B, {a}).Small(7).Op(0x016F).Op(0x000C, {b}).Line(2).Op(0x0050);
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: verto_make_binary_save SIZE_MB OUTPUT\n");
    return 2;
  }
  double megabytes = std::atof(argv[1]);
  BinarySaveBuilder b;
  Names n;
  for (const char* name : {"count", "total", "row", "col", "speed", "level", "score", "x", "y", "i", "j", "k"}) {
    n.vars.push_back(b.Name(name));
  }
  n.arr = b.Name("table");
  n.sub = b.Name("Work");
  BinarySaveSection& m = b.Module();
  m.Line().Comment(0, " A large program for the bench");
  m.Line().Op(0x017D, {0}).Op(0x0018).Int(100).Op(0x0010, {2, n.arr});
  m.Line().Op(0x000B, {n.vars[0]}).Op(0x0038, {1, n.sub});
  size_t procedures = static_cast<size_t>(megabytes * 1e6 / 60000) + 1;
  // Each procedure's stream stays below the 64 KiB a length word holds.
  const size_t kLines = 1700;
  for (size_t p = 0; p < procedures; ++p) {
    std::string name = "Proc" + std::to_string(p);
    uint16_t ref = b.Name(name);
    BinarySaveSection& s = b.Procedure(name);
    s.Line().Op(0x0076).Word(12).Words({ref, 0x0100, 1, n.vars[1], 0x0200, 1});
    for (size_t i = 0; i < kLines; ++i) Statement(s, n, i + p);
    s.Line().Op(0x0051);
  }
  std::ofstream out(argv[2], std::ios::binary);
  std::string bytes = b.Build();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
