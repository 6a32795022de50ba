// The three keyword tables, read from their files in the home directory.
#ifndef VERTO_RUN_KEYWORD_TABLES_H_
#define VERTO_RUN_KEYWORD_TABLES_H_

#include <functional>
#include <string>

#include "core/name_table.h"
#include "core/run_error.h"
#include "run/run_context.h"

namespace verto {

// The failure of a keyword table that cannot be opened: the run says where
// the tables were looked for and how to make them found.
class KeywordTableMissing : public RunError {
 public:
  using RunError::RunError;
};

// Calls `field` for every non-empty field of a table file (names separated
// by commas and line ends, read as BASIC's INPUT # reads them); ends the run
// when the file cannot be opened or holds no field.
void ReadTableFields(RunContext& run, const std::string& path,
                     const std::function<void(const std::string&)>& field);
// The number of non-empty fields in a table file.
int CountFields(RunContext& run, const std::string& path);
// Sizes a table from its file and adds every name of the file to it.
void LoadKeywordTable(RunContext& run, const std::string& path, NameTable& table);
// Loads pbonly.dat, pbonlyfl.dat and Screen13.dat from the home directory.
void LoadKeywordTables(RunContext& run);
// A file of the home directory.
std::string HomeFile(const RunContext& run, const std::string& name);
// What the run says after a KeywordTableMissing: the folder looked in and
// how to fix it; `fromVariable` when VERTO named the folder.
std::string KeywordTableAdvice(const RunContext& run, bool fromVariable);

}  // namespace verto

#endif  // VERTO_RUN_KEYWORD_TABLES_H_
