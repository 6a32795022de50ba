#!/usr/bin/env bash
# Builds verto.exe with MinGW-w64 (build-win/) and tests it under Wine:
#   - the conformance sample (tests/conformance/sample), from a copy whose
#     expected files name the home directory as Windows writes it
#     (Z:\...\home); the cases listed in tests/conformance/expected_failures.txt
#     must fail, the others pass, as on Linux;
#   - the checks that concern Windows: wildcards expanded by verto itself,
#     the tables beside verto.exe, the $LINK line, TO folders, backslash
#     paths and drive letters, error statuses, Ctrl-C at several moments of
#     a conversion (tests/windows/interrupts_under_wine.py), and a batch of
#     programs converted byte for byte as the Linux build (build/verto)
#     converts them.
# Ends with one line "N passed, M failed, K skipped"; exits 1 when a check
# failed. When the cross compiler or Wine is missing, or CONFORMANCE=0 leaves
# the sample out, that part is skipped, with a line "skipped: CAUSE".
# Environment: JOBS (parallel conformance shards, default 4); WINEPREFIX
# (default build-win/wine); QBFILES (a folder of real programs to add to the
# batch; they are read, never copied into the project); CONFORMANCE=0
# leaves the sample out.
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-4}
started=$(date +%s)

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null && ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  echo "skipped: windows: no MinGW-w64 cross compiler (apt-get install g++-mingw-w64-x86-64-posix)"
  echo "0 passed, 0 failed, 1 skipped"
  exit 0
fi
wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
  echo "skipped: windows: no Wine (apt-get install wine wine64)"
  echo "0 passed, 0 failed, 1 skipped"
  exit 0
fi

passed=0
failed=0
skipped=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }
# check NAME COMMAND...: one check, passed when the command succeeds.
check() {
  local name=$1
  shift
  if "$@"; then pass; else fail "$name"; fi
}
finish() {
  echo "windows: $(($(date +%s) - started)) s"
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
  exit
}

echo "== verto.exe: MinGW-w64 build"
if ! cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null ||
   ! cmake --build build-win -j "$jobs"; then
  fail "the Windows build"
  finish
fi
exe=$root/build-win/verto.exe
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
echo "verto.exe imports: $imports"
# Statically linked: Windows' own DLLs only, no libstdc++ or winpthread.
windows_dlls_only() {
  local dll
  for dll in $imports; do
    grep -qixE '(kernel32|msvcrt|shell32|user32|advapi32|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll' <<<"$dll" || return 1
  done
}
check "verto.exe needs only Windows' own DLLs: $imports" windows_dlls_only

if [ ! -x build/verto ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build build -j "$jobs" >/dev/null
fi
linux=$root/build/verto

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/build-win/wine}
# No Mono or Gecko prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p  # kept running while the tests start hundreds of programs
trap 'wineserver -k 2>/dev/null; rm -rf "$tmp"' EXIT
tmp=$(mktemp -d)

# The Windows form of an absolute POSIX path: Wine's drive Z: is "/".
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

# Runs verto.exe under Wine; VERTO, when set, is turned into its Windows form.
cat >"$tmp/verto-wine" <<EOF
#!/usr/bin/env bash
if [ -n "\${VERTO:-}" ] && [ "\${VERTO#/}" != "\$VERTO" ]; then
  VERTO="Z:\${VERTO//\//\\\\}"
  export VERTO
fi
exec "$wine" "$exe" "\$@"
EOF
chmod +x "$tmp/verto-wine"
vw=$tmp/verto-wine
"$vw" --version >/dev/null 2>&1  # makes the prefix

# ---------------------------------------------------------------------------
echo "== conformance sample under Wine"
sample=$root/tests/conformance/sample
expected=$root/tests/conformance/expected_failures.txt
listed() { grep -qx "$1" "$expected" 2>/dev/null; }
if [ "${CONFORMANCE:-1}" = 0 ]; then
  echo "skipped: windows: the conformance sample under Wine (CONFORMANCE=0)"
  skipped=$((skipped + 1))
else
  conformance_start=$(date +%s)
  copy=$tmp/sample
  cp -R "$sample" "$copy"
  bash "$root/tests/conformance/make_own_fixtures.sh" "$copy/cases"
  home=$(winpath "$copy/home")
  python3 - "$copy" "$home" <<'PY'
import os, sys
top, home = sys.argv[1], sys.argv[2].encode()
for group in ('cases', 'generated'):
    for case in os.listdir(os.path.join(top, group)):
        for d, _, files in os.walk(os.path.join(top, group, case, 'expected')):
            for n in files:
                p = os.path.join(d, n)
                with open(p, 'rb') as f:
                    data = f.read()
                if b'@VERTO@' in data:
                    with open(p, 'wb') as f:
                        f.write(data.replace(b'@VERTO@', home))
PY
  : >"$tmp/failed-cases"
  for group in cases generated; do
    names=()
    for d in "$copy/$group"/*/; do names+=("$(basename "$d")"); done
    pids=()
    for ((s = 0; s < jobs; s++)); do
      part=()
      for ((i = s; i < ${#names[@]}; i += jobs)); do part+=("${names[i]}"); done
      [ ${#part[@]} -eq 0 ] && continue
      CASES="${part[*]}" CASEDIR="$copy/$group" "$copy/run.sh" "$vw" >"$tmp/$group.$s" 2>&1 &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    cat "$tmp/$group".* >"$tmp/$group.report"
    sed -n 's/^failed: //p' "$tmp/$group.report" | tr ' ' '\n' | sed '/^$/d' | sort >"$tmp/$group.failed"
    # Status 1 with nothing at all on the console is Wine failing to start
    # the program under the shards' load: verto never ends so (a failed
    # conversion says why). Such a case runs once more, alone, and counts as
    # its second run does; the line below says so.
    while IFS= read -r name; do
      if awk -v name="$name" '
          $0 ~ "^FAIL " name ": exit status 1," { inside = 1; next }
          inside && /console \(first 15 lines\):/ { getline next_line; silent = next_line !~ /^  \| /; exit }
          END { exit !silent }' "$tmp/$group.report" &&
        CASES="$name" CASEDIR="$copy/$group" "$copy/run.sh" "$vw" >"$tmp/retry" 2>&1; then
        echo "note: $group: $name: Wine started nothing on the first run (status 1, no console); it passed run again"
        sed -i "/^$name\$/d" "$tmp/$group.failed"
      fi
    done < <(cat "$tmp/$group.failed")
    cat "$tmp/$group.failed" >>"$tmp/failed-cases"
    nfail=$(wc -l <"$tmp/$group.failed")
    echo "$group: $((${#names[@]} - nfail)) passed, $nfail failed"
    if [ "$group" = generated ] && listed generated; then
      if [ "$nfail" -gt 0 ]; then pass; else fail "generated: an unexpected pass: take it off expected_failures.txt"; fi
      continue
    fi
    for name in "${names[@]}"; do
      if grep -qx "$name" "$tmp/$group.failed"; then
        if listed "$name"; then pass; else
          fail "conformance $name under Wine"
          # The report of the first few; the rest are named.
          [ "$failed" -le 10 ] && sed -n "/^FAIL $name:/,/^FAIL /p" "$tmp/$group.report" | sed '$d' | head -n 40
        fi
      elif listed "$name"; then
        fail "conformance $name: an unexpected pass: take it off expected_failures.txt"
      else
        pass
      fi
    done
  done
  cp "$tmp/failed-cases" "$root/build-win/conformance-failures.txt"
  echo "the failing cases are listed in build-win/conformance-failures.txt"
  echo "conformance under Wine: $(($(date +%s) - conformance_start)) s"
fi

# ---------------------------------------------------------------------------
echo "== Windows end-to-end checks"
fixtures=$root/tests/fixtures
data=$root/data
e2e=$tmp/e2e
mkdir -p "$e2e"
# Runs verto.exe in folder $1 with the shipped tables; the console goes to
# $1/console, the status to $1/status.
in_dir() {
  local dir=$1
  shift
  (cd "$dir" && VERTO=$data "$vw" "$@" >console 2>&1 </dev/null; echo $? >status)
}
status_is() { [ "$(cat "$1/status")" = "$2" ]; }
console_has() { grep -qF -- "$2" "$1/console"; }
# compare.py LINUX WINDOWS LINUX_HOME WINDOWS_HOME [from]: the files (or
# the files of two folders) hold the same bytes, but for the date line, the
# home directory (its Windows form in the second) and, with "from", the
# first line, which names the source as each run was given it. Prints the
# names that differ.
cat >"$tmp/compare.py" <<'PY'
import os, sys
linux, windows, home, winhome = sys.argv[1:5]
mask_first = len(sys.argv) > 5

def lines(path, home):
    with open(path, 'rb') as f:
        parts = f.read().split(b'\r\n')
    if len(parts) > 1:
        parts[1] = b''
    if mask_first:
        parts[0] = b''
    return [p.replace(home.encode(), b'HOME') for p in parts]

pairs = [(linux, windows)]
if os.path.isdir(linux):
    names = sorted(set(os.listdir(linux)) | set(os.listdir(windows)))
    pairs = [(os.path.join(linux, n), os.path.join(windows, n)) for n in names]
bad = 0
for a, b in pairs:
    try:
        same = lines(a, home) == lines(b, winhome)
    except OSError:
        same = False
    if not same:
        print(os.path.basename(a))
        bad = 1
sys.exit(bad)
PY
same_output() {
  python3 "$tmp/compare.py" "$1" "$2" "$data" "$(winpath "$data")" ${3:+"$3"} >/dev/null
}

# Wildcards: expanded by verto itself, letter case ignored, sorted by name.
w=$e2e/wild
mkdir -p "$w/src"
for n in b.bas A.BAS c.Bas notes.txt; do cp "$fixtures/plain_program.BAS" "$w/$n"; done
cp "$fixtures/plain_program.BAS" "$w/src/ONE.BAS"
cp "$fixtures/plain_program.BAS" "$w/src/two.bas"
in_dir "$w" '*.bAs'
order=$(sed -n 's/^Converting \(.*\) to .*/\1/p' "$w/console" | tr '\n' ' ')
check "*.bAs gives A.BAS b.bas c.Bas in order (got: $order)" [ "$order" = "A.BAS b.bas c.Bas " ]
check "*.bAs converts every match" bash -c "[ -f '$w/A.VRT' ] && [ -f '$w/b.VRT' ] && [ -f '$w/c.VRT' ]"
mkdir -p "$w/out"
in_dir "$w" -y 'src\?N?.*' 'src/T*' TO out
check "src\\?N?.* and src/T* expand in the directory: $(tr '\n' ' ' <"$w/console" | head -c 300)" \
  bash -c "[ -f '$w/out/ONE.BAS' ] && [ -f '$w/out/two.bas' ] && [ \"\$(cat '$w/status')\" = 0 ]"
in_dir "$w" '*.XYZ'
check "a pattern that matches nothing is a missing source (exit 2)" status_is "$w" 2
check "a pattern that matches nothing: Cannot find *.XYZ" console_has "$w" "Cannot find *.XYZ"
check "a pattern that matches nothing is no invalid parameter" bash -c "! grep -q 'INVALID PARAMETER' '$w/console'"

# From cmd.exe, which passes the command line as typed: a quoted pattern
# is a name, as in a shell.
printf '@%s -q "*.BAS"\r\n@echo status %%ERRORLEVEL%%\r\n@%s -q *.bas\r\n@echo status %%ERRORLEVEL%%\r\n' \
  "$(winpath "$exe")" "$(winpath "$exe")" >"$w/run.bat"
rm -f "$w"/*.VRT
(cd "$w" && VERTO=$(winpath "$data") "$wine" cmd.exe /c run.bat >console 2>&1 </dev/null)
check "cmd.exe: a quoted \"*.BAS\" is a missing source" \
  bash -c "grep -q 'Cannot find \*.BAS' '$w/console' && grep -q 'status 2' '$w/console'"
check "cmd.exe: *.bas expands: $(tr '\r\n' '  ' <"$w/console" | head -c 200)" \
  bash -c "[ -f '$w/A.VRT' ] && [ -f '$w/c.VRT' ] && grep -q 'status 0' '$w/console'"

# The tables beside verto.exe when VERTO is unset, and the $LINK line with
# the Windows path of that folder.
app=$e2e/app
mkdir -p "$app" "$e2e/s13"
cp "$exe" "$data"/*.dat "$app/"
cp "$fixtures/graphics_demo.BAS" "$e2e/s13/DEMO.BAS"
(cd "$e2e/s13" && env -u VERTO "$wine" "$app/verto.exe" /SCREEN13 DEMO.BAS >console 2>&1; echo $? >status)
check "verto.exe copied with its tables converts with VERTO unset" status_is "$e2e/s13" 0
apphome=$(winpath "$app")
check "the \$LINK line names the library beside verto.exe: $(grep -a LINK "$e2e/s13/DEMO.VRT" 2>/dev/null)" \
  grep -qaF "\$LINK \"$apphome\\SCREEN13\\SCREEN13.PBL\"" "$e2e/s13/DEMO.VRT"
check "the \$INCLUDE line names the library beside verto.exe" \
  grep -qaF "\$INCLUDE \"$apphome\\SCREEN13\\SCREEN13.bi\"" "$e2e/s13/DEMO.VRT"
(cd "$e2e/s13" && VERTO=$data "$linux" /SCREEN13 -q DEMO.BAS >/dev/null 2>&1 && mv DEMO.VRT LINUX.VRT)
(cd "$e2e/s13" && VERTO=$data "$vw" /SCREEN13 -q DEMO.BAS >/dev/null 2>&1)
check "the SCREEN 13 program converts as on Linux, the home path aside" \
  same_output "$e2e/s13/LINUX.VRT" "$e2e/s13/DEMO.VRT"
# The companion program: VERTOC.EXE in the home folder runs after the
# conversion when VERTOC.PBC is there (here verto.exe itself, which prints
# its usage text when started without arguments).
mkdir -p "$e2e/companion/home" "$e2e/companion/run"
cp "$data"/*.dat "$e2e/companion/home/"
cp "$exe" "$e2e/companion/home/VERTOC.EXE"
: >"$e2e/companion/home/VERTOC.PBC"
cp "$fixtures/plain_program.BAS" "$e2e/companion/run/P.BAS"
(cd "$e2e/companion/run" && VERTO=$e2e/companion/home "$vw" P.BAS >console 2>&1; echo $? >status)
check "VERTOC.EXE runs after the conversion" \
  bash -c "[ \"\$(cat '$e2e/companion/run/status')\" = 0 ] && grep -q USEAGE '$e2e/companion/run/console'"

# Without tables beside it or a VERTO, it looks in C:\verto and fails.
mkdir -p "$e2e/bare"
cp "$exe" "$e2e/bare/"
cp "$fixtures/plain_program.BAS" "$e2e/bare/P.BAS"
(cd "$e2e/bare" && env -u VERTO "$wine" ./verto.exe P.BAS >console 2>&1; echo $? >status)
check "missing tables: exit 1" status_is "$e2e/bare" 1
check "missing tables: the error names C:\\verto" console_has "$e2e/bare" 'C:\verto'

# TO folders, backslash paths, drive letters and letter case.
t=$e2e/paths
mkdir -p "$t/src/deep" "$t/out" "$t/OUT2"
cp "$fixtures/statements_program.BAS" "$t/src/deep/PROG.BAS"
(cd "$t/src/deep" && VERTO=$data "$linux" -q PROG.BAS >/dev/null 2>&1 && mv PROG.VRT "$t/LINUX.VRT")
in_dir "$t" -y 'src\deep\PROG.BAS' TO out
check "src\\deep\\PROG.BAS TO out writes out\\PROG.BAS as on Linux" same_output "$t/LINUX.VRT" "$t/out/PROG.BAS" from
in_dir "$t" 'src\deep\PROG.BAS'
check "src\\deep\\PROG.BAS without TO writes PROG.VRT here" same_output "$t/LINUX.VRT" "$t/PROG.VRT" from
rm -f "$t/PROG.VRT"
lower=$(winpath "$t")
lower="z${lower#Z}"  # the drive letter in lower case
in_dir "$t" -y "$(winpath "$t/src/deep/prog.bas")" TO "$lower\\out2"
check "a drive letter path in any letter case, a TO folder in another case" \
  same_output "$t/LINUX.VRT" "$t/OUT2/prog.bas" from
check "the TO folder's full path is shown as Windows writes it" \
  console_has "$t" "$lower\\out2\\prog.bas"
mkdir -p "$t/long"
in_dir "$t" -y 'src\deep\PROG.BAS' TO "\\\\?\\$(winpath "$t")\\long"
check "a TO folder named as \\\\?\\Z:\\... keeps its leading separators" \
  same_output "$t/LINUX.VRT" "$t/long/PROG.BAS" from
in_dir "$t" 'src\deep\PROG.BAS' TO 'out\'
check "an existing TO folder asks first: no answer is no (exit 2)" status_is "$t" 2
check "the question names the folder with backslashes" console_has "$t" "Directory $(winpath "$t")\\out already exists."
(cd "$t" && printf 'y' | VERTO=$data "$vw" 'src\deep\PROG.BAS' TO out >console 2>&1; echo $? >status)
check "Y from standard input answers the TO question" status_is "$t" 0
in_dir "$t" -y 'src\deep\PROG.BAS' TO 'src\deep'
check "an output that would be the source refuses the run (exit 2)" status_is "$t" 2
check "an output that would be the source: the message" console_has "$t" "would be the source file itself"

# Windows names ignore letter case: two outputs that differ only in it are
# one file, and the run is refused before either is written.
mkdir -p "$t/a" "$t/b"
cp "$fixtures/plain_program.BAS" "$t/a/PROG.BAS"
cp "$fixtures/statements_program.BAS" "$t/b/prog.bas"
rm -f "$t"/*.VRT "$t"/*.vrt
in_dir "$t" 'a\PROG.BAS' 'b\prog.bas'
check "outputs that differ only in letter case are one file: refused (exit 2)" status_is "$t" 2
check "outputs that differ only in letter case: the message" console_has "$t" "would both be written to"
check "outputs that differ only in letter case: nothing written" \
  bash -c "! ls '$t' | grep -qi '^prog.vrt$'"

# Includes beside a source named with backslashes.
i=$e2e/inc
mkdir -p "$i/src" "$i/out"
printf 'REM $INCLUDE: '"'"'LIB.BI'"'"'\r\nDEFINT A-Z\r\nx = 1\r\n' >"$i/src/MAIN.BAS"
printf 'COMMON SHARED count AS INTEGER\r\n' >"$i/src/lib.bi"
in_dir "$i" --includes -y 'src\MAIN.BAS' TO out
check "--includes finds lib.bi beside src\\MAIN.BAS: $(tr '\n' ' ' <"$i/console" | tail -c 300)" \
  bash -c "[ -f '$i/out/MAIN.BAS' ] && [ -f '$i/out/lib.bi' ]"

# Error statuses.
x=$e2e/errors
mkdir -p "$x"
: >"$x/EMPTY.BAS"
in_dir "$x" EMPTY.BAS
check "a conversion that fails exits 1" status_is "$x" 1
check "a conversion that fails reports its error" console_has "$x" "Error = 62"
check "a failed conversion leaves no work file" bash -c "! ls '$x' | grep -qxE '[A-Z]{8}'"
in_dir "$x" NOPE.BAS
check "a missing source exits 2" status_is "$x" 2
in_dir "$x" /NOSUCH EMPTY.BAS
check "an unknown switch exits 2" status_is "$x" 2
in_dir "$x" --help
check "--help exits 0 and lists the options" bash -c "[ \"\$(cat '$x/status')\" = 0 ] && grep -q -- '--includes' '$x/console'"

# Ctrl-C while converting: Wine turns SIGINT into the console's Ctrl-C
# event, whose handler runs on a thread of its own as on Windows. At each
# moment no temporary file may stay and the old outputs stay whole.
for moment in converting output include second spread; do
  report=$(python3 "$root/tests/windows/interrupts_under_wine.py" "$wine" "$exe" "$data" "$tmp/interrupts" "$moment" 2>&1)
  rc=$?
  check "Ctrl-C under Wine, $moment: no temporary file left, the old output whole${report:+: $report}" \
    [ "$rc" -eq 0 ]
done

# A batch of programs converted as the Linux build converts them: the
# project's fixtures and examples, and the .BAS files under $QBFILES when
# it is set (programs that are not part of the project). Each gets a unique name, so that
# no two outputs meet on Windows, where letter case does not tell them apart.
b=$e2e/batch
mkdir -p "$b/src" "$b/linux" "$b/windows"
qbfiles=${QBFILES:-}
[ -d "$qbfiles" ] || qbfiles=
n=$(python3 - "$b/src" "$fixtures" "$root/examples" $qbfiles <<'PY'
import os, re, shutil, sys
target, tops = sys.argv[1], sys.argv[2:]
n = 0
for top in tops:
    found = []
    for d, _, files in os.walk(top):
        found += [os.path.join(d, f) for f in files if f.upper().endswith('.BAS')]
    for path in sorted(found):
        with open(path, 'rb') as f:
            if f.read(1) == b'\xfc':
                continue  # a binary save
        n += 1
        stem = re.sub(r'[^A-Za-z0-9]', '_', os.path.splitext(os.path.basename(path))[0])
        shutil.copyfile(path, os.path.join(target, '%04d-%s.BAS' % (n, stem)))
print(n)
PY
)
for switches in "" "/SCREEN13"; do
  rm -rf "$b/linux"/* "$b/windows"/*
  (cd "$b/src" && VERTO=$data "$linux" -q -y $switches *.BAS TO ../linux >../linux.console 2>&1; echo $? >../linux.status)
  (cd "$b/src" && VERTO=$data "$vw" -q -y $switches '*.BAS' TO '..\windows' >../windows.console 2>&1; echo $? >../windows.status)
  differ=$(python3 "$tmp/compare.py" "$b/linux" "$b/windows" "$data" "$(winpath "$data")" | tr '\n' ' ')
  nl=$(ls "$b/linux" | wc -l)
  nw=$(ls "$b/windows" | wc -l)
  echo "batch ${switches:-without switches}: $n programs, $nl outputs on Linux, $nw under Wine, $(wc -w <<<"$differ") differ"
  check "batch ${switches:-without switches}: the same exit status ($(cat "$b/linux.status") on Linux)" \
    [ "$(cat "$b/linux.status")" = "$(cat "$b/windows.status")" ]
  check "batch ${switches:-without switches}: the same outputs, byte for byte (differ: ${differ:0:200})" \
    [ "$nl.$differ" = "$nw." ]
done

# The zip: verto.exe, the tables, README and help text in one folder, which
# works unpacked anywhere and run from any other folder.
echo "== the Windows package"
if cmake --build build-win --target package >"$tmp/package.log" 2>&1; then
  zip=$(ls build-win/verto-*-win64.zip 2>/dev/null | head -n 1)
  pkg=$e2e/unpacked
  python3 -m zipfile -e "$zip" "$pkg"
  top=$(ls "$pkg")
  listing=$(cd "$pkg/$top" && ls | LC_ALL=C sort | tr '\n' ' ')
  check "the zip holds verto.exe, the tables, README and help (got: $listing)" \
    [ "$listing" = "README.md Screen13.dat pbonly.dat pbonlyfl.dat verto-help.txt verto.exe " ]
  mkdir -p "$e2e/elsewhere"
  cp "$fixtures/graphics_demo.BAS" "$e2e/elsewhere/G.BAS"
  (cd "$e2e/elsewhere" && env -u VERTO "$wine" "$pkg/$top/verto.exe" /SCREEN13 G.BAS >console 2>&1; echo $? >status)
  check "the unpacked verto.exe converts from another folder" status_is "$e2e/elsewhere" 0
  check "the unpacked verto.exe links the library beside itself" \
    grep -qaF "\$LINK \"$(winpath "$pkg/$top")\\SCREEN13\\SCREEN13.PBL\"" "$e2e/elsewhere/G.VRT"
else
  cat "$tmp/package.log"
  fail "cmake --build build-win --target package"
fi

finish
