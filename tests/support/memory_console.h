// A console in memory for the tests and the fuzzer.
#ifndef VERTO_TESTS_SUPPORT_MEMORY_CONSOLE_H_
#define VERTO_TESTS_SUPPORT_MEMORY_CONSOLE_H_

#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"

namespace verto::testing {

// A console that records what is written, for tests and the fuzzer;
// `terminal` stands for standard input and output alike.
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(std::string input = "", bool terminal = false)
      : input_(std::move(input)), terminal_(terminal) {}
  bool IsTerminal() override { return terminal_; }
  bool InputIsTerminal() override { return terminal_; }
  void Out(std::string_view text) override { out_.append(text); }
  void Err(std::string_view text) override { err_.append(text); }
  int ReadKey() override {
    if (next_ >= input_.size()) return -1;
    return static_cast<unsigned char>(input_[next_++]);
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::string input_;
  bool terminal_;
  size_t next_ = 0;
  std::string out_;
  std::string err_;
};

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_MEMORY_CONSOLE_H_
