#include "run/keyword_tables.h"

#include <cstring>

#include "core/run_error.h"
#include "platform/path_syntax.h"
#include "run/basic_errors.h"

namespace verto {

namespace {

// Splits one line into INPUT # fields: leading blanks skipped, a field may
// be quoted, an unquoted field loses its trailing blanks.
void SplitFields(const std::string& line, const std::function<void(const std::string&)>& field) {
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string text;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // Without a closing quote the field runs to the end of the line: for "ABC with only the
      // opening quote, close is 4 and the text is ABC.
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
    // Empty fields are dropped here, so A,,B counts as two names in both passes.
    if (!text.empty()) field(text);
    // A comma at the very end gives one more pass with an empty text, which ends here without
    // reporting a field.
    if (i >= n) return;
    ++i;  // past the comma
  }
}

}  // namespace

std::string HomeFile(const RunContext& run, const std::string& name) {
  return JoinPath(run.homeDirectory, name);
}

std::string KeywordTableAdvice(const RunContext& run, bool fromVariable) {
  return "verto: the keyword tables are looked for in " + run.homeDirectory +
         (fromVariable ? ", the folder VERTO names.\n" : ", as VERTO is not set.\n") +
         "verto: set VERTO to the folder that holds pbonly.dat, pbonlyfl.dat and Screen13.dat, " +
         (fromVariable ? "or unset it and keep" : "or keep") +
         " those three .dat files beside the program.\n";
}

void ReadTableFields(RunContext& run, const std::string& path,
                     const std::function<void(const std::string&)>& field) {
  auto reader = run.files.OpenForReading(path);
  if (!reader) {
    int err = run.files.LastError();
    throw KeywordTableMissing(BasicErrorFor(err), kSiteKeywordTable,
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
  if (reader->error() != 0) {
    Fail(BasicErrorFor(reader->error()), kSiteKeywordTable,
         "cannot read the keyword table " + path + ": " + std::strerror(reader->error()));
  }
  if (fields == 0) {
    Fail(kInputPastEnd, kSiteKeywordTable, "the keyword table " + path + " holds no names");
  }
}

int CountFields(RunContext& run, const std::string& path) {
  int count = 0;
  ReadTableFields(run, path, [&](const std::string&) { ++count; });
  return count;
}

void LoadKeywordTable(RunContext& run, const std::string& path, NameTable& table) {
  int n = CountFields(run, path);
  table.Reset(TableSizeFor(n));
  ReadTableFields(run, path,
                  [&](const std::string& name) { AddName(name, table, run.ctx.run.random); });
}

void LoadKeywordTables(RunContext& run) {
  Context& ctx = run.ctx;
  LoadKeywordTable(run, HomeFile(run, "pbonly.dat"), ctx.run.pbOnlyNames);
  LoadKeywordTable(run, HomeFile(run, "pbonlyfl.dat"), ctx.run.pbOnlyFunctionNames);
  LoadKeywordTable(run, HomeFile(run, "Screen13.dat"), ctx.run.screen13Names);
}

}  // namespace verto
