// The constructs that stop the ordinary character scan: comments and REM,
// metacommands, DATA statements, continuation lines and a string left open
// at the end of the line.
#ifndef VERTO_READER_LINE_READER_H_
#define VERTO_READER_LINE_READER_H_

#include "core/context.h"
#include "reader/tokenizer.h"

namespace verto {

// REM at the scan position: becomes an apostrophe and two blanks, then the
// comment step runs.
void ReadRemark(Context& ctx, ScanState& scan);
// An apostrophe at the scan position: the statement before it is
// converted, the rest of the line becomes one comment token.
void ReadComment(Context& ctx, ScanState& scan);
// A comment that is the first token of its line and names $INCLUDE,
// $DYNAMIC or $STATIC becomes that metastatement; true when it did.
bool ReplaceMetacommand(Context& ctx, int apostrophe);
// DATA at the scan position: its items are cut as they stand.
void ReadDataStatement(Context& ctx, ScanState& scan);
// "_" at the scan position: the next physical line replaces it.
void ReadContinuation(Context& ctx, ScanState& scan);
// The added ":" reached inside a string: the statement goes to the
// dispatcher as it is.
void ReadOpenString(Context& ctx, ScanState& scan);

}  // namespace verto

#endif  // VERTO_READER_LINE_READER_H_
