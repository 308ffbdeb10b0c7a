#!/usr/bin/env bash
# The command-line front end from outside: its output, its options and its exit codes.
#   cli_test.sh BIN                  the native program
#   cli_test.sh --wine RUNNER EXE    the Windows program through a Wine runner (tools/wine-exec):
#                                    the cases that make sense on Windows, file names as Z:\...
set -u
wine=0
if [[ $1 == --wine ]]; then
  wine=1
  run=("$2" "$3")
else
  run=("$1")
fi
# A fixed locale for every case that does not set its own: the C locale, whose texts are UTF-8.
export LC_ALL=C
unset NO_COLOR
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pass=0
fail=0
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); printf 'FAIL %s\n' "$*"; }
# A file name as the program sees it.
path() { if ((wine)); then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi; }
pre=()  # what the program runs under: env with a locale
d() { "${pre[@]}" "${run[@]}" "$@"; }  # the program under test

# name, expected output as a printf format (compared byte for byte), expected exit code, args...
check() {
  local name=$1 want=$2 want_code=$3 code
  shift 3
  d "$@" >"$tmp/out" 2>"$tmp/err"
  code=$?
  printf -- "$want" >"$tmp/want"
  if cmp -s "$tmp/out" "$tmp/want" && [[ $code -eq $want_code ]]; then
    ok
  else
    bad "$name: exit $code (want $want_code)"
    printf '  want %s\n  got  %s\n  stderr %s\n' "$(od -An -c "$tmp/want" | head -c 400)" \
      "$(od -An -c "$tmp/out" | head -c 400)" "$(head -c 400 "$tmp/err")"
  fi
}
# name, pattern that stderr must match; after check.
stderr_has() { grep -q -- "$2" "$tmp/err" && ok || bad "$1: stderr lacks '$2': $(head -c 300 "$tmp/err")"; }
file() { printf -- "$2" >"$tmp/$1"; path "$tmp/$1"; }  # a fixture file from a printf format

red=$'\e[31m' azure=$'\e[38;2;0;136;255m' plain=$'\e[0m'

# --- Basics ---
check "two texts" '   def\n   Xef\n' 1 abcdef abcXef
check "no colour when told" '   def\n   Xef\n' 1 --color --no-color abcdef abcXef
check "no colour into a pipe by default" '   def\n   Xef\n' 1 abcdef abcXef
check "colour on request" "abc${red}def${plain}\nabc${azure}Xef${plain}\n" 1 --color abcdef abcXef
check "empty texts" '\n\n' 0 "" ""
check "texts that begin with a dash" '-x\n-y\n' 1 -- -x -y
version=$(d --version) && [[ $version =~ ^dorvane-diff\ [0-9]+\.[0-9]+\.[0-9]+$ ]] && ok ||
  bad "version: $version"
d --help >"$tmp/out" 2>&1
for word in '^usage: dorvane-diff' --encoding --files --color --version cp949 'line end' 2147483645 \
  --format --context --samples --quiet '--color[=WHEN]' 'standard input' --min-run \
  'Exit status'; do
  grep -q -- "$word" "$tmp/out" && ok || bad "--help does not tell '$word'"
done
check "one text only" '' 2 abc
stderr_has "one text only" '^usage: dorvane-diff'
check "unknown option" '' 2 --frobnicate a b
check "too many texts" '' 2 a b c

# --- Exit status as cmp and diff give it: 0 same, 1 different, 2 trouble; -q prints nothing.
# name | status | arguments (shell words; $same and $other are files) ---
printf 'abcdef\n' >"$tmp/same"
printf 'abcXef\n' >"$tmp/other"
same=$(path "$tmp/same") other=$(path "$tmp/other")
while IFS='|' read -r name want_code words; do
  eval "args=($words)"
  d "${args[@]}" >"$tmp/out" 2>"$tmp/err"
  code=$?
  [[ $code -eq $want_code ]] && ok || bad "status: $name: $code (want $want_code)"
  if [[ " ${args[*]} " == *" -q "* || " ${args[*]} " == *" --quiet "* ]]; then
    [[ ! -s $tmp/out ]] && ok || bad "status: $name: -q printed $(head -c 100 "$tmp/out")"
    ((want_code == 2)) || [[ ! -s $tmp/err ]] && ok || bad "status: $name: -q wrote to stderr"
  fi
  if ((want_code == 2)); then
    [[ -s $tmp/err ]] && ok || bad "status: $name: no message"
  fi
done <<'TABLE'
same texts|0|abcdef abcdef
same texts, quiet|0|-q abcdef abcdef
different texts|1|abcdef abcXef
different texts, quiet|1|--quiet abcdef abcXef
two empty texts|0|'' ''
an empty and a full text|1|abc ''
texts shorter than a run|1|ab ab
texts as long as a run of two|0|--min-run=2 ab ab
a run of one covers every shared character|0|--min-run=1 abc cba
--min-run of 0|2|--min-run=0 a b
--min-run not a number|2|--min-run=three a b
--min-run without a value|2|a b --min-run
a text inside the other|1|abcdef abcdefg
same files|0|--files "$same" "$same"
different files, quiet|1|-q --files "$same" "$other"
same texts as JSON|0|--format=json abcdef abcdef
different texts as JSON|1|--format json abcdef abcXef
different texts in colour|1|--color=always abcdef abcXef
same texts with context|0|--context=2 abcdef abcdef
the samples|1|--samples
--help|0|--help
-h|0|-h
--version|0|--version
--help with texts|0|--help a b
--help and a wrong option|2|--help --frobnicate
no texts|2|
no texts, quiet|2|-q
one text|2|abc
three texts|2|a b c
an unknown long option|2|--frobnicate a b
an unknown short option|2|-v a b
an unknown option after the texts|2|a b -x
texts that look like options after --|1|-- -v -x
a dash alone is a text|1|- x
--color with an unknown value|2|--color=sometimes a b
--format with an unknown value|2|--format=xml a b
--format without a value|2|a b --format
--context below 0|2|--context=-1 a b
--context not a number|2|--context=2x a b
--context past 32 bits|2|--context=2147483648 a b
--context with json|2|--context=3 --format=json a b
--samples with texts|2|--samples a b
standard input twice|2|--files - -
a missing file|2|--files "$same" nonexistent-file
a missing file, quiet|2|-q --files nonexistent-file "$same"
TABLE

# Usage: without texts it goes to standard error alone.
check "no texts: usage on stderr" '' 2
stderr_has "no texts: usage on stderr" '^usage: dorvane-diff'

# --color[=WHEN] into a pipe: always and the option alone colour, never and auto do not.
while IFS='|' read -r name option want; do
  check "colour: $name" "$want" 1 $option abcdef abcXef
done <<TABLE
--color|--color|abc${red}def${plain}\nabc${azure}Xef${plain}\n
--color=always|--color=always|abc${red}def${plain}\nabc${azure}Xef${plain}\n
--color=never|--color=never|   def\n   Xef\n
--color=auto into a pipe|--color=auto|   def\n   Xef\n
the last one counts|--color --color=never|   def\n   Xef\n
--no-color after --color=always|--color=always --no-color|   def\n   Xef\n
TABLE

# --- Standard input as one of the files ('-'): read as bytes to its end, one trailing line
# end cut. name | what standard input holds | which operand is '-' | the other file | output ---
while IFS='|' read -r name input which other want; do
  if [[ $which == first ]]; then
    args=(--files - "$(file b "$other")")
  else
    args=(--files "$(file b "$other")" -)
  fi
  printf -- "$input" >"$tmp/stdin"
  d --no-color --encoding single-byte "${args[@]}" <"$tmp/stdin" >"$tmp/out" 2>"$tmp/err"
  code=$?
  printf -- "$want" >"$tmp/want"
  cmp -s "$tmp/out" "$tmp/want" && [[ $code -eq 1 ]] && ok ||
    bad "stdin: $name: exit $code: $(od -An -c "$tmp/out" | head -c 200) $(head -c 200 "$tmp/err")"
done <<'TABLE'
as the first file|abcd|first|abcX|   d\n   X\n
as the second file|abcX|second|abcd|   d\n   X\n
its trailing LF cut|abcd\n|first|abcX|   d\n   X\n
its trailing CR LF cut|abcd\r\n|first|abcX|   d\n   X\n
a CR alone kept|abcd\r|first|abcX|   d\r\n   X\n
bytes past 0x7F as they are|abc\xff\x80|first|abcX|   \xff\x80\n   X\n
empty|\n|first|abc|\nabc\n
TABLE
printf 'abcdef' | d --files - "$same" >/dev/null 2>&1
[[ $? -eq 0 ]] && ok || bad "stdin: the same text gives 0"
printf 'a\0b' | d --files - "$same" >/dev/null 2>"$tmp/err"
[[ $? -eq 2 ]] && grep -q 'standard input: holds a NUL' "$tmp/err" && ok ||
  bad "stdin: a NUL byte: $(cat "$tmp/err")"

# --samples: the two sample texts of the window, which differ only in some digits.
samples=$(d --samples)
[[ $(printf '%s\n' "$samples" | wc -l) -eq 2 && "$samples" =~ ^[\ 0-9]+$'\n'[\ 0-9]+$ ]] && ok ||
  bad "samples: $(printf %q "$samples")"

# --- What reaches a terminal. With colour (forced here into a pipe) control characters are
# notation, covered or not, each text stays on one line, and a differing blank takes a
# background so that its cell shows; colour starts and ends between units. name | encoding |
# first | second | status | expected output ---
red_cell=$'\e[41m' azure_cell=$'\e[46m' red_reverse=$'\e[7;31m'
while IFS='|' read -r name encoding first second status want; do
  check "colour: $name" "$want" "$status" --color --encoding "$encoding" \
    --files "$(file a "$first")" "$(file b "$second")"
done <<TABLE
an escape sequence, covered|utf-8|ab\e[31mcd|ab\e[31mcd|0|ab^[[31mcd\nab^[[31mcd\n
a title sequence, uncovered|utf-8|x\e]0;pwned\ay|zzzz|1|${red}x^[]0;pwned^Gy${plain}\n${azure}zzzz${plain}\n
an LF inside the text|utf-8|abc\ndefgh|abc\ndXfgh|1|abc^Jd${red}e${plain}fgh\nabc^Jd${azure}X${plain}fgh\n
DEL|utf-8|abc\x7fdef|abc\x7fdef|0|abc^?def\nabc^?def\n
a C1 control in UTF-8|utf-8|abc\xc2\x85def|abc\xc2\x85def|0|abc<U+0085>def\nabc<U+0085>def\n
a C1 control that differs|utf-8|abc\xc2\x9bdef|abcdef|1|abc${red}<U+009B>${plain}def\nabcdef\n
a bell that differs|single-byte|abc\adef|abcdef|1|abc${red}^G${plain}def\nabcdef\n
a double-byte unit with an escape byte|gbk|abc\x81\x1bdef|abc\x81\x1bdef|0|abc<81>^[def\nabc<81>^[def\n
a covered TAB stays a TAB|utf-8|ab\tcdefgh|ab\tcdXfgh|1|ab\tcd${red}e${plain}fgh\nab\tcd${azure}X${plain}fgh\n
a differing TAB: coloured cells to the stop|utf-8|abc\tdef|abcdef|1|abc${red_cell}     ${plain}def\nabcdef\n
a differing TAB after wide characters|utf-8|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\tabc|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97abc|1|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97${red_cell}  ${plain}abc\n\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97abc\n
a trailing space|utf-8|token123 |token123|1|token123${red_cell} ${plain}\ntoken123\n
a space inside|utf-8|abc def|abcdef|1|abc${red_cell} ${plain}def\nabcdef\n
spaces on the second side|utf-8|abcdef|abc  def|1|abcdef\nabc${azure_cell}  ${plain}def\n
a blank beside ink|utf-8|abcdef|abc Xdef|1|abcdef\nabc${azure_cell} ${plain}${azure}X${plain}def\n
a no-break space|utf-8|abc\xc2\xa0def|abcdef|1|abc${red_cell}\xc2\xa0${plain}def\nabcdef\n
an ideographic space|utf-8|abc\xe3\x80\x80def|abcdef|1|abc${red_cell}\xe3\x80\x80${plain}def\nabcdef\n
an ideographic space in gbk|gbk|abc\xa1\xa1def|abcdef|1|abc${red_cell}\xa1\xa1${plain}def\nabcdef\n
a zero-width space that differs|utf-8|abc\xe2\x80\x8bdef|abcdef|1|abc${red_reverse}<U+200B>${plain}def\nabcdef\n
a zero-width space, covered|utf-8|abc\xe2\x80\x8bdef|abc\xe2\x80\x8bdef|0|abc\xe2\x80\x8bdef\nabc\xe2\x80\x8bdef\n
a byte order mark that differs|utf-8|\xef\xbb\xbfabc|abc|1|${red_reverse}<U+FEFF>${plain}abc\nabc\n
a lone combining mark|utf-8|\xcc\x81abc|abc|1|${red_reverse}<U+0301>${plain}abc\nabc\n
e with an acute or a grave accent: whole clusters|utf-8|cafe\xcc\x81|cafe\xcc\x80|1|caf${red}e\xcc\x81${plain}\ncaf${azure}e\xcc\x80${plain}\n
two ZWJ families: whole clusters|utf-8|abcd\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7|abcd\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa6|1|abcd${red}\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7${plain}\nabcd${azure}\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa6${plain}\n
a heart with and without its variation selector|utf-8|abc\xe2\x9d\xa4\xef\xb8\x8f|abc\xe2\x9d\xa4|1|abc${red}\xe2\x9d\xa4\xef\xb8\x8f${plain}\nabc${azure}\xe2\x9d\xa4${plain}\n
CR LF inside a text: one unit, one notation|utf-8|abc\r\ndef|abc\r\ndef|0|abc^M^Jdef\nabc^M^Jdef\n
TABLE

# A heart with its variation selector against one without: the first line colours the whole
# cluster, never the selector alone.
d --color --encoding utf-8 --files "$(file a 'abc\xe2\x9d\xa4\xef\xb8\x8f')" \
  "$(file b 'abc\xe2\x9d\xa4')" | head -n1 >"$tmp/out"
printf 'abc%s\xe2\x9d\xa4\xef\xb8\x8f%s\n' "$red" "$plain" >"$tmp/want"
cmp -s "$tmp/out" "$tmp/want" && ok || bad "colour: a heart and its variation selector: $(od -An -c "$tmp/out")"

# Into a terminal without colour the overlay lines take the same notation and columns; into a
# pipe without colour the overlay bytes are written as they are. name | first | second | output
if ((!wine)); then
  on_terminal() {
    SHELL=/bin/bash script -qec "$(printf '%q ' "${run[@]}" "$@")" /dev/null </dev/null |
      tr -d '\r'
  }
  while IFS='|' read -r name first second want; do
    on_terminal --no-color "$(printf -- "$first")" "$(printf -- "$second")" >"$tmp/out"
    printf -- "$want" >"$tmp/want"
    cmp -s "$tmp/out" "$tmp/want" && ok ||
      bad "terminal: $name: $(od -An -c "$tmp/out" | head -c 300)"
  done <<'TABLE'
a title sequence|x\e]0;pwned\ay|zzzz|x^[]0;pwned^Gy\nzzzz\n
a covered escape takes its notation's columns|abc\edefgh|abc\edXfgh|      e\n      X\n
a covered TAB stays a TAB|ab\tcdefgh|ab\tcdXfgh|  \t  e\n  \t  X\n
a covered wide character takes two columns|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97x|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97y|      x\n      y\n
a covered combining accent takes no column|e\xcc\x81e\xcc\x81e\xcc\x81x|e\xcc\x81e\xcc\x81e\xcc\x81y|   x\n   y\n
a covered ZWJ family takes the two columns of one glyph|\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7abx|\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7aby|    x\n    y\n
a differing zero-width space as notation|abc\xe2\x80\x8bdef|abcdef|   <U+200B>\n\n
TABLE
  on_terminal --no-color --context=2 $'abc\edefgh' $'abc\edXfgh' >"$tmp/out"
  printf 'first @3:\n^[defg\n   e\nsecond @3:\n^[dXfg\n   X\n' >"$tmp/want"
  cmp -s "$tmp/out" "$tmp/want" && ok || bad "terminal: context pieces: $(od -An -c "$tmp/out")"
  on_terminal --color=auto abcdef abcXef >"$tmp/out"
  grep -q $'\e\\[31m' "$tmp/out" && ok || bad "terminal: --color=auto colours"
  NO_COLOR=1 on_terminal abcdef abcXef >"$tmp/out"
  ! grep -q $'\e' "$tmp/out" && ok || bad "terminal: NO_COLOR leaves colour out"
  NO_COLOR=1 on_terminal --color abcdef abcXef >"$tmp/out"
  grep -q $'\e\\[31m' "$tmp/out" && ok || bad "terminal: --color beats NO_COLOR"
  check "into a pipe: the bytes as they are" 'x\033y\nzzzz\n' 1 $'x\ey' zzzz
fi

# --- Encodings: each scheme's units decide what a run is. name | encoding | first | second |
# expected output (overlays). ---
while IFS='|' read -r name encoding first second want; do
  check "$name" "$want" 1 --no-color --encoding "$encoding" --files "$(file a "$first")" \
    "$(file b "$second")"
done <<'TABLE'
gbk: a byte from 0x80 takes the next|gbk|\xd6\xd0ab|\xd0ab|\xd6\xd0ab\n\xd0ab\n
single-byte: every byte a unit|single-byte|\xd6\xd0ab|\xd0ab|\xd6\n\n
cp932: half-width katakana are single|cp932|\xb1\xb2\xb3x|\xb1\xb2\xb3y|   x\n   y\n
gbk: the same bytes as pairs|gbk|\xb1\xb2\xb3x|\xb1\xb2\xb3y|\xb1\xb2\xb3x\n\xb1\xb2\xb3y\n
cp932: a lead byte takes an ASCII trail|cp932|\x81AB|AB|\x81AB\nAB\n
cp949: 0xFF leads nothing|cp949|Q\xffAB|\xffAB|Q\n\n
cp950: 0xFF leads nothing|cp950|Q\xffAB|\xffAB|Q\n\n
gbk: 0xFF leads|gbk|Q\xffAB|\xffAB|Q\xffAB\n\xffAB\n
utf-8: wide characters take two columns|utf-8|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97x|\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97y|      x\n      y\n
utf-8: an uncovered wide character after a run|utf-8|cdef\xe4\xb8\xad|cdef\xe6\x96\x87|    \xe4\xb8\xad\n    \xe6\x96\x87\n
utf-8: invalid bytes are units of their own|utf-8|\xe4\xb8abc|\xb8abc|\xe4\n\n
gbk: the same bytes as pairs|gbk|\xe4\xb8abc|\xb8abc|\xe4\xb8abc\n\xb8abc\n
utf-8: an overlong form is no character|utf8|\xc0\xafabc|\xafabc|\xc0\n\n
gbk: a lone lead byte at the end stands as ?|gbk|abcd\x81|abcX|   d?\n   X\n
utf-8: a cut sequence at the end stands as it is|utf-8|abcd\xe4\xb8|abcX|   d\xe4\xb8\n   X\n
TABLE

# Colour: the printed bytes are the input's, sequences only between whole units; a lead byte
# that ends the text, or a byte of a cut UTF-8 sequence, stands alone as its notation, so that
# it cannot take the colour sequence after it into a character. encoding | first | second |
# expected output.
while IFS='|' read -r encoding first second want; do
  check "colour, $encoding: $first" "$want" 1 --color --encoding "$encoding" \
    --files "$(file a "$first")" "$(file b "$second")"
done <<TABLE
gbk|abcd\x81|abcX|abc${red}d<81>${plain}\nabc${azure}X${plain}\n
cp932|abcd\x81|abcX|abc${red}d<81>${plain}\nabc${azure}X${plain}\n
cp949|abcd\x81|abcX|abc${red}d<81>${plain}\nabc${azure}X${plain}\n
cp950|abcd\x81|abcX|abc${red}d<81>${plain}\nabc${azure}X${plain}\n
utf-8|abcd\xe4\xb8|abcX|abc${red}d<E4><B8>${plain}\nabc${azure}X${plain}\n
gbk|\xd6\xd0abc|abc|${red}\xd6\xd0${plain}abc\nabc\n
utf-8|x\xe4\xb8\xadabc|abc|${red}x\xe4\xb8\xad${plain}abc\nabc\n
cp932|\x81\x41\xb1BC|A\xb1BC|${red}\x81\x41${plain}\xb1BC\n${azure}A${plain}\xb1BC\n
TABLE

# --min-run: the shortest run that covers goes to the engine. name | N | first | second | output
while IFS='|' read -r name n first second want; do
  check "--min-run: $name" "$want" 1 --no-color --min-run "$n" "$first" "$second"
done <<'TABLE'
runs of three cover|3|abcdefgh|abcdXfgh|    e\n    X\n
runs of four leave the last three|4|abcdefgh|abcdXfgh|    efgh\n    Xfgh\n
runs of five cover nothing here|5|abcdefgh|abcdXfgh|abcdefgh\nabcdXfgh\n
a run of one: each shared character|1|abcdefgh|hgfXdcba|    e\n   X\n
TABLE
check "--min-run in the JSON" \
  '{"encoding":"utf-8","min_run":5,"first":{"bytes":3,"units":3,"differences":[{"byte":0,"bytes":3,"unit":0,"units":3}]},"second":{"bytes":3,"units":3,"differences":[{"byte":0,"bytes":3,"unit":0,"units":3}]}}\n' \
  1 --format=json --encoding utf-8 --min-run=5 abc abc

check "--encoding=NAME, any case" '   d\n   X\n' 1 --no-color --encoding=UTF-8 abcd abcX
check "unknown encoding" '' 2 --encoding ebcdic a b
stderr_has "unknown encoding" 'gbk.*utf-8.*cp932.*cp949.*cp950.*single-byte'
check "encoding without a name" '' 2 a b --encoding

# --- One trailing line end of a file is not part of its text: first file | overlay ---
while IFS='|' read -r name first want; do
  check "line end: $name" "$want" 1 --no-color --encoding gbk --files "$(file a "$first")" \
    "$(file b 'zz')"
done <<'TABLE'
LF|ab\n|ab\nzz\n
CR LF|ab\r\n|ab\nzz\n
only the last of two LFs|ab\n\n|ab\n\nzz\n
a CR alone stays|ab\r|ab\r\nzz\n
an LF inside stays|a\nb|a\nb\nzz\n
a lone LF is the empty text|\n|\nzz\n
TABLE

check "missing file" '' 2 --files "$(file a x)" "$(path "$tmp/missing")"
stderr_has "missing file" "missing"
check "a directory" '' 2 --files "$(path "$tmp")" "$(file b x)"
stderr_has "a directory" "cannot read"
check "file with a NUL byte" '' 2 --files "$(file with-nul 'a\0b')" "$(file b x)"
stderr_has "file with a NUL byte" NUL

# --- Limits: the pair may hold 2^31 - 3 bytes; a pair too long fails before it is read ---
limit=2147483645
truncate -s $((limit + 3)) "$tmp/sparse"  # one byte more than the limit and a CR LF
check "a file over the limit" '' 2 --files "$(path "$tmp/sparse")" "$(file b x)"
stderr_has "a file over the limit" "sparse: too long.* $limit bytes"
truncate -s $((limit - 10)) "$tmp/sparse"
check "a pair over the limit" '' 2 --files "$(path "$tmp/sparse")" "$(file b 0123456789abcdefghij)"
stderr_has "a pair over the limit" "b: too long.* $limit bytes"
rm -f "$tmp/sparse"

# Two long operands (as long as a command line takes: 32767 characters on Windows) and files:
# compared whole.
n=$((wine ? 16000 : 60000))
long=$(head -c $n /dev/zero | tr '\0' q)
check "two long operands" "%${n}sY\n%${n}sZ\n" 1 "${long}Y" "${long}Z"
{ head -c 200000 /dev/zero | tr '\0' q; printf 'Y'; } >"$tmp/long1"
{ head -c 200000 /dev/zero | tr '\0' q; printf 'Z'; } >"$tmp/long2"
out=$(d --files "$(path "$tmp/long1")" "$(path "$tmp/long2")" | tail -n1)
[[ ${#out} -eq 200001 && ${out: -1} == Z ]] && ok || bad "long files: ${#out} bytes"

if ((wine)); then
  # The command line is UTF-16 on Windows: the texts are taken in the chosen encoding's bytes.
  check "operands in GBK" "${red}\xd6\xd0${plain}abc\nabc\n" 1 --color --encoding gbk 中abc abc
  check "operands in UTF-8" "${red}\xe4\xb8\xad${plain}abc\nabc\n" 1 --color --encoding utf-8 \
    中abc abc
  # The Wine runner's locale gives code page 936.
  check "default: the console's code page" "${red}\xd6\xd0${plain}abc\nabc\n" 1 --color 中abc abc
  # Characters the code page lacks are never turned into '?': by default such operands are
  # compared as UTF-8; with an encoding that lacks them the run stops, naming the operand.
  check "operands beyond the console's code page: UTF-8" \
    "\xf0\x9f\x98\x80\xe4\xbb\x8a\xe5\xa4\xa9ab${red}c${plain}\n\xf0\x9f\x98\x80\xe4\xbb\x8a\xe5\xa4\xa9ab${azure}d${plain}\n" \
    1 --color 😀今天abc 😀今天abd
  check "operands beyond the code page: the same text is the same" '' 0 -q 😀今天abc 😀今天abc
  check "an operand beyond the encoding asked for" '' 2 --encoding gbk 今天abc 😀今天abc
  stderr_has "an operand beyond the encoding asked for" 'the second text (argument 4).*gbk'
  check "an operand beyond single-byte" '' 2 --encoding single-byte 今天abc abc
  stderr_has "an operand beyond single-byte" 'the first text (argument 3)'
else
  check "a file past the limit read as a stream" '' 2 --files /dev/zero "$(file b x)"
  stderr_has "/dev/zero" "/dev/zero: too long.* $limit bytes"
  cat /dev/zero | d --files "$(file b x)" /dev/stdin >/dev/null 2>"$tmp/err"
  [[ ${PIPESTATUS[1]} -eq 2 ]] && ok || bad "a stream past the limit: ${PIPESTATUS[1]}"
  stderr_has "a stream past the limit" "/dev/stdin: too long"
  check "a stream within the limit" '   d\n   X\n' 1 --files /dev/stdin "$(file b abcX)" \
    < <(printf 'abcd\n')

  # The default encoding follows the locale's character set.
  wide=$'\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97'
  while IFS='|' read -r name setting want; do
    pre=(env -u LC_ALL -u LC_CTYPE -u LANG $setting)
    check "locale: $name" "$want" 1 --no-color "${wide}x" "${wide}y"
    pre=()
  done <<'TABLE'
LC_ALL=zh_CN.UTF-8 gives utf-8|LC_ALL=zh_CN.UTF-8|      x\n      y\n
LANG=zh_CN.UTF-8 gives utf-8|LANG=zh_CN.UTF-8|      x\n      y\n
LC_ALL=C gives utf-8|LC_ALL=C|      x\n      y\n
LC_ALL=POSIX gives utf-8|LC_ALL=POSIX|      x\n      y\n
no locale gives utf-8||      x\n      y\n
TABLE
  # Ends that come from outside: a full disk, a closed descriptor, a reader that goes away.
  d a b >/dev/full 2>"$tmp/err"
  [[ $? -eq 2 ]] && ok || bad "full disk: exit code"
  stderr_has "full disk" '^dorvane-diff: cannot write: No space left on device$'
  d a b >&- 2>"$tmp/err"
  [[ $? -eq 2 ]] && ok || bad "closed output: exit code"
  stderr_has "closed output" '^dorvane-diff: cannot write: Bad file descriptor$'
  d --help >/dev/full 2>"$tmp/err"
  [[ $? -eq 2 ]] && ok || bad "help to a full disk: exit code"
  d --files "$tmp/long1" "$tmp/long2" | head -c1 >/dev/null
  [[ ${PIPESTATUS[0]} -eq 141 ]] && ok || bad "closed pipe: exit ${PIPESTATUS[0]}, not SIGPIPE"
fi

echo "$pass passed, $fail failed"
[[ $fail -eq 0 ]]
