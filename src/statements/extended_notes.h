// Notes on what only QuickBASIC Extended has: ALIAS, the CURRENCY type,
// ISAM files, STACK and the far-string routines are not converted.
#ifndef VERTO_STATEMENTS_EXTENDED_NOTES_H_
#define VERTO_STATEMENTS_EXTENDED_NOTES_H_

#include <string_view>

#include "core/context.h"
#include "core/name_table.h"

namespace verto {

// Notes the statement at `start` when it uses something only QuickBASIC
// Extended has: one note, for the first of ALIAS, CURRENCY, ISAM, STACK
// and the far-string routines that it uses. Words are read as the source
// wrote them.
void NoteExtendedOnly(Context& ctx, int start);
// Adds to `filter` every word (keyword form) the notes above look for;
// names ending in "@" are not in it.
void AddExtendedOnlyWords(NameFilter& filter);
// True for a word (in any letter case) the notes above look for; names
// ending in "@" aside.
bool IsExtendedOnlyWord(std::string_view word);
// False when the word (in any letter case) can give no such note in any
// place: `after` is the text that follows it on the line.
bool ExtendedOnlyWordMayNote(std::string_view word, std::string_view after);

}  // namespace verto

#endif  // VERTO_STATEMENTS_EXTENDED_NOTES_H_
