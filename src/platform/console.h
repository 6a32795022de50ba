// The console: standard output and error, the cursor, one key of input.
#ifndef VERTO_PLATFORM_CONSOLE_H_
#define VERTO_PLATFORM_CONSOLE_H_

#include <string>
#include <string_view>

namespace verto {

class Console {
 public:
  virtual ~Console() = default;
  // True when standard output is a terminal, so a count may be redrawn in
  // place.
  virtual bool IsTerminal() = 0;
  // True when standard input is a terminal, so a question can be answered.
  virtual bool InputIsTerminal() = 0;
  // Writes to standard output.
  virtual void Out(std::string_view text) = 0;
  // Writes to standard error.
  virtual void Err(std::string_view text) = 0;
  // Reads one key without echo: a byte from the terminal, or a byte of
  // standard input; -1 at the end of input.
  virtual int ReadKey() = 0;
};

// The process's own standard streams.
class StdConsole : public Console {
 public:
  StdConsole();
  bool IsTerminal() override { return terminal_; }
  bool InputIsTerminal() override { return input_terminal_; }
  void Out(std::string_view text) override;
  void Err(std::string_view text) override;
  int ReadKey() override;

 private:
  bool terminal_;
  bool input_terminal_;
};

}  // namespace verto

#endif  // VERTO_PLATFORM_CONSOLE_H_
