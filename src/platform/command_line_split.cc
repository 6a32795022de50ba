/*
 * One index walks the line once, first past the program's name, then argument by argument; each is
 * built character by character and ends at a blank outside quotes or at the line's end.
 */
#include "platform/command_line_split.h"

namespace verto {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<CommandArgument> SplitCommandLine(std::string_view line) {
  size_t i = 0;
  // The program's name: up to a blank, or in quotes, with no escapes.
  if (i < line.size() && line[i] == '"') {
    ++i;
    while (i < line.size() && line[i] != '"') ++i;
    if (i < line.size()) ++i;
  }
  while (i < line.size() && !IsBlank(line[i])) ++i;

  std::vector<CommandArgument> args;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    CommandArgument arg;
    bool inQuotes = false;
    while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
      const char c = line[i];
      if (c == '\\') {
        size_t backslashes = 0;
        while (i < line.size() && line[i] == '\\') {
          ++backslashes;
          ++i;
        }
        // Three backslashes and a quote give one backslash and a literal quote; two and a quote
        // give one backslash and leave the quote for the next pass, to open or close quoting.
        if (i < line.size() && line[i] == '"') {
          arg.text.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            arg.text += '"';
            ++i;
          }
        } else {
          arg.text.append(backslashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
          arg.text += '"';  // "" inside quotes
          i += 2;
          continue;
        }
        inQuotes = !inQuotes;
        ++i;
        continue;
      }
      if (inQuotes && (c == '*' || c == '?')) arg.quoted = true;
      arg.text += c;
      ++i;
    }
    // A bare pair of quotes arrives here with empty text and still counts as an argument.
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace verto
