#!/bin/sh
# The zunt commands that read or print text: the terminal's text is converted into the named
# set and back. Expected bytes in the sets come from glibc iconv. Usage: zunt_text.sh ZUNT
set -u
Z=$1
LC_ALL=C
export LC_ALL
unset LANG LANGUAGE
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect NAME EXPECTED ACTUAL
expect() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    fails=$((fails + 1))
  fi
}
hex() { od -An -tx1 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//' | tr a-f A-F; }
# Bytes column of walk's character lines, one per line (shift bytes as SO/SI).
walk_bytes() { "$Z" walk "$@" | sed 1d | awk '{ if ($3 == "(shift") print $2; else { s = $2; for (i = 3; i <= NF && $i !~ /^0x/; ++i) s = s " " $i; print s } }' | tr '\n' '|'; }

# walk: characters of the set, from the terminal's UTF-8 or from raw hex.
expect "walk Latin-1" "68|E9|6C|6C|6F|" "$(walk_bytes WE8ISO8859P1 'héllo')"
expect "walk hex is raw" "68|E9|" "$(walk_bytes WE8ISO8859P1 --hex '68E9')"
expect "walk stdin" "D2|CC|" "$(printf 'Kö' | walk_bytes WE8EBCDIC500)"
expect "walk Shift-JIS" "93 FA|96 7B|82 81|" "$(walk_bytes JA16SJIS '日本ａ')"
expect "walk host DBCS" "SO|45 62|45 66|SI|40|" "$(walk_bytes JA16DBCS '日本 ')"
expect "walk shows the character" "é" "$("$Z" walk WE8EBCDIC500 'é' | awk 'NR == 2 { print $5 }')"

# Characters the set lacks: its replacement, one note on stderr, exit status 0.
out=$("$Z" walk US7ASCII 'aéü€' 2>"$tmp/err"); rc=$?
expect "replacement status" 0 "$rc"
expect "replacement bytes" "61|3F|3F|3F|" "$(walk_bytes US7ASCII 'aéü€' 2>/dev/null)"
expect "replacement noted once" 1 "$(grep -c 'replacement' "$tmp/err")"
expect "invalid UTF-8 replaced" "61|3F|62|" "$(printf 'a\377b' | walk_bytes US7ASCII 2>/dev/null)"

# sort: lines converted into the set, ordered there, converted back.
words='Äpfel\nZebra\napfel\n'
expect "sort XGERMAN" "apfel|Äpfel|Zebra|" "$(printf "$words" | "$Z" sort --sort XGERMAN --charset WE8ISO8859P1 | tr '\n' '|')"
expect "sort BINARY Latin-1" "Zebra|apfel|Äpfel|" "$(printf "$words" | "$Z" sort --charset WE8ISO8859P1 | tr '\n' '|')"
expect "sort BINARY EBCDIC" "Äpfel|apfel|Zebra|" "$(printf "$words" | "$Z" sort --charset WE8EBCDIC500 | tr '\n' '|')"
expect "sort --key of EBCDIC bytes" "$(printf 'K\303\266ln' | iconv -f UTF-8 -t IBM500 | hex) 00" \
  "$(printf 'Köln\n' | "$Z" sort --charset WE8EBCDIC500 --key)"
expect "sort --raw" "81 0A C1 0A" "$(printf '\301\n\201\n' | "$Z" sort --raw --charset WE8EBCDIC500 | hex)"

# case: the sort's special lists apply to the converted text.
expect "case XGERMAN sharp s" "STRASSE" "$(echo 'straße' | "$Z" case upper --sort XGERMAN --charset WE8ISO8859P1)"
expect "case lower Latin-1" "äpfel über" "$(echo 'ÄPFEL ÜBER' | "$Z" case lower --charset WE8ISO8859P1)"
expect "case base XGERMAN_DIN" "aepfel mueller" "$(echo 'Äpfel Müller' | "$Z" case base --sort XGERMAN_DIN)"
expect "case EBCDIC round trip" "KÖLN ÉTÉ" "$(echo 'Köln été' | "$Z" case upper --charset WE8EBCDIC500)"
expect "case EBCDIC raw" "$(printf 'K\303\226LN' | iconv -f UTF-8 -t IBM500 | hex) 0A" \
  "$(printf 'K\303\266ln' | iconv -f UTF-8 -t IBM500 | "$Z" case upper --charset WE8EBCDIC500 --raw | hex)"
expect "case Shift-JIS" "ＡＢ東京" "$(echo 'ａｂ東京' | "$Z" case upper --charset JA16SJIS)"

# spell: the text the library writes in a set, on the terminal or as bytes.
expect "spell EBCDIC hex" "$(printf 'twenty-first' | iconv -t IBM500 | hex)" "$("$Z" spell 21 --ordinal --charset WE8EBCDIC500 --hex)"
expect "spell EBCDIC text" "nineteen ninety-four" "$("$Z" spell 1994 --year --charset WE8EBCDIC500)"
expect "spell Roman in EBCDIC" "$(printf 'mcmxciv' | iconv -t IBM500 | hex)" "$("$Z" spell 1994 --roman --charset WE8EBCDIC500 --hex)"

# pw: the same text in any set that has it gives the same verifier (selector 1); raw bytes
# of the set give what the converted text gives.
v1=$("$Z" pw jürgen pässword --setting .WE8ISO8859P1)
expect "pw EBCDIC" "$v1" "$("$Z" pw jürgen pässword --setting .WE8EBCDIC500)"
expect "pw PC850" "$v1" "$("$Z" pw jürgen pässword --setting .WE8PC850)"
expect "pw raw Latin-1" "$v1" "$("$Z" pw "$(printf 'j\374rgen')" "$(printf 'p\344ssword')" --setting .WE8ISO8859P1 --raw)"
v2=$("$Z" pw jürgen pässword 2>"$tmp/err")
expect "pw ASCII replaces" 1 "$(grep -c replacement "$tmp/err")"
[ "$v1" != "$v2" ] || expect "pw ASCII differs" "not $v1" "$v2"

# langs and sorts show definitions' texts in the terminal's text.
"$Z" langs FRENCH | grep -q 'février' || expect "langs FRENCH" "février" "$("$Z" langs FRENCH | grep months)"
expect "sorts over EBCDIC without controls" 0 "$("$Z" sorts XGERMAN WE8EBCDIC500 | LC_ALL=C grep -c "$(printf '[\001-\037]')")"

# A UTF-8 locale reads the same; a Latin-1 terminal is read as Latin-1 (when a Latin-1
# locale can be built for the test).
expect "C.UTF-8 locale" "STRASSE" "$(echo 'straße' | LC_ALL=C.UTF-8 "$Z" case upper --sort XGERMAN)"
if localedef -i en_US -f ISO-8859-1 "$tmp/en_US.ISO-8859-1" >/dev/null 2>&1; then
  expect "Latin-1 terminal in" "$(printf 'CAF\311' | hex) 0A" \
    "$(printf 'caf\351\n' | LOCPATH=$tmp LC_ALL=en_US.ISO-8859-1 "$Z" case upper --charset WE8EBCDIC500 | hex)"
  expect "Latin-1 terminal walk" "D2|CC|" "$(LOCPATH=$tmp LC_ALL=en_US.ISO-8859-1 "$Z" walk WE8EBCDIC500 "$(printf 'K\366')" | sed 1d | awk '{ printf "%s|", $2 }')"
else
  echo "note: no Latin-1 locale could be built; the Latin-1 terminal cases were skipped"
fi

# Unix habits: --help succeeds, usage errors exit 2, unknown names exit 1.
for c in walk sort case spell pw langs sorts; do
  "$Z" $c --help >/dev/null 2>&1 || expect "$c --help" 0 "$?"
done
status() { "$@" </dev/null >/dev/null 2>&1; echo $?; }
expect "walk without set" 2 "$(status "$Z" walk)"
expect "walk bad hex" 2 "$(status "$Z" walk US7ASCII --hex 6)"
expect "walk unknown set" 1 "$(status "$Z" walk NOSUCHSET x)"
expect "sort bad option" 2 "$(status "$Z" sort --bogus)"
expect "sort unknown set" 1 "$(status "$Z" sort --charset NOSUCHSET)"
expect "case unknown sort" 1 "$(status "$Z" case upper --sort NOSUCHSORT)"
expect "spell --hex without set" 2 "$(status "$Z" spell 5 --hex)"
expect "spell unknown set" 1 "$(status "$Z" spell 5 --charset NOSUCHSET)"
expect "pw unknown set" 1 "$(status "$Z" pw a b --setting .NOSUCHSET)"

[ "$fails" -eq 0 ] && echo "all zunt text cases passed"
[ "$fails" -eq 0 ]
