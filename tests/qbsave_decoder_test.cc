// Whole files: the versions read and refused, the name table walk, the
// section chain and its trailers, the lines that cannot be decoded and the
// damaged files that are refused with the offset of the damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbsave/decoder.h"
#include "qbsave/literals.h"
#include "support/binary_save_builder.h"
#include "support/binary_save_check.h"

namespace verto::testing {
namespace {

// A module of two lines, `x = 1` and `END`.
BinarySaveBuilder TwoLines(BinarySaveVersion version = BinarySaveVersion::kQB45) {
  // The builder lays the bytes out for the version passed in, so the same two lines serve as a
  // readable file and as one to refuse. Callers may also bend the returned builder before Build,
  // as the damage cases do with SetLength.
  BinarySaveBuilder b(version);
  uint16_t x = b.Name("x");
  // Operands come before the opcode that uses them: Small(1) pushes 1, then 000C takes it off the
  // stack and assigns it to the name whose ref follows.
  b.Module().Line().Small(1).Op(0x000C, {x}).Line().Op(0x004E);
  return b;
}

// Words in the file are little-endian: 0x7000 is stored as 00 70. Both at and at + 1 must lie
// inside bytes, since nothing here grows the string.
void PutWordAt(std::string& bytes, size_t at, uint16_t word) {
  bytes[at] = static_cast<char>(word & 0xFF);
  bytes[at + 1] = static_cast<char>(word >> 8);
}

TEST(QbsaveDecoder, ReadsQuickBasic45And71AndRefusesOtherVersionsByName) {
  for (BinarySaveVersion v : {BinarySaveVersion::kQB45, BinarySaveVersion::kQBX71}) {
    BinarySaveText text = DecodeBinarySave(TwoLines(v).Build());
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.version, v);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"x = 1", "END"}));
  }
  struct Refusal {
    std::string bytes;
    BinarySaveVersion version;
    const char* named;
  };
  // The literal "\xFC\x05\x05rest" is split correctly only because r is not a hex digit; a text
  // starting with a to f would be swallowed by the last escape. FC alone is already taken for a
  // binary save of unknown version, while text without it, or no bytes at all, gives kNone.
  const Refusal refusals[] = {
      {TwoLines(BinarySaveVersion::kQB40).Build(), BinarySaveVersion::kQB40, "QuickBASIC 4.0"},
      {TwoLines(BinarySaveVersion::kPDS70).Build(), BinarySaveVersion::kPDS70, "QuickBASIC Extended 7.0"},
      {TwoLines(BinarySaveVersion::kLater).Build(), BinarySaveVersion::kLater, "a later Microsoft BASIC"},
      {"\xFC\x05\x05rest", BinarySaveVersion::kUnknown, "an unknown version"},
      {"\xFC", BinarySaveVersion::kUnknown, "an unknown version"},
      {"PRINT 1\r\n", BinarySaveVersion::kNone, "not a binary save"},
      {"", BinarySaveVersion::kNone, "not a binary save"},
  };
  for (const Refusal& r : refusals) {
    BinarySaveText text = DecodeBinarySave(r.bytes);
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.version, r.version);
    EXPECT_NE(text.error.find(r.named), std::string::npos) << text.error;
    EXPECT_TRUE(text.lines.empty());
  }
  // Being recognised is not being readable: 7.0 is identified and named in its refusal, yet this
  // predicate must be false for it.
  EXPECT_FALSE(IsReadableBinarySave(BinarySaveVersion::kPDS70));
  EXPECT_EQ(BinarySaveVersionName(BinarySaveVersion::kQBX71), "QuickBASIC Extended 7.1");
}

TEST(QbsaveDecoder, NamesPrintFromTheirEntriesAndLineNumbersInDecimal) {
  BinarySaveBuilder b;
  b.Name("unused");  // the table keeps names the program no longer has
  uint16_t mixed = b.Name("MixedCase");
  uint16_t line = b.LineNumber(65000);
  // The line header 0004 and the GOTO share one ref to the same table entry. 65000 is above 32767,
  // so a signed 16-bit reading would print a negative number in both places.
  b.Module().Op(0x0004, {0, line}).Small(3).Op(0x000C, {mixed}).Line().Op(0x005B, {line});
  BinarySaveText text = DecodeBinarySave(b.Build());
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.lines, (std::vector<std::string>{"65000 MixedCase = 3", "GOTO 65000"}));
}

TEST(QbsaveDecoder, ANameRefOffAnEntryMarksItsLineAndDecodingGoesOn) {
  BinarySaveBuilder b;
  uint16_t x = b.Name("x");
  // The first entry's ref is 0x56, so x + 1 is 0x57, a place inside the entry and not its start.
  // That is the 0057 the message must name.
  b.Module().Line().Small(1).Op(0x000C, {static_cast<uint16_t>(x + 1)}).Line().Small(2).Op(0x000C, {x});
  BinarySaveText text = DecodeBinarySave(b.Build());
  ASSERT_TRUE(text.ok) << text.error;
  ASSERT_EQ(text.lines.size(), 2u);
  // rfind with position 0 can match only at the start, so this checks that the line begins with
  // the marker.
  EXPECT_EQ(text.lines[0].rfind(kUndecoded, 0), 0u) << text.lines[0];
  EXPECT_NE(text.lines[0].find("name ref 0057"), std::string::npos) << text.lines[0];
  EXPECT_EQ(text.lines[1], "x = 2");
  // The indices are zero-based positions in text.lines, so the first line is 0.
  EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0}));
}

TEST(QbsaveDecoder, AnUnknownOpcodeMarksItsLineAndDecodingResumesAtTheNextLine) {
  // No names: the module's stream starts at 28 + 0x56 + 2; the unknown
  // opcode follows the first line header.
  BinarySaveBuilder b;
  // The two words after 03FF stand for operands of unknown length. Neither looks like a line
  // header, so skipping runs over them to the real header before END. The opcode's offset is 28 +
  // 0x56 + 2 = 0x74 for the stream, plus 2 for the line header: 0x76.
  b.Module().Line().Op(0x03FF).Words({0x1234, 0xABCD}).Line().Op(0x004E);
  BinarySaveText text = DecodeBinarySave(b.Build());
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.lines, (std::vector<std::string>{std::string(kUndecoded) + "opcode 03FF at offset 0076)", "END"}));
  EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0}));

  // A 7.1 opcode is unknown to 4.5.
  BinarySaveBuilder old;
  old.Module().Line().Small(1).Op(0x0195).Line().Op(0x004E);
  text = DecodeBinarySave(old.Build());
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_NE(text.lines[0].find("opcode 0195"), std::string::npos) << text.lines[0];

  // When the words skipped hold a word that looks like a line header, the
  // lines no longer match the trailer: the file is refused and says so.
  BinarySaveBuilder lost;
  // Same shape as the first case, but the skipped words now include a false line header. The count
  // of lines then disagrees with the trailer, and that turns a marked line into a refused file.
  lost.Module().Line().Op(0x03FF).Words({0x0400, 0x0800}).Line().Op(0x004E);
  text = DecodeBinarySave(lost.Build());
  EXPECT_FALSE(text.ok);
  EXPECT_NE(text.error.find("framing was lost at offset 0076"), std::string::npos) << text.error;
}

TEST(QbsaveDecoder, ExpressionsPastAnyLineOfTheEditorMarkTheLineAndDecodingGoesOn) {
  // Each operator copies its operands: nested deep enough, a few kilobytes
  // of stream would build gigabytes. Past 64 KB the line is marked and the
  // rest of it skipped, whichever way the nesting runs.
  struct Nesting {
    const char* what;
    std::function<void(BinarySaveSection&, uint16_t)> write;
  };
  // Each case leaves exactly one value on the stack for the assignment that follows, so the size
  // limit is the only thing wrong with the line. The finished text would fit: 2000 pairs of
  // brackets around 16 letters make 4016 bytes. It is the copies made on the way that pass 64 KB.
  const Nesting cases[] = {
      {"a + a + a ...", [](BinarySaveSection& s, uint16_t a) {
         s.Op(0x000B, {a});
         for (int i = 0; i < 2000; ++i) s.Op(0x000B, {a}).Op(0x0100);
       }},
      {"((((a))))", [](BinarySaveSection& s, uint16_t a) {
         s.Op(0x000B, {a});
         for (int i = 0; i < 2000; ++i) s.Op(0x016E);
       }},
      {"a + (a + (a ...))", [](BinarySaveSection& s, uint16_t a) {
         for (int i = 0; i < 2000; ++i) s.Op(0x000B, {a});
         // 2000 operands need 1999 operators, hence the start at 1. The names alone take 32000
         // bytes, so the limit is passed only once the operators begin to copy.
         for (int i = 1; i < 2000; ++i) s.Op(0x0100);
       }},
  };
  for (const Nesting& c : cases) {
    BinarySaveBuilder b;
    uint16_t a = b.Name("abcdefghijklmnop");
    BinarySaveSection& s = b.Module();
    s.Line();
    c.write(s, a);
    s.Op(0x000C, {a}).Line().Op(0x004E);
    BinarySaveText text = DecodeBinarySave(b.Build());
    ASSERT_TRUE(text.ok) << c.what << ": " << text.error;
    ASSERT_EQ(text.lines.size(), 2u) << c.what;
    // Only the start of the message is compared, because the offset that follows depends on the
    // nesting.
    EXPECT_EQ(text.lines[0].rfind(std::string(kUndecoded) + "the expressions of the line pass 65536 bytes", 0), 0u)
        << c.what << ": " << text.lines[0];
    EXPECT_EQ(text.lines[1], "END") << c.what;
    EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0})) << c.what;
  }
}

TEST(QbsaveDecoder, TheLimitOfALinesExpressionsCountsEveryCopy) {
  // Expressions of short operands are written over them, but the limit
  // counts each result as a copy after its operands: 35 bytes for each
  // `abcdefgh + abcdefgh` left on the stack, so the 1,873rd passes 64 KB,
  // and the message names the offset of its operator.
  BinarySaveBuilder b;
  const uint16_t a = b.Name("abcdefgh");
  BinarySaveSection& s = b.Module();
  s.Line();
  // Each round leaves its sum on the stack, so the bytes counted never shrink. 2500 rounds go well
  // past the 1,873rd, and the line is marked before the leftover sums could be reported at the
  // statement end.
  for (int i = 0; i < 2500; ++i) s.Op(0x000B, {a}).Op(0x000B, {a}).Op(0x0100);
  s.Op(0x000C, {a}).Line().Op(0x004E);
  const std::string bytes = b.Build();
  // The ten bytes of one round as they lie in the file: two name pushes of four bytes each, then
  // the operator. The array holds zero bytes, so the search needs the explicit size and not a C
  // string.
  const char sum[] = {0x0B, 0x00, static_cast<char>(a & 0xFF), static_cast<char>(a >> 8),
                      0x0B, 0x00, static_cast<char>(a & 0xFF), static_cast<char>(a >> 8), 0x00, 0x01};
  const size_t first = bytes.find(std::string_view(sum, sizeof sum));
  ASSERT_NE(first, std::string::npos);
  // 1872 rounds count 1872 * 35 = 65520 bytes. The next two operands add 16 and reach 65536
  // exactly, which is still allowed; the operator's 19-byte result passes it. That operator lies 8
  // bytes into its round.
  const size_t passing = first + 1872 * sizeof sum + 8;
  BinarySaveText text = DecodeBinarySave(bytes);
  ASSERT_TRUE(text.ok) << text.error;
  ASSERT_EQ(text.lines.size(), 2u);
  EXPECT_EQ(text.lines[0], std::string(kUndecoded) + "the expressions of the line pass 65536 bytes at offset " +
                               qbsave::HexWord(passing) + ")");
  EXPECT_EQ(text.lines[1], "END");
}

TEST(QbsaveDecoder, TheStackMustBeEmptyAtEveryStatementEnd) {
  BinarySaveBuilder b;
  uint16_t x = b.Name("x");
  // Two values are pushed and the assignment takes one, so one remains when 0006 ends the
  // statement. Each call to Module adds to the same section, which is how the three statements
  // build three lines.
  b.Module().Line().Small(1).Small(2).Op(0x000C, {x}).Op(0x0006).Op(0x004E);  // one left over
  b.Module().Line().Op(0x0100).Op(0x000C, {x});                              // underflow
  b.Module().Line().Small(3).Op(0x000C, {x});
  BinarySaveText text = DecodeBinarySave(b.Build());
  ASSERT_TRUE(text.ok) << text.error;
  ASSERT_EQ(text.lines.size(), 3u);
  EXPECT_NE(text.lines[0].find("the stack holds 1 entries at the statement end"), std::string::npos) << text.lines[0];
  EXPECT_NE(text.lines[1].find("fewer than 2 operands for opcode 0100"), std::string::npos) << text.lines[1];
  // The third line decodes only if the stack is emptied after a marked line; the value left by the
  // first must not reach it.
  EXPECT_EQ(text.lines[2], "x = 3");
  EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0, 1}));
}

TEST(QbsaveDecoder, DamagedFilesAreRefusedWithTheOffsetOfTheDamage) {
  struct Damage {
    const char* what;
    std::function<std::string()> bytes;
    const char* says;
  };
  // Unlike a bad opcode, which costs one line, each of these breaks the framing of the file, so
  // the whole decode must fail. Offsets in the expected messages follow from the builder's layout
  // and shift if a name or a line is added to TwoLines.
  const Damage damages[] = {
      {"cut inside the header", [] { return TwoLines().Build().substr(0, 20); }, "ends inside its header"},
      {"code reference past the end",
       [] {
         std::string bytes = TwoLines().Build();
         // Offset 26 is 0x1A, the last word of the 28-byte header.
         PutWordAt(bytes, 26, 0x7000);
         return bytes;
       },
       "code reference 7000 at offset 001A points past the end"},
      {"name table end inside an entry",
       [] {
         std::string bytes = TwoLines().Build();
         // The word at 0x52 of the table holds its end. Set to 0x58 it puts the end at 28 + 0x58 =
         // 0x74, only two bytes after the entry for x starts at 0x72.
         PutWordAt(bytes, 28 + 0x52, 0x0058);
         return bytes;
       },
       "the name entry at offset 0072 runs past the table's end at 0074"},
      {"trailer cut", [] { std::string b = TwoLines().Build(); return b.substr(0, b.size() - 3); },
       "cut short by the end of the file"},
      {"stream longer than the file",
       [] {
         BinarySaveBuilder b = TwoLines();
         b.Module().SetLength(0x4000);
         return b.Build();
       },
       "declares a stream of 16384 bytes"},
      {"stream shorter than it is: the rest does not frame as a procedure",
       [] {
         BinarySaveBuilder b = TwoLines();
         // The stream starts at 0x79, so a length of 8 ends it at 0x81. The 16 bytes after that
         // are taken as the trailer, and the leftover from 0x91 is read as a procedure.
         b.Module().SetLength(8);
         return b.Build();
       },
       "the procedure section at offset 0091"},
      {"stream cut before its end pair",
       [] {
         BinarySaveBuilder b = TwoLines();
         // The two lines take 12 bytes, so without the end pair the stream stops at 0x79 + 12 =
         // 0x85.
         b.Module().OmitEnd();
         return b.Build();
       },
       "the module section ends at offset 0085 without its end pair"},
      {"end pair before the declared end",
       [] {
         BinarySaveBuilder b = TwoLines();
         b.Module().SetLength(18);
         // The two zero bytes make up for the longer declared length; without them the file could
         // be refused for being too short before the early end pair is noticed.
         return b.Build() + std::string(2, '\0');
       },
       "comes before the stream's declared end"},
      {"line count off the trailer",
       [] {
         BinarySaveBuilder b = TwoLines();
         b.Module().SetLineCount(3);
         return b.Build();
       },
       "has 2 lines, but its trailer at offset"},
      {"a stream that does not start with a line header",
       [] {
         BinarySaveBuilder b;
         b.Module().Op(0x004E);
         return b.Build();
       },
       "does not start with a line header"},
      {"operands past the stream's end",
       [] {
         BinarySaveBuilder b;
         // OmitEnd matters here: with the end pair left out, nothing of the stream follows the
         // word 40.
         b.Module().Line().Op(0x016D).Word(40).OmitEnd();
         return b.Build();
       },
       "run past the stream's end"},
      {"a procedure preamble cut short",
       [] { return TwoLines().Build() + std::string("\0\x09\0Na", 5); }, "cut short in its preamble"},
  };
  for (const Damage& d : damages) {
    BinarySaveText text = DecodeBinarySave(d.bytes());
    EXPECT_FALSE(text.ok) << d.what;
    // The case's description is printed on failure, since all the damages share this one check.
    EXPECT_NE(text.error.find(d.says), std::string::npos) << d.what << ": " << text.error;
  }
}

}  // namespace
}  // namespace verto::testing
