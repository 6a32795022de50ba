/*
 * Turns BASIC graphics statements, held as tokens in ctx, into calls such as LINE13 or PUTLOGIC13
 * by replacing the keyword token at `s` and the items after it. Most rewrites first try a quick
 * reading. If that declines, the general way parses any points, splits the remaining items into
 * ctx.statement, fills in missing ones and rebuilds the statement from there. Both ways hold the
 * same defaults and routine names, so a change to one belongs in the other too. Points must be
 * parsed before the split, because the closing parenthesis tells where the items begin.
 */
#include "graphics/graphics_statements.h"

#include <string>
#include <utility>

#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"
#include "graphics/coordinates.h"

namespace verto {

namespace {

// Takes the position by value, so a caller can pass an expression such as close + 2.
void SplitFrom(Context& ctx, int position) { SplitArguments(ctx, position); }

// Item 1 names the array: a bare name or A() passes its element 0.
void CompleteArrayElement(StatementState& statement) {
  std::string_view second = TrimBlanks(ArgToken(statement, 1, 2));
  std::string_view third = TrimBlanks(ArgToken(statement, 1, 3));
  // With the tokens A, (, 5, ) the third is "5", so neither branch applies and A(5) keeps its own
  // index.
  if (second == "(" && third == ")") {
    ArgTextRef(statement, 1) = std::string(ArgToken(statement, 1, 1)) + "(0)";
  } else if (second.empty() && third.empty()) {
    ArgTextRef(statement, 1) += "(0)";
  }
}

// GET and PUT also work on files; a point after the keyword marks the graphics form.
bool IsPointStart(std::string_view next) { return next == "STEP" || next == "("; }

// Reads the point after the keyword at `s` into `x` and `y` and splits the
// items that follow its closing parenthesis.
void SplitAfterPoint(Context& ctx, int s, std::string& x, std::string& y) {
  // ParsePoint moves `close` from the first token of the point to its closing parenthesis; close +
  // 2 then skips that and the comma.
  int close = s + 1;
  ParsePoint(ctx, close, x, y);
  SplitFrom(ctx, close + 2);
}

// CompleteArrayElement for item 1 of a quick reading.
void CompleteQuickArrayElement(const Context& ctx, QuickItems& items) {
  // `j` is an offset from the item's first token, so token(1) is its second. Past the item's end
  // the result is empty, which keeps tokens of whatever follows out of the test.
  auto token = [&](int j) {
    return j < items.tokens[1] ? TrimBlanks(Tok(ctx, items.first[1] + j)) : std::string_view();
  };
  const std::string_view second = token(1);
  const std::string_view third = token(2);
  if (second == "(" && third == ")") {
    items.text[1].Set(std::string(items.tokens[1] > 0 ? Tok(ctx, items.first[1]) : "") + "(0)");
  } else if (second.empty() && third.empty()) {
    items.text[1].Append("(0)");
  }
}

// The quick forms of the rewrites below: each reads the whole statement
// before it changes anything, and returns false, having changed nothing,
// when the statement is not of a form QuickStatement follows.

bool QuickLine(Context& ctx, int s) {
  QuickStatement st;
  if (!st.Read(ctx, s)) return false;
  int close = s + 1;
  QuickText x1, y1, x2, y2;
  if (!st.TwoPoints(close, x1, y1, x2, y2)) return false;
  QuickItems items;
  int n = 0;
  if (ctx.line.tokenCount > close) {
    // If the line goes on but the statement ends right after the second point, there are no items
    // to read here and the general way takes over.
    if (!st.ItemsAfter(close, items) || close + 1 == st.End()) return false;
    n = items.count;
    if (items.text[1].empty()) items.text[1].SetView("ForeGround%");
  } else {
    if (close + 1 != st.End()) return false;
    items.text[1].SetView("ForeGround%");
    items.count = 1;
  }
  std::string_view name = " LINE13";
  if (n == 3 || n == 2) {
    // The box letters select the routine, so item 2 is emptied once they are in the name. It still
    // counts, which leaves a style as item 3. LINE (0,0)-(9,9),4,BF has n = 2 and becomes FILL13
    // with colour 4.
    const KeywordForm second(items.text[2]);
    if (n == 3) {
      name = second == "B" ? " PattternBOX13" : " Bline13";
      items.text[2].Clear();
    } else if (second == "B") {
      name = " BOX13 ";
      items.text[2].Clear();
    } else if (second == "BF") {
      name = " FILL13";
      items.text[2].Clear();
    }
  }
  // After a "," that ends the line there is no item: the colour set above
  // stays out of the call, as it does the general way.
  st.ReplaceWithCall(ctx, name, {x1, y1, x2, y2}, items);
  return true;
}

// The point after the keyword at `s` and the items after it.
bool QuickPointAndItems(const QuickStatement& st, int s, QuickText& x, QuickText& y,
                        QuickItems& items) {
  int close = s + 1;
  // The point comes first: reading it moves `close` to where the items are looked for.
  return st.Point(close, x, y) && st.ItemsAfter(close, items);
}

}  // namespace

void NoteNotConverted(Context& ctx, std::string_view keyword) {
  // The leading apostrophe makes the note a BASIC comment, so it adds no code to the program.
  EmitNoteLine(ctx, "'VERTO Ver 2 Comment: " + std::string(keyword) +
                        " is not converted for SCREEN 13.");
}

void RewriteLine(Context& ctx, int s, std::string_view next) {
  // LINE INPUT shares its first keyword with LINE and has no points, so it must leave before any
  // are parsed.
  if (next == "INPUT") {
    // LINE INPUT reads from the console, whose output mode 13 does not
    // show; LINE INPUT # reads a file and stays as it is.
    if (!StartsWith(TrimBlanksAndTabs(Tok(ctx, s + 2)), "#")) NoteNotConverted(ctx, "LINE INPUT");
    return;
  }
  if (QuickLine(ctx, s)) return;
  // A provisional name: the box forms below overwrite it.
  SetToken(ctx, s, " LINE13");
  int close = s + 1;
  std::string x1, y1, x2, y2;
  ParseTwoPoints(ctx, close, x1, y1, x2, y2);
  int n = 0;
  // LINE (0,0)-(9,9) alone on its line ends at `close` and gets ForeGround% as its one item. With
  // ,,B after it, item 1 is empty and gets ForeGround%, while B stays item 2.
  if (ctx.line.tokenCount > close) {
    SplitFrom(ctx, close + 2);
    n = ctx.statement.argCount;
    if (ArgText(ctx.statement, 1).empty()) ArgTextRef(ctx.statement, 1) = "ForeGround%";
  } else {
    ArgTextRef(ctx.statement, 1) = "ForeGround%";
    ctx.statement.argCount = 1;
  }
  // n stays 0 when nothing was split, so whatever item 2 holds then is not taken for a box letter.
  std::string second = TrimUpper(ArgText(ctx.statement, 2));
  if (n == 3) {
    SetToken(ctx, s, second == "B" ? " PattternBOX13" : " Bline13");
    ArgTextRef(ctx.statement, 2).clear();
  } else if (n == 2) {
    if (second == "B") {
      SetToken(ctx, s, " BOX13 ");
      ArgTextRef(ctx.statement, 2).clear();
    }
    if (second == "BF") {
      SetToken(ctx, s, " FILL13");
      ArgTextRef(ctx.statement, 2).clear();
    }
  }
  ReplaceWithCall(ctx, {x1, y1, x2, y2}, s);
}

void RewriteGet(Context& ctx, int s, std::string_view next) {
  if (!IsPointStart(next)) return;
  {
    QuickStatement st;
    int close = s + 1;
    QuickText x1, y1, x2, y2;
    QuickItems items;
    // The order matters: TwoPoints moves `close` past both points, and ItemsAfter starts from
    // there.
    if (st.Read(ctx, s) && st.TwoPoints(close, x1, y1, x2, y2) && st.ItemsAfter(close, items)) {
      CompleteQuickArrayElement(ctx, items);
      st.ReplaceWithCall(ctx, " GET13", {x1, y1, x2, y2}, items);
      return;
    }
  }
  SetToken(ctx, s, " GET13");
  int close = s + 1;
  std::string x1, y1, x2, y2;
  ParseTwoPoints(ctx, close, x1, y1, x2, y2);
  SplitFrom(ctx, close + 2);
  // Works on the items SplitFrom has just stored, so it belongs between the split and the call.
  CompleteArrayElement(ctx.statement);
  ReplaceWithCall(ctx, {x1, y1, x2, y2}, s);
}

void RewritePut(Context& ctx, int s, std::string_view next) {
  if (!IsPointStart(next)) return;
  {
    QuickStatement st;
    QuickText x, y;
    QuickItems items;
    if (st.Read(ctx, s) && QuickPointAndItems(st, s, x, y, items)) {
      // Must come before ",%XOR" is appended below: a bare A would otherwise end as A,%XOR(0)
      // instead of A(0),%XOR.
      CompleteQuickArrayElement(ctx, items);
      std::string_view name = " PUTLOGIC";
      if (items.count == 2) {
        name = " PUTLOGIC13";
        const KeywordForm action(items.text[2]);
        for (std::string_view word : {"%AND", "%OR", "%XOR", "%PRESET", "%PSET"}) {
          // The words carry the "%" that the call needs, and substr(1) compares without it: PSET
          // matches "%PSET". An action not in the list stays as written.
          if (action == word.substr(1)) {
            items.text[2].SetView(word);
            break;
          }
        }
      } else if (items.count == 1) {
        items.text[1].Append(",%XOR");
      }
      st.ReplaceWithCall(ctx, name, {x, y}, items);
      return;
    }
  }
  SetToken(ctx, s, " PUTLOGIC");
  std::string x, y;
  SplitAfterPoint(ctx, s, x, y);
  CompleteArrayElement(ctx.statement);
  if (ctx.statement.argCount == 2) {
    SetToken(ctx, s, " PUTLOGIC13");
    std::string action = TrimUpper(ArgText(ctx.statement, 2));
    for (const char* word : {"AND", "OR", "XOR", "PRESET", "PSET"}) {
      if (action == word) {
        ArgTextRef(ctx.statement, 2) = std::string("%") + word;
        break;
      }
    }
  } else if (ctx.statement.argCount == 1) {
    // The action joins the text of item 1, so the item count stays 1 and the name stays PUTLOGIC.
    ArgTextRef(ctx.statement, 1) += ",%XOR";  // QuickBASIC's PUT draws with XOR by default
  }
  ReplaceWithCall(ctx, {x, y}, s);
}

void RewriteCircle(Context& ctx, int s) {
  {
    QuickStatement st;
    QuickText x, y;
    QuickItems items;
    if (st.Read(ctx, s) && QuickPointAndItems(st, s, x, y, items)) {
      QuickText* item = items.text;
      if (item[2].empty()) item[2].SetView("ForeGround%");
      QuickText aspect;
      // Saved before the shift below overwrites item 5. Fewer than five items, or an empty fifth,
      // give 1.
      if (items.count == 5 && !item[5].empty()) {
        aspect.CopyFrom(item[5]);
      } else {
        aspect.SetView("1");
      }
      // Runs downwards so that no item is overwritten before it is copied. Items 20,4,0,3.14,0.5
      // become 20,4,0.5,0,3.14; the old item 5 lands in item 6, outside the count of 5.
      for (int k = 6; k > 3; --k) item[k].CopyFrom(item[k - 1]);
      item[3].CopyFrom(aspect);
      items.count = 5;
      // After the shift items 4 and 5 are the start and end angles; either one is enough to need
      // TRIGCIRCLE13.
      const bool trig = !item[4].empty() || !item[5].empty();
      st.ReplaceWithCall(ctx, trig ? " TRIGCIRCLE13" : " CIRCLE13", {x, y}, items);
      return;
    }
  }
  SetToken(ctx, s, " CIRCLE13");
  std::string x, y;
  SplitAfterPoint(ctx, s, x, y);
  if (ArgText(ctx.statement, 2).empty()) ArgTextRef(ctx.statement, 2) = "ForeGround%";
  // The aspect moves to item 3 (1 when none is given): radius, colour,
  // aspect, start, end.
  std::string aspect = "1";
  if (ctx.statement.argCount == 5 && !ArgText(ctx.statement, 5).empty())
    aspect = ArgText(ctx.statement, 5);
  for (int k = 6; k > 3; --k) SetArgText(ctx.statement, k, ArgText(ctx.statement, k - 1));
  ArgTextRef(ctx.statement, 3) = aspect;
  ctx.statement.argCount = 5;
  // Tested after the shift, when items 4 and 5 hold the angles and no longer the aspect.
  if (!ArgText(ctx.statement, 4).empty() || !ArgText(ctx.statement, 5).empty())
    SetToken(ctx, s, " TRIGCIRCLE13");
  ReplaceWithCall(ctx, {x, y}, s);
}

void RewritePset(Context& ctx, int s, std::string_view keyword) {
  {
    QuickStatement st;
    QuickText x, y;
    QuickItems items;
    if (st.Read(ctx, s) && QuickPointAndItems(st, s, x, y, items)) {
      // The default depends on the keyword: without a colour PSET draws in the foreground and
      // PRESET in the background.
      if (items.count == 0) {
        items.count = 1;
        items.text[1].SetView(keyword == "PSET" ? "ForeGround%" : "BackGround%");
      }
      st.ReplaceWithCall(ctx, std::string(Tok(ctx, s)) + "13", {x, y}, items);
      return;
    }
  }
  std::string x, y;
  SplitAfterPoint(ctx, s, x, y);
  if (ctx.statement.argCount == 0) {
    ctx.statement.argCount = 1;
    ArgTextRef(ctx.statement, 1) = keyword == "PSET" ? "ForeGround%" : "BackGround%";
  }
  // Built from the token as it stands, so PSET gives PSET13 and PRESET gives PRESET13.
  SetToken(ctx, s, std::string(Tok(ctx, s)) + "13");
  ReplaceWithCall(ctx, {x, y}, s);
}

void RewritePaint(Context& ctx, int s) {
  {
    QuickStatement st;
    QuickText x, y;
    QuickItems items;
    if (st.Read(ctx, s) && QuickPointAndItems(st, s, x, y, items)) {
      if (items.text[1].empty()) items.text[1].SetView("ForeGround%");
      // Follows the default for item 1, since the border copies the fill colour: PAINT (5,5) gives
      // ForeGround% twice, PAINT (5,5),2 gives 2 and 2.
      if (items.text[2].empty()) items.text[2].CopyFrom(items.text[1]);
      items.count = 2;
      st.ReplaceWithCall(ctx, " PAINT13", {x, y}, items);
      return;
    }
  }
  SetToken(ctx, s, " PAINT13");
  std::string x, y;
  SplitAfterPoint(ctx, s, x, y);
  if (ArgText(ctx.statement, 1).empty()) ArgTextRef(ctx.statement, 1) = "ForeGround%";
  if (ArgText(ctx.statement, 2).empty()) SetArgText(ctx.statement, 2, ArgText(ctx.statement, 1));
  // Fixes the call at two items; further ones are dropped.
  ctx.statement.argCount = 2;
  ReplaceWithCall(ctx, {x, y}, s);
}

void RewriteColor(Context& ctx, int s) {
  {
    // The tokens RebuildAsCall makes: the name, item 1 and ",", item 2.
    QuickStatement st;
    QuickItems items;
    if (st.Read(ctx, s) && st.Items(s + 1, items)) {
      QuickText* item = items.text;
      if (items.count == 1) item[2].SetView("BackGround%");
      // The leading blank keeps the colour apart from COLOR13, as tokens are written out end to
      // end. Filling item 1 here also means that view()[0] below has a character to read.
      if (item[1].empty()) item[1].SetView(" ForeGround%");
      std::string_view name = " COLOR13";
      // An item 1 that opens with a parenthesis takes the CALL form, with the whole list in
      // parentheses of its own: COLOR (c),1 becomes CALL  COLOR13((c),1).
      if (item[1].view()[0] == '(') {
        name = "CALL  COLOR13";
        item[1].Set("(" + std::string(item[1].view()));
        item[2].Append(")");
      }
      // The comma belongs to the first text, so the two items make exactly two tokens after the
      // name.
      item[1].Append(",");
      SetToken(ctx, s, name);
      const std::string_view texts[] = {item[1], item[2]};
      st.ReplaceTail(ctx, s + 1, texts, 2);
      return;
    }
  }
  SetToken(ctx, s, " COLOR13");
  SplitFrom(ctx, s + 1);
  if (ctx.statement.argCount == 1) ArgTextRef(ctx.statement, 2) = "BackGround%";
  // COLOR , b draws in the current colour.
  if (ArgText(ctx.statement, 1).empty()) ArgTextRef(ctx.statement, 1) = " ForeGround%";
  // Set once both defaults are in place, so the rebuilt call has both colours.
  ctx.statement.argCount = 2;
  RebuildAsCall(ctx, s);
}

void RewriteScreen13Cls(Context& ctx, int s) {
  // The library clears to the background colour; any argument CLS had is
  // dropped.
  SetToken(ctx, s, " CLS13");
  // Deleting comes before inserting, or the new argument would go with the old tail.
  DeleteStatementTail(ctx, s + 1);
  InsertToken(ctx, s + 1, " BackGround%");
}

void RewritePalette(Context& ctx, int s, std::string_view next) {
  if (next == "USING") {
    // The new name covers both words, so the USING token goes and the array after it becomes the
    // argument.
    SetToken(ctx, s, " PALETTEUSINGQB");
    DeleteToken(ctx, s + 1);
  } else if (next == ":") {
    SetToken(ctx, s, " DEFAULTPALETTE");
  } else {
    SetToken(ctx, s, " PALETTEQB");
  }
}

void RewriteGraphicsArray(Context& ctx, int s, std::string_view keyword,
                          std::string_view next) {
  // Skips STEP so that the first item starts at the parenthesis of the point.
  SplitFrom(ctx, next == "STEP" ? s + 2 : s + 1);
  // The array is item 2 of GET and of the graphics PUT, item 3 of PUT #n.
  int k = (keyword == "GET" || IsPointStart(next)) ? 2 : 3;
  // Only an indexed array needs the wrapping; a bare name or A() returns unchanged.
  if (TrimBlanks(ArgToken(ctx.statement, k, 2)) != "(" ||
      TrimBlanks(ArgToken(ctx.statement, k, 3)) == ")")
    return;
  std::string name = std::string(ArgToken(ctx.statement, k, 1)) + "()";
  std::string index;
  // Token 3 is the first after "(", and the loop stops before the item's last token, its ")". For
  // A(i+1) the index is i+1, giving ChangeArray A(),i+1: before the statement.
  for (int j = 3; j < ArgTokenCount(ctx.statement, k); ++j) index += ArgToken(ctx.statement, k, j);
  // Goes after the last token of the line, while ChangeArray goes directly before the keyword.
  InsertToken(ctx, ctx.line.tokenCount + 1, ":RestoreArray");
  InsertToken(ctx, s, "ChangeArray " + name + "," + index + ":");
}

}  // namespace verto
