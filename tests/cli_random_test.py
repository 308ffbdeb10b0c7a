#!/usr/bin/env python3
"""dorvane-diff's machine-readable and context output against its overlay, on random pairs.

    cli_random_test.py BIN [SEED]

For random pairs in every encoding the program's default output (the overlay lines, written
as they are into a pipe) tells which units are covered; from that this test computes each
text's stretches of uncovered units and the context pieces, and checks that --format=json
(read with Python's json module) and --context=N give exactly those. The texts are built
unit by unit from an alphabet per encoding, so the test knows every unit's bytes and columns
without the program's help. A long pair checks that context keeps the output short.
"""
import json
import random
import subprocess
import sys
import unicodedata

BIN = sys.argv[1]
SEED = int(sys.argv[2]) if len(sys.argv) > 2 else 20261213
PAIRS_PER_ENCODING = 40
# The minimum runs the pairs are compared with, one drawn for each pair.
MIN_RUNS = [1, 2, 3, 4, 6, 10]

failures = []
checks = 0


def check(condition, name, detail=""):
    global checks
    checks += 1
    if not condition:
        failures.append(f"{name}: {detail}")
        print(f"FAIL {name}: {detail}"[:2000])


def utf8_units():
    chars = ["a", "b", "c", "d", "\u00e9", "\u4e2d", "\u6587", "\U0001F600"]
    return [c.encode() for c in chars] + [b"\xff"]


# Units of each encoding: plain ASCII, and what the encoding makes of bytes from 0x80. No space,
# no control byte and no line end, so that an uncovered unit never looks like blanks.
ALPHABETS = {
    "utf-8": utf8_units(),
    "gbk": [b"a", b"b", b"c", b"\xd6\xd0", b"\xce\xc4", b"\x81\x41"],
    "cp932": [b"a", b"b", b"c", b"\xb1", b"\xb2", b"\x82\xa0", b"\x81\x41"],
    "cp949": [b"a", b"b", b"c", b"\xb0\xa1", b"\xb0\xa2", b"\x81\x41"],
    "cp950": [b"a", b"b", b"c", b"\xa4\xa4", b"\xa4\xe5", b"\x81\x41"],
    "single-byte": [b"a", b"b", b"c", b"d", b"\xe9", b"\xff"],
}


def cells(encoding, unit):
    """The columns a covered unit leaves as spaces in the overlay."""
    if encoding != "utf-8":
        return len(unit)
    try:
        char = unit.decode()
    except UnicodeDecodeError:
        return 1
    return 2 if unicodedata.east_asian_width(char) in "WF" else 1


def random_pair(rng, alphabet):
    length = rng.randint(0, 40)
    first = [rng.choice(alphabet) for _ in range(length)]
    second = list(first)
    for _ in range(rng.randint(0, 4)):
        at = rng.randint(0, len(second))
        kind = rng.random()
        if kind < 0.4 and second:
            del second[min(at, len(second) - 1)]
        elif kind < 0.8:
            second.insert(at, rng.choice(alphabet))
        else:
            second[at:at] = [rng.choice(alphabet) for _ in range(rng.randint(1, 6))]
    return first, second


def run(args, stdin=None):
    done = subprocess.run([BIN] + args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout, done.stderr


def uncovered_from_overlay(encoding, units, overlay):
    """Per unit, whether it is uncovered, read from the unit's place in the overlay line."""
    flags = []
    at = 0
    padded = overlay + b" " * sum(len(u) for u in units)  # the line's trailing spaces are cut
    for unit in units:
        if padded[at:at + len(unit)] == unit:
            flags.append(True)
            at += len(unit)
        else:
            width = cells(encoding, unit)
            if padded[at:at + width] != b" " * width:
                raise ValueError(f"overlay {overlay!r} matches unit {unit!r} neither way at {at}")
            flags.append(False)
            at += width
    if padded[at:].strip(b" "):
        raise ValueError(f"overlay {overlay!r} goes on past the text")
    return flags


def stretches(units, flags):
    result = []
    byte = 0
    for k, (unit, uncovered) in enumerate(zip(units, flags)):
        if uncovered:
            if result and result[-1]["unit"] + result[-1]["units"] == k:
                result[-1]["bytes"] += len(unit)
                result[-1]["units"] += 1
            else:
                result.append({"byte": byte, "bytes": len(unit), "unit": k, "units": 1})
        byte += len(unit)
    return result


def hunks(units, found, context):
    """(first unit, end unit) of each piece: stretches widened by context, meeting ones merged."""
    ranges = []
    for stretch in found:
        begin = max(0, stretch["unit"] - context)
        end = min(len(units), stretch["unit"] + stretch["units"] + context)
        if ranges and begin <= ranges[-1][1]:
            ranges[-1][1] = end
        else:
            ranges.append([begin, end])
    return ranges


def overlay_of(encoding, units, flags):
    last = max((k + 1 for k, f in enumerate(flags) if f), default=0)
    return b"".join(u if f else b" " * cells(encoding, u) for u, f in zip(units[:last], flags[:last]))


def expected_context(side, encoding, units, flags, context):
    out = b""
    for begin, end in hunks(units, stretches(units, flags), context):
        offset = sum(len(u) for u in units[:begin])
        out += f"{side} @{offset}:\n".encode()
        out += b"".join(units[begin:end]) + b"\n"
        out += overlay_of(encoding, units[begin:end], flags[begin:end]) + b"\n"
    return out


def check_pair(encoding, first, second, rng, name, tmp):
    texts = [b"".join(first), b"".join(second)]
    for path, text in zip(tmp, texts):
        with open(path, "wb") as f:
            f.write(text)
    min_run = rng.choice(MIN_RUNS)
    name += f", --min-run={min_run}"
    base = ["--no-color", f"--min-run={min_run}", "--encoding", encoding, "--files", tmp[0], tmp[1]]
    code, out, err = run(base)
    lines = out.split(b"\n")
    if code not in (0, 1) or len(lines) != 3:
        check(False, name, f"overlay run: exit {code}, {out!r} {err!r}")
        return
    try:
        flags = [uncovered_from_overlay(encoding, u, line) for u, line in zip((first, second), lines)]
    except ValueError as error:
        check(False, name, str(error))
        return
    check(code == (1 if any(flags[0]) or any(flags[1]) else 0), name + ": exit status", str(code))

    code, out, err = run(["--format=json"] + base)
    try:
        data = json.loads(out)
    except ValueError as error:
        check(False, name + ": json", f"{error}: {out!r} {err!r}")
        return
    check(out.count(b"\n") == 1 and out.endswith(b"\n"), name + ": one line", repr(out))
    check(data["encoding"] == encoding and data["min_run"] == min_run, name + ": json head",
          repr(data))
    for side, units, f in zip(("first", "second"), (first, second), flags):
        want = {"bytes": sum(len(u) for u in units), "units": len(units),
                "differences": stretches(units, f)}
        got = {key: data[side][key] for key in ("bytes", "units", "differences")}
        check(got == want, f"{name}: json {side}", f"got {got}, want {want}, texts {texts}")

    context = rng.randint(0, 5)
    code, out, err = run([f"--context={context}"] + base)
    want = expected_context("first", encoding, first, flags[0], context) + \
        expected_context("second", encoding, second, flags[1], context)
    check(out == want, f"{name}: --context={context}", f"got {out!r}, want {want!r}")


def check_long_pair(tmp, name, replacement, min_run):
    """Four edits in a 2 MB pair: --context=20 names each edit's piece and stays small."""
    rng = random.Random(SEED)
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    first = "".join(rng.choice(alphabet) for _ in range(2 * 1024 * 1024))
    edits = sorted(rng.sample(range(1000, len(first) - 1000), 4))
    second = list(first)
    for at in edits:
        second[at] = replacement(first[at])
    second = "".join(second)
    for path, text in zip(tmp, (first, second)):
        with open(path, "w") as f:
            f.write(text)
    code, out, err = run(["--no-color", f"--min-run={min_run}", "--context=20", "--files", tmp[0],
                          tmp[1]])
    check(code == 1, f"{name}: exit status", f"{code} {err!r}")
    check(len(out) < 4096, f"{name}: output under 4 KB", f"{len(out)} bytes")
    for at in edits:
        header = f"second @{at - 20}:\n".encode()
        check(header in out, f"{name}: the edit at {at}", repr(out[:600]))
        piece = out.split(header, 1)[-1].split(b"\n")
        check(piece[0] == second[at - 20:at + 21].encode() and
              piece[1] == b" " * 20 + second[at].encode(),
              f"{name}: the piece of the edit at {at}", repr(piece[:2]))


def main():
    import tempfile, os
    rng = random.Random(SEED)
    with tempfile.TemporaryDirectory() as directory:
        tmp = [os.path.join(directory, "a"), os.path.join(directory, "b")]
        for encoding, alphabet in ALPHABETS.items():
            for k in range(PAIRS_PER_ENCODING):
                first, second = random_pair(rng, alphabet)
                check_pair(encoding, first, second, rng, f"{encoding} pair {k}", tmp)
        # A character the first text lacks: no run can cover it, whatever the minimum.
        check_long_pair(tmp, "long pair, edits to '#'", lambda c: "#", 3)
        # An alphanumeric edit: runs of three around it recur by chance in 2 MB, runs of eight
        # do not, so at 8 each edit shows.
        check_long_pair(tmp, "long pair, alphanumeric edits at --min-run=8",
                        lambda c: "a" if c != "a" else "b", 8)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
