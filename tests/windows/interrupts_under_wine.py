#!/usr/bin/env python3
"""Ctrl-C while verto.exe converts, as real processes under Wine.

Wine turns a SIGINT into the console's Ctrl-C event, whose handler runs on
a thread of its own while the main thread goes on writing, as on Windows.
Each MOMENT stops verto.exe where it names, sends the interrupt and checks
that no temporary file is left, that the old outputs are whole and that the
source is untouched. Wine starts the handler's thread a little after the
signal, so near the end of a run the output may be finished first: then
the new one must be whole and the message name no output.

  converting  the work file is being written (the output's first lines
              wait in memory, the rest in the work file; the output's
              temporary file, made at the start, stays empty until then)
  output      memory and the work file go into the output's temporary file
  include     an include's work file is written beside its source's
  second      the first of two outputs is done, the second is converted
  spread      the work file, and then the output's temporary file, a
              tenth, three tenths, ... nine tenths written

Usage: interrupts_under_wine.py WINE VERTO_EXE DATA_DIR SCRATCH MOMENT
Prints what it found; exits 1 when a check failed.
"""
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINE, EXE, DATA, SCRATCH, MOMENT = sys.argv[1:6]
OLD = b'old output\r\n'
WORK_NAME = re.compile(r'^[A-Z]{8}$')
failures = []


def winpath(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def big_source(lines=600000):
    return b''.join(b'X = %d: CLS 1: PRINT count\r\n' % i for i in range(lines))


BIG = big_source()
BIG_DIGEST = hashlib.sha256(BIG).digest()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except OSError:
        return None


def undated(data):
    # The second line of an output holds the time of the run.
    if data is None:
        return None
    lines = data.split(b'\r\n')
    if len(lines) > 1:
        lines[1] = b''
    return b'\r\n'.join(lines)


def temporaries(folder):
    """The work-file names in `folder` and how many hold bytes."""
    names = [n for n in os.listdir(folder) if WORK_NAME.match(n)]
    written = 0
    for n in names:
        try:
            written += os.path.getsize(os.path.join(folder, n)) > 0
        except OSError:
            pass
    return names, written


def start(folder, args):
    env = dict(os.environ, VERTO=winpath(DATA))
    with open(os.path.join(folder, '..', 'console.out'), 'wb') as out, \
            open(os.path.join(folder, '..', 'console.err'), 'wb') as err:
        # SIGINT as a user's shell leaves it, even when this script runs in
        # the background of one that ignores it there.
        return subprocess.Popen([WINE, EXE] + args, cwd=folder, env=env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))


def finish(process, folder):
    status = process.wait(timeout=120)
    err = read(os.path.join(folder, '..', 'console.err')).decode('utf-8', 'replace')
    return status, err


def interrupt_when(process, reached):
    """Stops the process once `reached()` holds, checks again while it stands
    still, and sends the interrupt; False when the run ended first."""
    deadline = time.monotonic() + 60
    while process.poll() is None and time.monotonic() < deadline:
        if reached():
            try:
                os.kill(process.pid, signal.SIGSTOP)
            except ProcessLookupError:
                return False
            held = reached()
            if held:
                os.kill(process.pid, signal.SIGINT)
            os.kill(process.pid, signal.SIGCONT)
            if held:
                return True
        time.sleep(0.0005)
    return False


def check(what, ok, detail=''):
    if not ok:
        failures.append(what)
        print('FAIL %s %s' % (what, detail))


def fresh(name):
    top = tempfile.mkdtemp(prefix=name + '.', dir=SCRATCH)
    folder = os.path.join(top, 'run')
    os.makedirs(folder)
    return top, folder


def reference(files, args, name, output):
    """The bytes of `output` as an uninterrupted run writes it."""
    top, folder = fresh('reference')
    for path, data in files.items():
        write(os.path.join(folder, path), data)
    status, err = finish(start(folder, args), folder)
    check('the reference run of %s succeeds' % name, status == 0, err)
    written = read(os.path.join(folder, output))
    shutil.rmtree(top, ignore_errors=True)
    return written


def caught(setup, args, reached, name, tries=5):
    """Runs with the files `setup` gives, interrupting when `reached(folder)`
    holds; tries again when the moment passed uncaught."""
    for _ in range(tries):
        top, folder = fresh(name)
        for path, data in setup.items():
            write(os.path.join(folder, path), data)
        process = start(folder, args)
        if interrupt_when(process, lambda: reached(folder)):
            status, err = finish(process, folder)
            return top, folder, status, err
        finish(process, folder)
        shutil.rmtree(top, ignore_errors=True)
    check('%s: the moment was caught' % name, False)
    return None


def no_temporaries(name, folder):
    for d, _, files in os.walk(folder):
        left = [n for n in files if WORK_NAME.match(n)]
        check('%s: no temporary file is left' % name, not left,
              '(%s in %s)' % (' '.join(left), d))


def big_untouched(name, path):
    data = read(path)
    check('%s: the source is as it was' % name, data is not None and
          hashlib.sha256(data).digest() == BIG_DIGEST)


def one_moment(name, setup, args, reached, outputs, message, source='BIG.BAS', finished=None):
    """With `finished`, the outputs of a run that completed before the
    handler's thread came to run (it names no output then) are taken too."""
    found = caught(setup, args, reached, name)
    if found is None:
        return
    top, folder, status, err = found
    check('%s: exit 130' % name, status == 130, '(got %s: %s)' % (status, err))
    if finished is not None and err == 'verto: interrupted\n':
        outputs = finished
    else:
        check('%s: the message' % name, re.fullmatch(message, err) is not None, repr(err))
    no_temporaries(name, folder)
    for path, expected in outputs.items():
        got = read(os.path.join(folder, path))
        check('%s: %s is whole' % (name, path), undated(got) == undated(expected),
              '(%s bytes)' % (None if got is None else len(got)))
    big_untouched(name, os.path.join(folder, source))
    shutil.rmtree(top, ignore_errors=True)


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    if MOMENT == 'converting':
        one_moment('converting', {'BIG.BAS': BIG, 'BIG.VRT': OLD}, ['BIG.BAS'],
                   lambda d: temporaries(d)[1], {'BIG.VRT': OLD},
                   r'verto: interrupted; BIG\.VRT was not written\n')
    elif MOMENT == 'output':
        expected = reference({'BIG.BAS': BIG}, ['BIG.BAS'], 'BIG.BAS', 'BIG.VRT')
        one_moment('output', {'BIG.BAS': BIG, 'BIG.VRT': OLD}, ['BIG.BAS'],
                   lambda d: (lambda t: len(t[0]) == 2 and t[1] == 2)(temporaries(d)), {'BIG.VRT': OLD},
                   r'verto: interrupted; BIG\.VRT was not written\n', finished={'BIG.VRT': expected})
    elif MOMENT == 'include':
        main_source = b"CLS 1\r\n'$INCLUDE: 'BIG.BI'\r\nPRINT count\r\n"
        one_moment('include',
                   {'src/MAIN.BAS': main_source, 'src/BIG.BI': BIG,
                    'out/MAIN.BAS': OLD, 'out/BIG.BI': OLD},
                   ['--includes', '-y', 'src\\MAIN.BAS', 'TO', 'out'],
                   lambda d: (lambda t: len(t[0]) == 3 and t[1] == 1)(temporaries(os.path.join(d, 'out'))),
                   {'out/MAIN.BAS': OLD, 'out/BIG.BI': OLD, 'src/MAIN.BAS': main_source},
                   r'verto: interrupted; Z:\\.*\\out\\MAIN\.BAS was not written\n',
                   source='src/BIG.BI')
    elif MOMENT == 'second':
        small = b'CLS 1\r\nPRINT count\r\n'
        expected = reference({'A.BAS': small}, ['A.BAS'], 'A.BAS', 'A.VRT')
        one_moment('second', {'A.BAS': small, 'A.VRT': OLD, 'BIG.BAS': BIG, 'BIG.VRT': OLD},
                   ['A.BAS', 'BIG.BAS'],
                   lambda d: read(os.path.join(d, 'A.VRT')) != OLD and temporaries(d)[1],
                   {'A.VRT': expected, 'BIG.VRT': OLD},
                   r'verto: interrupted; BIG\.VRT was not written\n')
    elif MOMENT == 'spread':
        expected = reference({'BIG.BAS': BIG}, ['BIG.BAS'], 'BIG.BAS', 'BIG.VRT')
        whole = len(expected)

        def sizes(folder):
            sized = {}
            for n in temporaries(folder)[0]:
                try:
                    sized[n] = os.path.getsize(os.path.join(folder, n))
                except OSError:
                    pass
            return sized

        # The output's temporary file is the one that stays empty while the
        # work file is written (the output's first 8 MiB wait in memory).
        seen = {}

        def parts(folder):
            """The sizes of the output's temporary file and of the work file;
            (0, 0) until both are there."""
            z = sizes(folder)
            if len(z) != 2:
                return (0, 0)
            if min(z.values()) == 0:
                seen['output'] = min(z, key=z.get)
            out = seen.get('output')
            if out not in z:
                return (0, 0)
            work = [n for n in z if n != out][0]
            return (z[out], z[work])

        work_part = whole - (8 << 20)
        for part in (0.1, 0.3, 0.5, 0.7, 0.9):
            # The work file that far written, and then the output's
            # temporary file that far written from memory and the work file.
            one_moment('work file %d%% written' % (part * 100), {'BIG.BAS': BIG, 'BIG.VRT': OLD},
                       ['BIG.BAS'], lambda d: (lambda z: z[0] == 0 and z[1] >= part * work_part)(parts(d)),
                       {'BIG.VRT': OLD}, r'verto: interrupted; BIG\.VRT was not written\n')
            one_moment('output %d%% written' % (part * 100), {'BIG.BAS': BIG, 'BIG.VRT': OLD},
                       ['BIG.BAS'], lambda d: (lambda z: z[0] >= part * whole)(parts(d)),
                       {'BIG.VRT': OLD}, r'verto: interrupted; BIG\.VRT was not written\n',
                       finished={'BIG.VRT': expected})
    else:
        print('unknown moment ' + MOMENT)
        return 2
    return 1 if failures else 0


sys.exit(main())
