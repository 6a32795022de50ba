/*
 * Finds DIR$ and CURDIR$ where a statement uses them as names of the program's own, and emits a
 * rename note for each. NoteOwnFunctionNames first settles from the leading words which places
 * count, then walks the tokens while it tracks the parenthesis depth and whether a parameter list
 * is open. The walk only records positions; the notes come after it, so that they can be put in
 * order.
 */
#include "statements/own_function_notes.h"

#include <string>

#include "core/source_word.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

// The index here is also the index into firstPlace, and the code below counts on exactly two
// entries.
constexpr std::string_view kNames[] = {"DIR$", "CURDIR$"};

// Statements whose every item at parenthesis depth 0 names a variable.
bool ListsVariables(const SourceKeyword& first, const SourceKeyword& second) {
  return first == "DIM" || first == "REDIM" || first == "SHARED" || first == "STATIC" ||
         first == "COMMON" || first == "INPUT" || (first == "LINE" && second == "INPUT");
}

// Statements whose first parenthesised group lists parameters.
bool ListsParameters(const SourceKeyword& first) {
  return first == "SUB" || first == "FUNCTION" || first == "DECLARE" || first == "DEF";
}

}  // namespace

void NoteOwnFunctionNames(Context& ctx, int start) {
  const SourceKeyword first(ctx, start);
  const SourceKeyword second(ctx, start + 1);
  // The token that names the statement's function, or 0.
  int functionName = 0;
  if (first == "FUNCTION") {
    functionName = start + 1;
  } else if (first == "DECLARE" && second == "FUNCTION") {
    functionName = start + 2;
  } else if (first == "DEF") {
    // DEF FN DIR$ with FN as a token of its own has the name two tokens on, otherwise it follows
    // DEF directly.
    functionName = second == "FN" ? start + 2 : start + 1;
  }
  const bool variables = ListsVariables(first, second);
  const bool parameters = ListsParameters(first);
  // Where each name first stands in such a place (0: nowhere).
  int firstPlace[2] = {0, 0};
  int depth = 0;
  bool inParameters = false;
  // Starting as done keeps a parenthesis in other statements from opening a parameter list.
  bool parametersDone = !parameters;
  for (int i = start; !IsTerminator(Tok(ctx, i)); ++i) {
    CheckInsideLine(ctx, i, "the statement's names");
    const std::string_view token = TrimBlanksAndTabs(Tok(ctx, i));
    if (token == "(") {
      if (depth == 0 && !parametersDone) inParameters = true;
      ++depth;
      continue;
    }
    if (token == ")") {
      --depth;
      if (depth == 0 && inParameters) {
        inParameters = false;
        parametersDone = true;
      }
      continue;
    }
    // After DEF FNA = the next parenthesis belongs to an expression, so it must not open a
    // parameter list.
    if (token == "=" && depth == 0) parametersDone = true;
    if (token.empty() || !IsLetter(token[0])) continue;
    // In DIM A(DIR$) the name is at depth 1 and is only a subscript, so it does not count. In SUB
    // P (A(), DIR$) the depth is back at 1 after A(), so it does.
    const bool place = i == start || (first == "LET" && i == start + 1) ||
                       (variables && depth == 0 && i > start) || i == functionName ||
                       (inParameters && depth == 1);
    if (!place) continue;
    const SourceKeyword word(ctx, i);
    for (size_t k = 0; k < 2; ++k) {
      if (word == kNames[k] && firstPlace[k] == 0) firstPlace[k] = i;
    }
  }
  // DIR$ and CURDIR$ in the order of their first place.
  const bool curdirFirst =
      firstPlace[1] != 0 && (firstPlace[0] == 0 || firstPlace[1] < firstPlace[0]);
  for (size_t n = 0; n < 2; ++n) {
    // With CURDIR$ at token 4 and DIR$ at token 7, k runs 1, then 0.
    const size_t k = curdirFirst ? 1 - n : n;
    if (firstPlace[k] == 0) continue;
    const std::string name(kNames[k]);
    EmitNoteLine(ctx, "'VERTO Ver 2 Comment: " + name + " is a PowerBASIC function; rename this "
                      "program's own " + name + ".");
  }
}

void AddOwnFunctionNames(NameFilter& filter) {
  for (std::string_view name : kNames) filter.Add(name);
}

bool IsOwnFunctionName(std::string_view word) {
  return KeywordIs(word, kNames[0]) || KeywordIs(word, kNames[1]);
}

}  // namespace verto
