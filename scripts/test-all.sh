#!/usr/bin/env bash
# Builds verto and runs every test: the unit and end-to-end tests and the
# conformance sample on a Release build, verto.exe cross-built and tested
# under Wine, the same suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and bounded runs of the fuzzers.
#
# First it looks for what those steps use (compilers, CMake and Ninja,
# GoogleTest, the fuzzer and sanitizer runtimes, patch, MinGW-w64, Wine,
# Python 3). On Debian or Ubuntu, as root or with passwordless sudo, it
# installs what is missing with apt-get; otherwise it prints the apt-get line
# that would and stops with status 2. A machine that has everything installs
# nothing.
#
# Every step runs even when an earlier one failed. The last line adds up
# what ran, "N passed, M failed, K skipped", after the cause of each skip.
# Status 1 when anything failed (or, with --fail-on-skip or under CI, was
# skipped), 2 when something the tests need is missing and cannot be
# installed.
#   scripts/test-all.sh [--fail-on-skip]
# Environment: JOBS (parallel jobs, default all processors); CI=true (as CI
# sets it) makes a skip fail the run, as --fail-on-skip does.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
started=$(date +%s)

fail_on_skip=0
[ "${CI:-}" = true ] && fail_on_skip=1
for arg in "$@"; do
  case $arg in
    --fail-on-skip) fail_on_skip=1 ;;
    -h | --help)
      sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "test-all.sh: unknown argument '$arg' (try --help)" >&2
      exit 2
      ;;
  esac
done

# ---------------------------------------------------------------------------
# What the steps need. Each probe is cheap and looks for the thing itself, so
# that whatever brought it (a package, a hand install) counts.
have() { command -v "$1" >/dev/null 2>&1; }
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
# Compiles and links a small program with the compiler and flags given.
links() {
  local compiler=$1
  shift
  have "$compiler" &&
    printf '%s\n' "$program" >"$probe_dir/p.cc" &&
    "$compiler" "$@" -o "$probe_dir/p" "$probe_dir/p.cc" >/dev/null 2>&1
}
gtest_found() {
  program='#include <gtest/gtest.h>
TEST(P, Q) {}'
  links g++ -c
}
fuzzer_links() {
  program='#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }'
  links clang++ -fsanitize=fuzzer,address,undefined
}
gcc_sanitizers_link() {
  program='int main() { return 0; }'
  links g++ -fsanitize=address,undefined
}
wine_found() { { have wine64 || have wine; } && have wineserver; }

# The package of the clang runtimes (libFuzzer, the sanitizers) for the
# installed clang, or for the distribution's default clang: libclang-rt-N-dev
# on Debian 12 and recent Ubuntu, libclang-common-N-dev before that.
clang_runtime_package() {
  local version p
  version=$(clang++ -dumpversion 2>/dev/null | cut -d. -f1)
  for p in ${version:+libclang-rt-$version-dev libclang-common-$version-dev} libclang-rt-dev; do
    if apt-cache show "$p" >/dev/null 2>&1; then
      echo "$p"
      return
    fi
  done
  echo libclang-rt-dev
}

# Fills `missing` (what is missing, for people) and `packages` (the Debian
# packages that bring it).
find_missing() {
  missing=()
  packages=()
  have g++ || { missing+=("g++"); packages+=(g++); }
  have clang++ || { missing+=("clang++"); packages+=(clang); }
  have cmake || { missing+=("cmake"); packages+=(cmake); }
  have ninja || { missing+=("ninja"); packages+=(ninja-build); }
  have python3 || { missing+=("python3"); packages+=(python3); }
  have patch || { missing+=("patch"); packages+=(patch); }
  gtest_found || { missing+=("GoogleTest"); packages+=(libgtest-dev); }
  if have g++ && ! gcc_sanitizers_link; then
    missing+=("g++'s sanitizer runtimes")
    packages+=("libgcc-$(g++ -dumpversion | cut -d. -f1)-dev")
  fi
  fuzzer_links || { missing+=("clang's libFuzzer and sanitizer runtimes"); packages+=("$(clang_runtime_package)"); }
  have x86_64-w64-mingw32-g++-posix || { missing+=("MinGW-w64"); packages+=(g++-mingw-w64-x86-64-posix); }
  wine_found || { missing+=("Wine"); packages+=(wine wine64); }
}

find_missing
if [ ${#missing[@]} -gt 0 ]; then
  echo "== Setup: missing: $(IFS=,; echo "${missing[*]}" | sed 's/,/, /g')"
  sudo=
  if [ "$(id -u)" -ne 0 ] && have sudo && sudo -n true 2>/dev/null; then sudo="sudo -n"; fi
  if ! have apt-get; then
    echo "test-all.sh: install them (on Debian or Ubuntu the packages are: ${packages[*]})" >&2
    exit 2
  fi
  if [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
    echo "test-all.sh: as root, this installs them:" >&2
    echo "  apt-get install -y --no-install-recommends ${packages[*]}" >&2
    exit 2
  fi
  # The package lists may be old or absent on a fresh machine; the runtime
  # package's name is looked up again in the new ones.
  $sudo apt-get update -q || true
  find_missing
  echo "== Setup: apt-get install ${packages[*]}"
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"; then
    echo "test-all.sh: apt-get could not install: ${packages[*]}" >&2
    exit 2
  fi
  find_missing
  if [ ${#missing[@]} -gt 0 ]; then
    echo "test-all.sh: still missing after apt-get: ${missing[*]}" >&2
    exit 2
  fi
  echo "== Setup: done in $(($(date +%s) - started)) s"
fi
# New build trees use Ninja; a tree made with another generator keeps it.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

# ---------------------------------------------------------------------------
passed=0
failed=0
skipped=0
skips=()
# Adds a step's counts to the closing line: count PASSED FAILED [SKIPPED].
count() {
  passed=$((passed + $1))
  failed=$((failed + $2))
  skipped=$((skipped + ${3:-0}))
}
# Notes one skip and its cause, named in the closing lines.
skip() {
  count 0 0 1
  skips+=("$1")
}

# Runs a command as one check that passes or fails.
check() {
  if "$@"; then count 1 0; else count 0 1; fi
}

# Reads ctest's JUnit report (and its list of tests, for their commands) and
# prints "PASSED FAILED SKIPPED", then a line "NAME: CAUSE" per skip. As root,
# a GoogleTest test that skipped runs again as the user nobody, from a copy of
# its program in a folder of its own: tests of what a user cannot read or
# write skip for root, who can. Its result replaces the skip.
cat >"$probe_dir/ctest_results.py" <<'PY'
import json, os, pwd, re, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

junit, listing = sys.argv[1], sys.argv[2]
commands = {t['name']: t.get('command', []) for t in json.load(open(listing)).get('tests', [])}

def skip_cause(output):
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(': Skipped'):  # GoogleTest: the message follows
            rest = [l for l in lines[i + 1:] if l.strip() and not l.startswith('[')]
            return rest[0].strip() if rest else 'GTEST_SKIP without a message'
    rest = [l for l in lines if l.strip()]
    return rest[-1].strip() if rest else 'no output'

def as_nobody(command):
    if os.geteuid() != 0 or len(command) < 2 or not command[1].startswith('--gtest_filter='):
        return None
    try:
        nobody = pwd.getpwnam('nobody')
    except KeyError:
        return None
    folder = tempfile.mkdtemp()
    try:
        os.chown(folder, nobody.pw_uid, nobody.pw_gid)
        program = os.path.join(folder, os.path.basename(command[0]))
        shutil.copy(command[0], program)
        os.chmod(program, 0o755)
        env = dict(os.environ, HOME=folder, TMPDIR=folder)
        run = subprocess.run([program] + command[1:], cwd=folder, env=env, user=nobody.pw_uid,
                             group=nobody.pw_gid, extra_groups=[], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=600)
        return run.returncode, run.stdout.decode('utf-8', 'replace')
    except (OSError, subprocess.SubprocessError) as e:
        return 1, 'could not run it as nobody: %s' % e
    finally:
        shutil.rmtree(folder, ignore_errors=True)

passed = failed = 0
skips = []
for case in ET.parse(junit).getroot().iter('testcase'):
    name = case.get('name')
    output = case.findtext('system-out') or ''
    if case.find('failure') is not None or case.get('status') == 'fail':
        failed += 1
    elif case.find('skipped') is not None or case.get('status') in ('notrun', 'disabled'):
        again = as_nobody(commands.get(name, []))
        if again is None:
            skips.append((name, skip_cause(output)))
        elif re.search(r'^\[  SKIPPED \] 1 test', again[1], re.M):
            skips.append((name, skip_cause(again[1]) + ' (as root and as nobody)'))
        elif again[0] == 0 and re.search(r'^\[  PASSED  \] 1 test', again[1], re.M):
            print('%s: skipped as root, passed as nobody' % name, file=sys.stderr)
            passed += 1
        else:
            print('%s: skipped as root, FAILED as nobody:\n%s' % (name, again[1]), file=sys.stderr)
            failed += 1
    else:
        passed += 1
print(passed, failed, len(skips))
for name, cause in skips:
    print('%s: %s' % (name, cause))
PY

# Runs ctest in a build tree (with the environment given before it, as
# VAR=value words) and counts its tests, skips apart. A ctest that leaves no
# report (it could not run) counts as one failure.
run_ctest() {
  local tree=$1
  shift
  local junit=$root/$tree/Testing/test-all.xml listing=$root/$tree/Testing/test-all.json results
  rm -f "$junit"
  mkdir -p "$tree/Testing"
  env "$@" ctest --test-dir "$tree" --output-on-failure -j "$jobs" --output-junit "$junit" 2>&1
  local status=$?
  if [ ! -s "$junit" ] || ! ctest --test-dir "$tree" --show-only=json-v1 >"$listing" ||
     ! results=$(env "$@" python3 "$probe_dir/ctest_results.py" "$junit" "$listing"); then
    count 0 1
    return
  fi
  local p f s line
  read -r p f s <<<"$(head -n 1 <<<"$results")"
  # A ctest that fails with every test passed still fails the run.
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  count "$p" "$f"
  while IFS= read -r line; do
    [ -n "$line" ] && skip "$tree: $line"
  done < <(tail -n +2 <<<"$results")
  echo "$tree: $p passed, $f failed, $s skipped"
}

# Runs a script that ends with its own line "N passed, M failed[, K skipped]"
# and names each skip on a line "skipped: CAUSE"; adds those up. A script
# that fails without that line counts as one failure.
run_counted() {
  local log line
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  local p f causes
  causes=$(sed -n 's/^skipped: //p' "$log")
  rm -f "$log"
  if [ -z "$line" ]; then
    if [ "$status" -eq 0 ]; then count 1 0; else count 0 1; fi
    return
  fi
  p=$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")
  f=$(sed -E 's/^[0-9]+ passed, ([0-9]+) failed.*/\1/' <<<"$line")
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  count "$p" "$f"
  while IFS= read -r line; do
    [ -n "$line" ] && skip "$line"
  done <<<"$causes"
}

# Configures and builds a tree (cmake options after the tree); a build that
# fails counts as one failure, and its tests are not run.
build() {
  local tree=$1
  shift
  if cmake -S . -B "$tree" "$@" && cmake --build "$tree" -j "$jobs"; then return 0; fi
  count 0 1
  return 1
}

echo "== Release build and tests"
if build build -DCMAKE_BUILD_TYPE=Release -DVERTO_BUILD_TESTS=ON; then
  run_ctest build
fi

echo "== Windows: verto.exe under Wine"
run_counted ./scripts/test-windows.sh

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
if build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTO_SANITIZE=ON -DVERTO_BUILD_TESTS=ON; then
  run_ctest build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi

echo "== Fuzzer smoke runs (60 seconds of conversion, 30 of binary saves)"
check ./fuzz/run_fuzzer.sh 60
check ./fuzz/run_fuzzer.sh 30 binary

echo "test-all.sh: $(($(date +%s) - started)) s"
for cause in ${skips[@]+"${skips[@]}"}; do
  echo "skipped: $cause"
done
echo "$passed passed, $failed failed, $skipped skipped"
if [ "$failed" -ne 0 ]; then exit 1; fi
if [ "$fail_on_skip" = 1 ] && [ "$skipped" -ne 0 ]; then
  echo "test-all.sh: --fail-on-skip: $skipped skipped" >&2
  exit 1
fi
exit 0
