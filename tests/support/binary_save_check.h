// The binary save fuzzer's input form and the properties every decoded file
// has, shared by the fuzzer and its regression test.
#ifndef VERTO_TESTS_SUPPORT_BINARY_SAVE_CHECK_H_
#define VERTO_TESTS_SUPPORT_BINARY_SAVE_CHECK_H_

#include <string>
#include <string_view>

#include "qbsave/decoder.h"

namespace verto::testing {

// The start of the comment an undecoded line is written as.
inline constexpr std::string_view kUndecoded = "'VERTO Ver 2 Comment: this line could not be decoded (";

// A file from fuzz input. The first byte chooses the version (bit 0: 7.1)
// and the form (bit 1: the rest is the file after the header, as it stands;
// otherwise it is the code, cut into a module and procedure sections at
// each FF FE, behind a name table of a few names).
std::string BinarySaveFromFuzzInput(std::string_view input);

// What is wrong with a decoded file, or "" when nothing is: a refusal says
// why, every undecoded line is the comment that says so and is listed in
// order, no line holds a line end, and the text stays in proportion to the
// file's size.
std::string BrokenDecodingProperty(const BinarySaveText& text, size_t fileSize);

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_BINARY_SAVE_CHECK_H_
