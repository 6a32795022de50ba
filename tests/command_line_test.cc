// ReadCommandLine as one table of cases, the usage text, and how the run
// sequence ends on each outcome.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/run_error.h"
#include "platform/file_system.h"
#include "run/command_line.h"
#include "run/options.h"
#include "support/e2e.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Args = std::vector<std::string>;

// Lies outside the statuses 0 and 2 that the table expects, so it cannot be mistaken for the
// status of a run that ended.
constexpr int kGoesOn = -1;  // ReadCommandLine returns and the run goes on

// Taken from UsageLines itself, so the table checks when and where the text is printed; its
// wording is checked once, in the UsageLines test.
std::string Usage() {
  std::string text;
  for (const auto& line : UsageLines()) text += line + "\n";
  return text;
}

// --help: the usage text and the options after it.
std::string Help() {
  // The same text is compared with the shipped help file further down, so a change in OptionLines
  // shows up there.
  std::string text = Usage();
  for (const auto& line : OptionLines()) text += line + "\n";
  return text;
}

// A refused option or argument, with the pointer to --help.
std::string Refused(const std::string& message) {
  return "verto: " + message + "\nTry 'verto --help' for more information.\n";
}

// The usage text after a refused command line: it points to --help.
std::string UsageRefused() { return Usage() + "Try 'verto --help' for the options.\n"; }

// The argument is shown as typed, with its letter case, and the whole usage text follows it.
std::string Invalid(const std::string& arg) {
  return "\nINVALID PARAMETER: " + arg + "\n" + UsageRefused();
}

// Takes the resolved directory, not the word typed: TO OUT asks about /mem/OUT. The escaped bytes
// are the UTF-8 forms of the angle quotes around Yes, the answer that Enter gives.
std::string Question(const std::string& directory) {
  return "Directory " + directory + " already exists.  Use it? \xC2\xAB" "Yes\xC2\xBB\n";
}

// One command line and what has to come of it. The defaults describe a plain run of P.BAS, so a
// row names just the fields that differ. Designated initializers must follow the order of
// declaration, so moving a field here means reordering the rows that use it.
struct Case {
  std::string what;
  Args args;
  // One string holds the whole input; when it is empty, the first read meets the end of input.
  std::string keys = "";   // the console's input, for the TO question
  int status = kGoesOn;    // the RunEnd status, or kGoesOn
  std::string out = "";    // everything written to standard output
  std::string err = "";    // everything written to standard error
  // When the run goes on:
  Args sources = {"P.BAS"};
  std::string outputDirectory = "";
  // This setting is on by default and /NOREGTYPE turns it off, while the other two are off until
  // their switch turns them on.
  int changeRegTypes = 1;
  int screen13Option = 0;
  int qbGraphics = 0;
  // Compared after accepted command lines only, like the fields above it from sources on.
  RunOptions options = {};
};

// The arguments are plain booleans, so their order matters: Options(true, false, false, false,
// true) stands for --yes with --quiet. recursive comes last with a default because few rows set
// it.
RunOptions Options(bool yes, bool includes, bool notes, bool diff, bool quiet,
                   bool recursive = false) {
  RunOptions options;
  options.recursive = recursive;
  options.yes = yes;
  options.includes = includes;
  options.notes = notes;
  options.diff = diff;
  options.quiet = quiet;
  return options;
}

// The memory files every case sees ("OUT" is /mem/OUT once resolved).
void PutFiles(MemoryFileSystem& files) {
  // Two names test the border between words: -x.bas looks like an option and is reachable after
  // "--", and /ROOT.BAS looks like a switch but is a source because the file exists.
  for (const char* name : {"P.BAS", "Q.BAS", "-x.bas", "src/prog.bas", "/abs/path/Q.BAS", "/ROOT.BAS"}) {
    files.files()[name] = "X = 1\r\n";
  }
  // The TO rows need directories that are already there, since a missing one is refused and not
  // created.
  files.AddDirectory("/mem/OUT");
  files.AddDirectory("/out");
  // In the file system this name has one backslash. The row that types doubled separators,
  // a//b\\c, has to arrive at it.
  files.AddDirectory("/mem/a/b\\c");
  files.AddDirectory("/abs/new");
  // A tree for -r: a hidden folder and a file of another kind in it.
  for (const char* name : {"lib/A.BAS", "lib/sub/b.Bas", "lib/.hidden/C.BAS", "lib/README.TXT"}) {
    // With -r, lib must yield lib/A.BAS and lib/sub/b.Bas. The other two are there to be left out,
    // one for its hidden folder and one for its extension.
    files.files()[name] = "X = 1\r\n";
  }
  // The folders are entered on their own besides the files in them; "empty" has no file, which is
  // an error with -r.
  for (const char* name : {"lib", "lib/sub", "lib/.hidden", "empty"}) files.AddDirectory(name);
  // One path for each message about things that are not regular files: pipe, device, and the
  // general wording for the rest.
  files.AddSpecial("FIFO.BAS", PathKind::kPipe);
  files.AddSpecial("/dev/tty0", PathKind::kDevice);
  files.AddSpecial("SOCK.BAS", PathKind::kOther);
}

// Options or switches without a source.
std::string NoSource() {
  // Differs from the empty command line, which prints the whole usage text: here something was
  // given, but no source.
  return "verto: no SOURCE given\nUsage: verto [switches] [options] SOURCE... [TO DIRECTORY]\n"
         "Try 'verto --help' for more information.\n";
}

// Output and error text are compared in full, so a row without .out or .err also demands that
// nothing was written there. The rows are built before main starts, so UsageLines and OptionLines
// must not depend on objects that another source file initialises dynamically, as the order
// between files is not fixed.
const Case kCases[] = {
    // The source file and the switches, in any letter case and position.
    {.what = "file alone", .args = {"P.BAS"}},
    {.what = "NOREGTYPE", .args = {"/NOREGTYPE", "P.BAS"}, .changeRegTypes = 0},
    {.what = "noregtype after the file", .args = {"P.BAS", "/noregtype"}, .changeRegTypes = 0},
    {.what = "SCREEN13", .args = {"/SCREEN13", "P.BAS"}, .screen13Option = 1},
    {.what = "screen13", .args = {"/screen13", "P.BAS"}, .screen13Option = 1},
    {.what = "Screen13", .args = {"P.BAS", "/Screen13"}, .screen13Option = 1},
    {.what = "QBGRAPHICS", .args = {"/QBGRAPHICS", "P.BAS"}, .qbGraphics = 1},
    {.what = "qbGraphics", .args = {"P.BAS", "/qbGraphics"}, .qbGraphics = 1},
    {.what = "PWBASIC sets nothing", .args = {"/PWBASIC", "P.BAS"}},
    {.what = "pwbasic after the file", .args = {"P.BAS", "/pwbasic"}},
    {.what = "all four, mixed",
     .args = {"/PwBasic", "/Screen13", "P.BAS", "/qbgraphics", "/NoRegType"},
     .changeRegTypes = 0, .screen13Option = 1, .qbGraphics = 1},
    {.what = "switch between file and TO", .args = {"P.BAS", "/QBGRAPHICS", "TO", "OUT"},
     .keys = "y", .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT", .qbGraphics = 1},
    {.what = "switch before the file, TO", .args = {"/QBGRAPHICS", "P.BAS", "TO", "OUT"},
     .keys = "y", .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT", .qbGraphics = 1},
    {.what = "switch after the TO directory", .args = {"P.BAS", "TO", "OUT", "/SCREEN13"},
     .keys = "y", .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT",
     .screen13Option = 1},

    // A second copy of a switch, an unknown switch, wildcards.
    {.what = "NOREGTYPE twice", .args = {"/NOREGTYPE", "/noregtype", "P.BAS"}, .status = 2,
     .err = Invalid("/noregtype")},
    {.what = "SCREEN13 twice", .args = {"/SCREEN13", "P.BAS", "/Screen13"}, .status = 2,
     .err = Invalid("/Screen13")},
    {.what = "QBGRAPHICS twice", .args = {"/QBGRAPHICS", "/QBGRAPHICS", "P.BAS"}, .status = 2,
     .err = Invalid("/QBGRAPHICS")},
    {.what = "PWBASIC twice", .args = {"P.BAS", "/PWBASIC", "/PwBasic"}, .status = 2,
     .err = Invalid("/PwBasic")},
    {.what = "SCREEN13X", .args = {"/SCREEN13X", "P.BAS"}, .status = 2,
     .err = Invalid("/SCREEN13X")},
    {.what = "unknown switch", .args = {"P.BAS", "/X"}, .status = 2, .err = Invalid("/X")},
    {.what = "star", .args = {"*.BAS"}, .status = 2, .err = Invalid("*.BAS")},
    {.what = "question mark", .args = {"P?.BAS"}, .status = 2, .err = Invalid("P?.BAS")},
    {.what = "wildcard in a path", .args = {"src/*.bas"}, .status = 2, .err = Invalid("src/*.bas")},
    {.what = "wildcard after the file", .args = {"P.BAS", "TO", "OUT*"}, .status = 2,
     .err = Invalid("OUT*")},
    {.what = "the first invalid one is named", .args = {"P.BAS", "*.A", "/X"}, .status = 2,
     .err = Invalid("*.A")},
    {.what = "invalid before a missing file", .args = {"NOPE.BAS", "/X"}, .status = 2,
     .err = Invalid("/X")},

    // The source file: empty, missing, paths with "/".
    {.what = "empty argument left by a switch", .args = {"/SCREEN13", "", "P.BAS"}, .status = 2,
     .err = "Cannot find \n"},
    {.what = "empty argument alone", .args = {""}, .status = 2, .err = "Cannot find \n"},
    {.what = "missing file", .args = {"NOPE.BAS"}, .status = 2, .err = "Cannot find NOPE.BAS\n"},
    {.what = "names keep their case", .args = {"p.bas"}, .status = 2, .err = "Cannot find p.bas\n"},
    {.what = "relative path", .args = {"src/prog.bas"}, .sources = {"src/prog.bas"}},
    {.what = "absolute path", .args = {"/abs/path/Q.BAS"}, .sources = {"/abs/path/Q.BAS"}},
    {.what = "one slash, an existing file", .args = {"/ROOT.BAS"}, .sources = {"/ROOT.BAS"}},
    {.what = "one slash, nothing there", .args = {"/NOFILE.BAS"}, .status = 2,
     .err = Invalid("/NOFILE.BAS")},
    {.what = "drive and forward slashes", .args = {"C:/SRC/PROG.BAS"}, .status = 2,
     .err = "Cannot find C:/SRC/PROG.BAS\n"},
    {.what = "drive and backslashes", .args = {"C:\\SRC\\PROG.BAS"}, .status = 2,
     .err = "Cannot find C:\\SRC\\PROG.BAS\n"},
    {.what = "TO is not taken out", .args = {"TO", "P.BAS"}, .status = 2,
     .err = "Cannot find TO\n"},
    // Only a regular file is a source; each refused one is named.
    {.what = "a directory", .args = {"lib"}, .status = 2,
     .err = "verto: lib: is a directory; give -r to convert the .BAS files under it\n"},
    {.what = "a named pipe", .args = {"FIFO.BAS"}, .status = 2,
     .err = "verto: FIFO.BAS: is a pipe, not a regular file\n"},
    {.what = "a device", .args = {"/dev/tty0"}, .status = 2,
     .err = "verto: /dev/tty0: is a device, not a regular file\n"},
    {.what = "a socket", .args = {"SOCK.BAS"}, .status = 2,
     .err = "verto: SOCK.BAS: is not a regular file\n"},
    {.what = "every refused source, before TO", .args = {"NOPE.BAS", "P.BAS", "FIFO.BAS", "lib", "TO", "NEW"},
     .status = 2,
     .err = "Cannot find NOPE.BAS\nverto: FIFO.BAS: is a pipe, not a regular file\n"
            "verto: lib: is a directory; give -r to convert the .BAS files under it\n"},
    {.what = "options alone", .args = {"-y", "--diff"}, .status = 2, .err = NoSource()},
    {.what = "a switch alone", .args = {"/SCREEN13"}, .status = 2, .err = NoSource()},
    {.what = "-- alone", .args = {"--"}, .status = 2, .err = NoSource()},
    // -r: a folder stands for its *.BAS files in any letter case, sorted
    // by their path below it, hidden folders left out; a file stays a file.
    {.what = "-r", .args = {"-r", "lib", "P.BAS"}, .sources = {"lib/A.BAS", "lib/sub/b.Bas", "P.BAS"},
     .options = Options(false, false, false, false, false, true)},
    {.what = "--recursive, after the folder", .args = {"P.BAS", "lib", "--recursive"},
     .sources = {"P.BAS", "lib/A.BAS", "lib/sub/b.Bas"},
     .options = Options(false, false, false, false, false, true)},
    {.what = "-r joined", .args = {"-qr", "P.BAS"},
     .options = Options(false, false, false, false, true, true)},
    {.what = "-r, a folder with no .BAS", .args = {"-r", "lib", "empty"}, .status = 2,
     .err = "verto: empty: holds no .BAS file\n"},
    {.what = "-r, still no pipe", .args = {"-r", "lib", "FIFO.BAS"}, .status = 2,
     .err = "verto: FIFO.BAS: is a pipe, not a regular file\n"},
    {.what = "a missing file is reported before TO", .args = {"NOPE.BAS", "TO", "OUT"}, .status = 2,
     .err = "Cannot find NOPE.BAS\n"},

    // TO with and without a directory; the directory must exist and is
    // named as given when it does not.
    {.what = "TO last", .args = {"P.BAS", "TO"}},
    {.what = "TO a missing directory", .args = {"P.BAS", "TO", "NEW"}, .status = 2,
     .err = "verto: TO NEW: no such directory\n"},
    {.what = "TO a missing directory, --yes and --diff", .args = {"P.BAS", "-y", "--diff", "TO", "NEW"},
     .status = 2, .err = "verto: TO NEW: no such directory\n"},
    {.what = "TO a file", .args = {"P.BAS", "TO", "/abs/path/Q.BAS"}, .status = 2,
     .err = "verto: TO /abs/path/Q.BAS: not a directory\n"},
    {.what = "TO an empty name", .args = {"P.BAS", "TO", ""}, .status = 2,
     .err = "verto: TO : no such directory\n"},
    {.what = "to in lower case", .args = {"P.BAS", "to", "OUT"}, .keys = "y",
     .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT"},
    {.what = "To, doubled separators", .args = {"P.BAS", "To", "a//b\\\\c"}, .keys = "y",
     .out = Question("/mem/a/b\\c"), .outputDirectory = "/mem/a/b\\c"},
    {.what = "TO an absolute directory", .args = {"P.BAS", "TO", "/abs/new"}, .keys = "y",
     .out = Question("/abs/new"), .outputDirectory = "/abs/new"},
    {.what = "TO a missing directory of one slash", .args = {"P.BAS", "TO", "/nodir"}, .status = 2,
     .err = Invalid("/nodir")},
    // Several sources stand before TO; nothing may follow the directory.
    {.what = "TOO is not TO", .args = {"P.BAS", "TOO", "NEW"}, .status = 2,
     .err = "Cannot find TOO\nCannot find NEW\n"},
    {.what = "two sources", .args = {"P.BAS", "Q.BAS"}, .sources = {"P.BAS", "Q.BAS"}},
    {.what = "two sources and TO", .args = {"P.BAS", "/QBGRAPHICS", "Q.BAS", "TO", "OUT"},
     .keys = "y", .out = Question("/mem/OUT"), .sources = {"P.BAS", "Q.BAS"},
     .outputDirectory = "/mem/OUT", .qbGraphics = 1},
    {.what = "each missing source is named", .args = {"A.BAS", "P.BAS", "B.BAS"}, .status = 2,
     .err = "Cannot find A.BAS\nCannot find B.BAS\n"},
    {.what = "arguments after the directory", .args = {"P.BAS", "TO", "NEW", "MORE", "ARGS"},
     .status = 2, .err = Refused("unexpected argument after the TO directory: MORE")},
    {.what = "the first TO counts", .args = {"P.BAS", "TO", "NEW", "TO", "OTHER"}, .status = 2,
     .err = Refused("unexpected argument after the TO directory: TO")},

    // TO a directory that exists: one key answers.
    {.what = "Enter", .args = {"P.BAS", "TO", "OUT"}, .keys = "\r", .out = Question("/mem/OUT"),
     .outputDirectory = "/mem/OUT"},
    {.what = "Y", .args = {"P.BAS", "TO", "OUT"}, .keys = "Y", .out = Question("/mem/OUT"),
     .outputDirectory = "/mem/OUT"},
    {.what = "y", .args = {"P.BAS", "TO", "OUT"}, .keys = "y", .out = Question("/mem/OUT"),
     .outputDirectory = "/mem/OUT"},
    {.what = "only one key is read", .args = {"P.BAS", "TO", "OUT"}, .keys = "yn",
     .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT"},
    {.what = "trailing separator", .args = {"P.BAS", "TO", "OUT/"}, .keys = "y",
     .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT"},
    {.what = "one slash, existing", .args = {"P.BAS", "TO", "/out"}, .keys = "y",
     .out = Question("/out"), .outputDirectory = "/out"},
    {.what = "n", .args = {"P.BAS", "TO", "OUT"}, .keys = "n", .status = 2,
     .out = Question("/mem/OUT"), .err = "Nothing was converted.\n"},
    {.what = "N", .args = {"P.BAS", "TO", "OUT"}, .keys = "N", .status = 2,
     .out = Question("/mem/OUT"), .err = "Nothing was converted.\n"},
    {.what = "blank", .args = {"P.BAS", "TO", "OUT"}, .keys = " ", .status = 2,
     .out = Question("/mem/OUT"), .err = "Nothing was converted.\n"},
    {.what = "Escape", .args = {"P.BAS", "TO", "OUT"}, .keys = "\x1B", .status = 2,
     .out = Question("/mem/OUT"), .err = "Nothing was converted.\n"},
    {.what = "LF, the Enter of a pipe", .args = {"P.BAS", "TO", "OUT"}, .keys = "\n",
     .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT"},
    {.what = "end of input", .args = {"P.BAS", "TO", "OUT"}, .keys = "", .status = 2,
     .out = Question("/mem/OUT"),
     .err = "verto: cannot ask whether to use /mem/OUT: standard input is not a terminal; "
            "give --yes to use it\n"},
    // --yes answers it; --diff writes nothing and does not ask.
    {.what = "--yes", .args = {"P.BAS", "TO", "OUT", "--yes"}, .outputDirectory = "/mem/OUT",
     .options = Options(true, false, false, false, false)},
    {.what = "-y first", .args = {"-y", "P.BAS", "TO", "OUT"}, .outputDirectory = "/mem/OUT",
     .options = Options(true, false, false, false, false)},
    {.what = "--diff", .args = {"P.BAS", "TO", "OUT", "--diff"}, .outputDirectory = "/mem/OUT",
     .options = Options(false, false, false, true, false)},

    // The other options, anywhere; short ones may be joined.
    {.what = "--includes with TO", .args = {"--includes", "P.BAS", "TO", "OUT", "-y"},
     .outputDirectory = "/mem/OUT", .options = Options(true, true, false, false, false)},
    {.what = "--includes needs TO", .args = {"P.BAS", "--includes"}, .status = 2,
     .err = Refused("--includes needs TO DIRECTORY: the converted includes keep their names "
                    "there, so the $INCLUDE lines still name them")},
    {.what = "--notes and -q", .args = {"P.BAS", "--notes", "-q"},
     .options = Options(false, false, true, false, true)},
    {.what = "-qy", .args = {"-qy", "P.BAS", "TO", "OUT"}, .outputDirectory = "/mem/OUT",
     .options = Options(true, false, false, false, true)},
    {.what = "--quiet after TO", .args = {"P.BAS", "TO", "OUT", "--quiet"}, .keys = "y",
     .out = Question("/mem/OUT"), .outputDirectory = "/mem/OUT",
     .options = Options(false, false, false, false, true)},
    {.what = "unknown long option", .args = {"P.BAS", "--frob"}, .status = 2,
     .err = Refused("unrecognized option '--frob'")},
    {.what = "unknown short option", .args = {"-x", "P.BAS"}, .status = 2,
     .err = Refused("invalid option -- 'x'")},
    {.what = "after --, a name that looks like an option", .args = {"--", "-x.bas"},
     .sources = {"-x.bas"}},
    {.what = "a lone - is a name", .args = {"-"}, .status = 2, .err = "Cannot find -\n"},
    {.what = "an option's argument is the next word, whatever it looks like",
     .args = {"--library", "-x", "--include-dir", "--", "P.BAS"}, .status = 2,
     .err = Refused("--include-dir --: no such folder")},
    {.what = "the first refused option is named", .args = {"--frob", "P.BAS", "--library"},
     .status = 2, .err = Refused("unrecognized option '--frob'")},
    {.what = "a flag takes no =VALUE", .args = {"--yes=1", "P.BAS"}, .status = 2,
     .err = Refused("unrecognized option '--yes=1'")},
    {.what = "a long option is never shortened", .args = {"--inc", "P.BAS"}, .status = 2,
     .err = Refused("unrecognized option '--inc'")},

    // Help, version, nothing.
    {.what = "--help", .args = {"--help"}, .status = 0, .out = Help()},
    {.what = "-h", .args = {"-h"}, .status = 0, .out = Help()},
    {.what = "-?", .args = {"-?"}, .status = 0, .out = Help()},
    {.what = "/? as DOS asks for help", .args = {"/?"}, .status = 0, .out = Help()},
    {.what = "/? after a switch and a file", .args = {"/SCREEN13", "P.BAS", "/?"}, .status = 0,
     .out = Help()},
    {.what = "after --, /? is a name", .args = {"--", "/?"}, .status = 2,
     .err = Invalid("/?")},
    {.what = "--help after a file", .args = {"P.BAS", "--help"}, .status = 0, .out = Help()},
    {.what = "--help after a refused option", .args = {"--frob", "--help"}, .status = 0,
     .out = Help()},
    {.what = "-h joined to another short option", .args = {"-qh", "P.BAS"}, .status = 0,
     .out = Help()},
    {.what = "-? is a whole word only", .args = {"-q?", "P.BAS"}, .status = 2,
     .err = Refused("invalid option -- '?'")},
    {.what = "--help=", .args = {"--help=x"}, .status = 2,
     .err = Refused("unrecognized option '--help=x'")},
    {.what = "the first of --version and --help counts", .args = {"--version", "--help"},
     .status = 0, .out = "VERTO Version 2\n"},
    {.what = "--version", .args = {"--version"}, .status = 0, .out = "VERTO Version 2\n"},
    {.what = "no arguments", .args = {}, .status = 2, .err = UsageRefused()},
};

// Runs each row on new files, a new console and a new run context, so that neither a key left
// unread nor a switch already seen can carry over to the next row. The second of these matters
// because a repeated switch is refused.
TEST(ReadCommandLine, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    PutFiles(files);
    MemoryConsole console(c.keys);
    RunContext run(files, console);
    Context& ctx = run.ctx;
    // Keeps this value when ReadCommandLine returns normally. An end of the run arrives as a
    // RunEnd exception, whose status replaces it, so one comparison covers both outcomes.
    int status = kGoesOn;
    try {
      ReadCommandLine(run, c.args);
    } catch (const RunEnd& end) {
      status = end.status();
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(console.out(), c.out);
    EXPECT_EQ(console.err(), c.err);
    // After a refusal or a help text the run context is not looked at, since the run does not
    // continue with it.
    if (c.status == kGoesOn) {
      EXPECT_EQ(run.sources, c.sources);
      // The options are compared field by field, so a new field of RunOptions needs a line here
      // and a parameter in Options before the table can check it.
      EXPECT_EQ(run.options.yes, c.options.yes);
      EXPECT_EQ(run.options.includes, c.options.includes);
      EXPECT_EQ(run.options.notes, c.options.notes);
      EXPECT_EQ(run.options.diff, c.options.diff);
      EXPECT_EQ(run.options.quiet, c.options.quiet);
      EXPECT_EQ(run.options.recursive, c.options.recursive);
      EXPECT_EQ(run.outputDirectory, c.outputDirectory);
      EXPECT_EQ(ctx.run.changeRegTypes, c.changeRegTypes);
      EXPECT_EQ(ctx.run.screen13Option, c.screen13Option);
      EXPECT_EQ(ctx.run.qbGraphics, c.qbGraphics);
    }
  }
}

// Reads a command line of source P.BAS and one option over the test files
// and the folders given: either it is refused with exit 2 and `err`, or it
// is read and `check` looks at what the option set.
void ReadOneOption(const Args& args, const std::vector<std::string>& folders,
                   const std::string& err, const std::function<void(const RunContext&)>& check) {
  MemoryFileSystem files;
  PutFiles(files);
  for (const std::string& folder : folders) files.AddDirectory(folder);
  // The console has no keys, so a command line with a TO directory that exists needs -y here.
  MemoryConsole console;
  RunContext run(files, console);
  try {
    ReadCommandLine(run, args);
    // Reached when nothing was thrown, so it checks that the option took its own argument and left
    // P.BAS as the one source.
    EXPECT_EQ(run.sources, Args{"P.BAS"});
  } catch (const RunEnd& end) {
    // No row here asks for help or the version, so an early end must be a refusal.
    EXPECT_EQ(end.status(), 2);
  }
  EXPECT_EQ(console.err(), err);
  // An empty err marks a row as accepted, and check is then called; in the rows with a message the
  // expected option value is not looked at.
  if (err.empty()) check(run);
}

// --library DIR: the folder the SCREEN13 library's lines name, written with
// backslashes and without a trailing one; refused when it is missing or
// would break the line.
TEST(ReadCommandLine, LibraryFolder) {
  const struct {
    std::string what;
    Args args;
    // Two different cases look alike: no value means that the option was not given, while an empty
    // string is the root of the current drive, what remains of "/" without its trailing separator.
    std::optional<std::string> library;
    std::string err = "";
  } cases[] = {
      {"none: the home directory", {"P.BAS"}, std::nullopt},
      {"a DOS folder", {"--library", "C:\\PB", "P.BAS"}, "C:\\PB"},
      {"= form, trailing backslash", {"P.BAS", "--library=C:\\PB\\"}, "C:\\PB"},
      {"forward slashes", {"--library", "C:/PB/LIB/", "P.BAS"}, "C:\\PB\\LIB"},
      {"a drive's root", {"--library=C:\\", "P.BAS"}, "C:"},
      {"the root of the current drive", {"--library", "/", "P.BAS"}, ""},
      {"a UNC path", {"--library", "\\\\server\\pb\\", "P.BAS"}, "\\\\server\\pb"},
      {"a folder starting with a slash is no switch", {"--library", "/opt", "P.BAS"}, "\\opt"},
      {"the last one counts", {"--library=A:\\", "P.BAS", "--library", "D:\\PB"}, "D:\\PB"},
      {"after the TO directory", {"-y", "P.BAS", "TO", "NEW", "--library", "D:\\PB"}, "D:\\PB"},
      {"no folder", {"P.BAS", "--library"}, std::nullopt,
       Refused("option '--library' requires an argument")},
      {"an empty folder", {"--library=", "P.BAS"}, std::nullopt,
       Refused("--library needs a folder name")},
      {"a double quote", {"--library", "C:\\P\"B", "P.BAS"}, std::nullopt,
       Refused("--library C:\\P\"B: the $LINK and $INCLUDE lines cannot name a folder with a "
               "double quote or a control character")},
      {"after --, a source's name", {"P.BAS", "--", "--library=C:\\PB"}, std::nullopt,
       "Cannot find --library=C:\\PB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Creates the TO directory for the row that puts --library after it; that row gives -y, so no
    // question is asked.
    ReadOneOption(c.args, {"/mem/NEW"}, c.err, [&](const RunContext& run) {
      EXPECT_EQ(run.libraryDirectory, c.library);
    });
  }
}

// --include-dir DIR and -I DIR: folders for the includes, in their order;
// each must be a folder.
TEST(ReadCommandLine, IncludeFolders) {
  // A short option that takes a value uses the rest of its word or, if nothing is left, the next
  // word: -yIA is -y with -I A, and -qI B is -q with -I B.
  const struct {
    std::string what;
    Args args;
    // The order is that of the command line and repeats are kept, so A given first and last
    // appears twice.
    Args folders;
    std::string err = "";
  } cases[] = {
      {"none", {"P.BAS"}, {}},
      {"every form, in order",
       {"-I", "A", "P.BAS", "--include-dir", "B", "-IC", "--include-dir=A"}, {"A", "B", "C", "A"}},
      {"joined after another short option", {"-yIA", "-qI", "B", "P.BAS"}, {"A", "B"}},
      {"no folder", {"P.BAS", "-I"}, {}, Refused("option '-I' requires an argument")},
      {"no folder after the long form", {"P.BAS", "--include-dir"}, {},
       Refused("option '--include-dir' requires an argument")},
      {"a missing folder", {"--include-dir=NONE", "P.BAS"}, {},
       Refused("--include-dir NONE: no such folder")},
      {"a file", {"-I", "P.BAS", "P.BAS"}, {}, Refused("--include-dir P.BAS: no such folder")},
      {"after --, a source's name", {"P.BAS", "--", "-IA"}, {}, "Cannot find -IA\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A, B and C exist as folders in each row, while NONE does not. P.BAS exists too, but as a
    // file, and gets the same message as a missing folder.
    ReadOneOption(c.args, {"A", "B", "C"}, c.err, [&](const RunContext& run) {
      EXPECT_EQ(run.includeDirs, c.folders);
    });
  }
}

// With no key to read, the answer is the same refusal as for a pipe, but the message says that the
// input ended, not that it is no terminal.
TEST(ReadCommandLine, ATerminalAtItsEndGivesNoAnswerEither) {
  MemoryFileSystem files;
  PutFiles(files);
  MemoryConsole console("", /*terminal=*/true);
  RunContext run(files, console);
  try {
    ReadCommandLine(run, {"P.BAS", "TO", "OUT"});
    // Reached only if ReadCommandLine returned; without it the test could pass with the exception
    // missing.
    FAIL() << "the run went on";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status(), 2);
  }
  EXPECT_EQ(console.out(), Question("/mem/OUT"));
  EXPECT_EQ(console.err(),
            "verto: cannot ask whether to use /mem/OUT: standard input ended; give --yes to use it\n");
}

// "/" has the form of a switch, so the reader has to see that it is a directory before it refuses
// it. It must also survive the removal of trailing separators, which would otherwise leave an
// empty name.
TEST(ReadCommandLine, OnRealFilesAnExistingDirectoryOfOneSlashIsNoSwitch) {
  ScratchDir dir;
  dir.Write("P.BAS", "X = 1\r\n");
  DiskFileSystem files;
  MemoryConsole console("y");
  RunContext run(files, console);
  // Only the command line is read here and no conversion is started, so naming the root directory
  // has no effect on the disk.
  ReadCommandLine(run, {dir.path() + "/P.BAS", "TO", "/"});
  EXPECT_EQ(run.outputDirectory, "/");
  EXPECT_EQ(console.out(), Question("/"));
  EXPECT_EQ(console.err(), "");
}

TEST(ReadCommandLine, OnRealFilesAnUnknownSwitchIsInvalid) {
  DiskFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  // A precondition on the machine: if such a path existed, the word would be taken for a name and
  // not for an unknown switch.
  ASSERT_FALSE(files.IsFile("/SCREEN13X") || files.IsDirectory("/SCREEN13X"));
  EXPECT_THROW(ReadCommandLine(run, {"/SCREEN13X", "P.BAS"}), RunEnd);
  EXPECT_EQ(console.err(), Invalid("/SCREEN13X"));
}

TEST(UsageLines, AreTheDesignedText) {
  std::vector<std::string> lines = UsageLines();
  // One title, two credit lines and eleven more make 14. This must hold before the iterator
  // arithmetic below, which assumes at least three lines.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "VERTO Version 2");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 3), CreditLines());
  ASSERT_EQ(CreditLines().size(), 2u);
  // The credits are required to be present but their wording is left open, unlike the remaining
  // lines, which are compared letter for letter.
  EXPECT_NE(CreditLines()[0], "");
  EXPECT_NE(CreditLines()[1], "");
  std::vector<std::string> rest(lines.begin() + 3, lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "",
                      "",
                      "USEAGE:   VERTO [switches] (INPUT file) [TO (Directory)] [switches]",
                      "          Converts QuickBasic to PowerBasic.",
                      "          Source file must be an ASCII file.",
                      "          IF destination file name is not given, "
                      "destination is <filename>.VRT",
                      "Switches:",
                      "          /NoRegType     - DO Not Change RegType Variables",
                      "          /Screen13      - Change Graphic Commands FOR Screen 13",
                      "          /QBGRAPHICS    - Change Graphic Commands FOR Other Screen Numbers",
                      "          /PwBasic       - DO Screen Changes FOR Power Basic Only",
                  }));
}

TEST(ShowUsage, PrintsToTheChosenStreamAndEndsWithTheStatus) {
  MemoryFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  try {
    // The second argument is the exit status and the third sends the text to standard error, where
    // the pointer to --help is added to it.
    ShowUsage(run, 2, true);
    FAIL() << "ShowUsage returned";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status(), 2);
  }
  EXPECT_EQ(console.err(), UsageRefused());
  EXPECT_EQ(console.out(), "");
}

// The whole run: where the command line ends it, nothing else happens.
TEST(RunSequence, EndsAtTheCommandLineWithoutTouchingFiles) {
  // One row for each way a command line ends the run: no arguments, help, version, an invalid
  // word, a missing source and a declined question.
  struct RunCase {
    std::string what;
    Args args;
    std::string keys;
    int status;
  } cases[] = {
      {"no arguments", {}, "", 2},
      {"help", {"--help"}, "", 0},
      {"version", {"--version"}, "", 0},
      {"invalid", {"/SCREEN13X", "P.BAS"}, "", 2},
      {"missing", {"NOPE.BAS"}, "", 2},
      {"refused TO", {"P.BAS", "TO", "OUT"}, "n", 2},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    // Replaced before Run, so that the key is there when the question is asked.
    run.console() = MemoryConsole(c.keys);
    run.files().AddDirectory("/mem/OUT");
    // A run that gets past the command line removes this file, as the next test shows, so finding
    // it afterwards proves that the run ended earlier.
    run.files().files()["InitZ973.Ini"] = "'stale\r\n";
    // Without tables the run would end in the error handler once past the
    // command line.
    for (const char* table : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
      run.files().files().erase(std::string(kTestHome) + "/" + table);
    }
    EXPECT_EQ(run.Run(c.args, "P.BAS", "X = 1\r\n"), c.status);
    // With the three tables erased, the source stored by Run and InitZ973.Ini are the two files
    // left.
    EXPECT_EQ(run.files().files().size(), 2u) << "no file added or removed";
    EXPECT_EQ(run.files().files().count("InitZ973.Ini"), 1u);
    // The error report begins with this text, so its absence shows that the run ended in an
    // orderly way and did not fail on the erased tables.
    EXPECT_EQ(run.console().err().find("Error = "), std::string::npos) << run.console().err();
  }
}

TEST(RunSequence, AcceptedToDirectoryReceivesTheOutputFile) {
  TestRun run;
  run.console() = MemoryConsole("y");
  run.files().AddDirectory("/mem/OUT");
  run.files().files()["InitZ973.Ini"] = "'stale\r\n";
  // The output takes the source's name without its folder, so src/prog.bas becomes
  // /mem/OUT/prog.bas and keeps its extension, not the .VRT used without TO.
  EXPECT_EQ(run.Run({"src/prog.bas", "TO", "OUT", "/pwbasic"}, "src/prog.bas", "X = 1\r\n"), 0)
      << run.console().err();
  // The question has to be the first thing printed, before any line about the conversion.
  EXPECT_EQ(run.console().out().rfind(Question("/mem/OUT"), 0), 0u) << run.console().out();
  std::vector<std::string> lines = run.FileLines("/mem/OUT/prog.bas");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "X = 1");
  EXPECT_EQ(run.files().files().count("InitZ973.Ini"), 0u)
      << "a run past the command line removes it";
}

// A TO with nothing after it counts as no TO at all: the output is prog.VRT, without the source's
// folder, and no question is asked.
TEST(RunSequence, WithoutToTheOutputGoesToTheCurrentDirectory) {
  TestRun run;
  EXPECT_EQ(run.Run({"src/prog.bas", "TO"}, "src/prog.bas", "X = 1\r\n"), 0) << run.console().err();
  EXPECT_FALSE(run.FileLines("prog.VRT").empty());
  EXPECT_EQ(run.console().out().find("Use it?"), std::string::npos);
}

// The Windows package ships the help as a text file: it must be the text
// --help prints.
TEST(CommandLine, TheShippedHelpFileIsTheHelpText) {
  // The whole file is compared, so a change to the usage or option lines needs the same change in
  // the text file.
  EXPECT_EQ(Fixture("../../doc/verto-help.txt"), Help());
}

// The README's table of options and the manual page's OPTIONS describe the
// options of the table: each has its row in the README, in the table's
// order and with its forms, and its tag in the manual page, which names no
// other.
TEST(OptionTable, IsTheOneTheReadmeAndTheManualPageDescribe) {
  // Both expectations are built from OptionTable in one pass. The README is compared as a list, so
  // order and exact form count; the manual page is compared as a set of words, so there the order
  // is free.
  std::vector<std::string> cells;  // the README's first cells, as expected
  std::set<std::string> words;     // the words of the manual page's tags
  for (const OptionSpec& option : OptionTable()) {
    const std::string argument = option.argument.empty() ? "" : " " + std::string(option.argument);
    const std::string name = "--" + std::string(option.longName);
    std::string cell;
    // 0 means that the option has no short form. With one, and an argument DIR, the cell starts
    // with -I DIR, then has --include-dir DIR and last the form with an equals sign, each in
    // backquotes.
    if (option.shortName != 0) {
      cell = "`-" + std::string(1, option.shortName) + argument + "`, ";
      words.insert("-" + std::string(1, option.shortName));
    }
    cell += "`" + name + argument + "`";
    if (!argument.empty()) cell += ", `" + name + "=" + std::string(option.argument) + "`";
    words.insert(name);
    std::string others;
    for (std::string_view other : option.otherNames) {
      // Unused places in otherNames are empty strings and are skipped; the names that remain are
      // joined by "and" into one "(also ...)" part.
      if (other.empty()) continue;
      others += (others.empty() ? "`" : " and `") + std::string(other) + "`";
      words.insert(std::string(other));
    }
    if (!others.empty()) cell += " (also " + others + ")";
    cells.push_back(cell);
  }

  std::vector<std::string> readmeCells;
  std::istringstream readme(Fixture("../../README.md"));
  std::string line;
  // Skips to the heads of the table. If they are missing, the loop runs to the end of the file, no
  // cell is collected and the comparison fails.
  while (std::getline(readme, line) && line != "| Option | Effect |") {
  }
  std::getline(readme, line);  // the rule below the heads
  while (std::getline(readme, line) && line.rfind("| ", 0) == 0) {
    // The first cell lies between the opening "| " and the next " | ", so an option's cell in the
    // README must not contain that sequence itself.
    readmeCells.push_back(line.substr(2, line.find(" | ", 2) - 2));
  }
  EXPECT_EQ(readmeCells, cells);

  std::set<std::string> manualWords;
  std::istringstream manual(Fixture("../../doc/verto.1"));
  // Stops at the OPTIONS heading; the loop below then reads up to the next .SH, so option names in
  // other sections do not count.
  while (std::getline(manual, line) && line != ".SH OPTIONS") {
  }
  // In the man macros .TP makes the following line the tag of a paragraph. The flag is set at the
  // end of one pass and used in the next, where that line is read.
  bool tag = false;
  while (std::getline(manual, line) && line.rfind(".SH", 0) != 0) {
    if (tag) {
      // ".BR \-I " " \fIdir\fR ", " \-\-include\-dir": the words that
      // start with - or /, without roff's escapes and a trailing "=".
      line = std::regex_replace(line, std::regex(R"(\\f[BIR])"), "");
      // The font escapes have to be gone before this step: removing the bare backslashes first
      // would leave the letters of \fI stuck to the words.
      line = std::regex_replace(line, std::regex(R"(\\)"), "");
      line = std::regex_replace(line, std::regex(R"([",])"), " ");
      std::istringstream tagWords(line);
      for (std::string word; tagWords >> word;) {
        // Words read with >> are not empty, so back() is valid here.
        if (word.back() == '=') word.pop_back();
        if (word[0] == '-' || word[0] == '/') manualWords.insert(word);
      }
    }
    // Matches the bare macro alone, so a .TP written with an indent after it would not have its
    // tag read.
    tag = line == ".TP";
  }
  // Works in both directions: an option without a tag in the manual page fails, and so does a tag
  // that the table does not know.
  EXPECT_EQ(manualWords, words);
}

}  // namespace
}  // namespace verto::testing
