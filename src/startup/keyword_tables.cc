/*
 * Fills the three name tables of the Context from text files in the home directory. Each file is
 * read twice through ReadTableFields, once to count its names and size the table, once to add
 * them, so both passes must split the text alike. A file that cannot be read or holds no names
 * ends the load through Fail.
 */
#include "startup/keyword_tables.h"

#include <cstring>

#include "startup/run_error.h"

namespace verto {

namespace {

// Splits one line into INPUT # fields: leading blanks skipped, a field may
// be quoted, an unquoted field loses its trailing blanks.
void SplitFields(const std::string& line, const std::function<void(const std::string&)>& field) {
  // The line PRINT , "A, B" x,,LAST gives PRINT, then A, B with its comma kept, then LAST; the
  // empty field between the two commas is dropped.
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string text;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // A quote that is never closed takes the rest of the line, trailing blanks included.
      if (close == std::string::npos) close = n;
      text = line.substr(i + 1, close - i - 1);
      i = close < n ? close + 1 : n;
      while (i < n && line[i] != ',') ++i;  // text after the closing quote is ignored
    } else {
      size_t comma = line.find(',', i);
      if (comma == std::string::npos) comma = n;
      text = line.substr(i, comma - i);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      i = comma;
    }
    if (!text.empty()) field(text);
    if (i >= n) return;
    ++i;  // past the comma
  }
}

}  // namespace

std::string HomeFile(const Context& ctx, const std::string& name) {
  return ctx.homeDirectory + "/" + name;
}

void ReadTableFields(Context& ctx, const std::string& path,
                     const std::function<void(const std::string&)>& field) {
  auto reader = ctx.files.OpenForReading(path);
  if (!reader) {
    // Saved at once, before building the message can disturb it.
    int err = ctx.files.LastError();
    Fail(BasicErrorFor(err), kSiteKeywordTable,
         "cannot open the keyword table " + path + ": " + std::strerror(err));
  }
  reader->EndAtAnyCtrlZ();
  int fields = 0;
  std::string line;
  while (reader->ReadLine(line)) {
    SplitFields(line, [&](const std::string& text) {
      ++fields;
      field(text);
    });
  }
  // Checked before the count, so that a failed read is not reported as an empty table.
  if (reader->error() != 0) {
    Fail(BasicErrorFor(reader->error()), kSiteKeywordTable,
         "cannot read the keyword table " + path + ": " + std::strerror(reader->error()));
  }
  if (fields == 0) {
    Fail(kInputPastEnd, kSiteKeywordTable, "the keyword table " + path + " holds no names");
  }
}

int CountFields(Context& ctx, const std::string& path) {
  int count = 0;
  ReadTableFields(ctx, path, [&](const std::string&) { ++count; });
  return count;
}

void LoadKeywordTable(Context& ctx, const std::string& path, NameTable& table) {
  int n = CountFields(ctx, path);
  // The count is at least 1, as ReadTableFields fails on a file without names. Reset comes before
  // the second pass because the names go into the table it sizes.
  table.Reset(TableSizeFor(n));
  ReadTableFields(ctx, path, [&](const std::string& name) { AddName(name, table, ctx.random); });
}

void LoadKeywordTables(Context& ctx) {
  LoadKeywordTable(ctx, HomeFile(ctx, "pbonly.dat"), ctx.pbOnlyNames);
  LoadKeywordTable(ctx, HomeFile(ctx, "pbonlyfl.dat"), ctx.pbOnlyFunctionNames);
  LoadKeywordTable(ctx, HomeFile(ctx, "Screen13.dat"), ctx.screen13Names);
}

}  // namespace verto
