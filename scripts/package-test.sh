#!/usr/bin/env bash
# Builds the Debian package (scripts/release.sh --deb-only), installs it into a temporary
# root and runs the installed program from there: generate with no --host-dir (the
# program must find its own share/advtwk2), check on what it wrote, and the same bytes
# as the build tree's program. Also checks the package's declared dependencies and that
# the bash completion offers every option that a command's --help names, and runs it as
# bash does (through bash-completion) on a few command lines.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/release.sh --deb-only >/dev/null 2>&1 || bash scripts/release.sh --deb-only
version=$(sed -n 's/^project(advtwk2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=dist/advtwk2_${version}_amd64.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

dpkg-deb -x "$deb" "$work/root"
installed=$work/root/usr/bin/advtwk2

# Every shared library the program needs comes from a package the .deb depends on, and
# every one it loads with dlopen from one it at least suggests. The voices' default
# engine, flite, is recommended; espeak-ng, which speaks only a phrase table's espeak-ng
# phrases, is suggested.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
suggests=$(dpkg-deb -f "$deb" Suggests)
# package_of SONAME: the Debian package that holds the library (sed reads dpkg's whole
# answer: no broken pipe under pipefail).
package_of() {
  local path package
  path=$(ldconfig -p | awk -v l="$1" '$1 == l && /x86-64/ && !found {print $NF; found = 1}')
  [ -n "$path" ] || return 0
  package=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p' || true)
  [ -n "$package" ] || package=$(dpkg -S "$(realpath "$path")" 2>/dev/null | sed -n '1s/:.*//p' || true)
  printf '%s' "$package"
}
# declared PACKAGE LIST: whether the comma-separated relation list names the package.
declared() { [[ ", $2," =~ ,\ $1[\ ,] ]]; }
undeclared=""
for lib in $(objdump -p "$installed" | awk '/NEEDED/ {print $2}'); do
  package=$(package_of "$lib")
  [ -n "$package" ] && declared "$package" "$depends" || undeclared="$undeclared $lib(${package:-?})"
done
for lib in $(strings "$installed" | grep -E '^lib[a-z0-9_+-]+\.so\.[0-9]+$' | sort -u); do
  package=$(package_of "$lib")
  [ -n "$package" ] && { declared "$package" "$depends" || declared "$package" "$recommends" ||
    declared "$package" "$suggests"; } || undeclared="$undeclared $lib(${package:-?}, loaded)"
done
if [ -n "$depends" ] && [ -z "$undeclared" ]; then
  pass "package declares the packages of its libraries (Depends: $depends; Recommends: $recommends; Suggests: $suggests)"
else
  fail "package dependencies '$depends' lack$undeclared"
fi
if declared libflite1 "$recommends" && declared libespeak-ng1 "$suggests" && ! declared libespeak-ng1 "$recommends"; then
  pass "package recommends flite (libflite1), the voices' default, and suggests espeak-ng (libespeak-ng1)"
else
  fail "package recommends '$recommends' and suggests '$suggests': libflite1 recommended, libespeak-ng1 suggested"
fi

for file in usr/share/advtwk2/system/twk2_0.txt usr/share/advtwk2/system/twk2_3.txt usr/share/advtwk2/voices.txt \
    usr/share/doc/advtwk2/flight-file.md usr/share/man/man1/advtwk2.1 \
    usr/share/bash-completion/completions/advtwk2; do
  if [ -f "$work/root/$file" ]; then pass "installed /$file"; else fail "missing /$file"; fi
done

if [ "$("$installed" --version)" = "advtwk2 $version" ] && [ "$("$installed" -V)" = "advtwk2 $version" ]; then
  pass "--version and -V print $version"
else
  fail "--version prints '$("$installed" --version)'"
fi

# Moved away from the build tree, and with the source tree out of reach: the program
# must take its templates from the installation. The build tree's program then writes
# the same flight in the same folder (the script names its own file and the INI path).
mkdir -p "$work/run"
cp examples/eddf-lfpg.json examples/eddf-lfpg.ini "$work/run/"
export SOURCE_DATE_EPOCH=0
options=(--seed 1 --country-code 49 --takeoff-announce --landing-announce)
if (cd "$work/run" && "$installed" generate eddf-lfpg.json -o plan.adv "${options[@]}" >/dev/null); then
  pass "installed generate"
else
  fail "installed generate"
fi
if grep -q 'twk\\alpha\\P\\A.wav' "$work/run/plan.adv" 2>/dev/null; then
  pass "installed script holds the templates of /usr/share/advtwk2"
else
  fail "installed script lacks the templates"
fi
if (cd "$work/run" && "$installed" check plan.adv >"$work/check.txt"); then
  pass "installed check finds no fault"
else
  fail "installed check: $(head -3 "$work/check.txt")"
fi
mkdir -p "$work/installed"
mv "$work/run/plan.adv" "$work/run/plan.brf" "$work/installed/" 2>/dev/null || true
ninja -C build advtwk2 >/dev/null
(cd "$work/run" && "$root/build/advtwk2" generate eddf-lfpg.json -o plan.adv "${options[@]}" >/dev/null)
if cmp -s "$work/installed/plan.adv" "$work/run/plan.adv" &&
    cmp -s "$work/installed/plan.brf" "$work/run/plan.brf"; then
  pass "installed and built programs write the same bytes"
else
  fail "installed and built programs differ"
fi

# The installed phrase table is the voices command's default.
printf 'Start:\n\tPLAY "twk\\alpha\\P\\A.wav"\nRETURN\n' >"$work/one-sound.adv"
if "$installed" voices "$work/one-sound.adv" -o "$work/sound" >/dev/null 2>"$work/voices.err" &&
    [ -s "$work/sound/twk/alpha/P/A.wav" ]; then
  pass "installed voices speaks from /usr/share/advtwk2/voices.txt"
else
  fail "installed voices: $(cat "$work/voices.err")"
fi

# A program copied away from its share/ folder refuses to write a script without its
# fixed half, and says what to do.
mkdir -p "$work/lonely"
cp "$installed" "$work/lonely/advtwk2"
status=0
(cd "$work/run" && "$work/lonely/advtwk2" generate eddf-lfpg.json -o lonely.adv "${options[@]}" \
  >/dev/null 2>"$work/lonely.err") || status=$?
if [ "$status" -eq 64 ] && grep -q -- "--host-dir" "$work/lonely.err" && [ ! -e "$work/run/lonely.adv" ]; then
  pass "a program without its host set refuses: $(cat "$work/lonely.err")"
else
  fail "a program without its host set: status $status, $(cat "$work/lonely.err")"
fi

completion=$work/root/usr/share/bash-completion/completions/advtwk2
# Every command the program's help lists, so that a new command needs its completion.
commands=$("$installed" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' | sort -u)
for command in $commands; do
  grep -q "\b$command)" "$completion" && grep -q "^ *local commands=\".*\b$command\b" "$completion" ||
    fail "completion does not offer the command $command"
  missing=""
  for option in $("$installed" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option\\b" "$completion" || missing="$missing $option"
  done
  if [ -z "$missing" ]; then pass "completion offers every option of $command"; else fail "completion of $command lacks$missing"; fi
done

# The completion as bash runs it, through bash-completion's own functions: the words of
# a command line in, the offered words out (one a line, sorted).
complete_line() {
  (cd "$work/completing" && bash -c '
    . /usr/share/bash-completion/bash_completion
    . "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _advtwk2 advtwk2 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort | tr '\n' ' ')
}
mkdir -p "$work/completing/sounds"
touch "$work/completing/flight.json" "$work/completing/route.fms" "$work/completing/old.adv" \
  "$work/completing/notes.txt"
while IFS='|' read -r line wanted; do
  # shellcheck disable=SC2086
  got=$(complete_line advtwk2 $line)
  [ "$got" = "$wanted" ] && pass "completion of '$line' offers: $wanted" ||
    fail "completion of '$line' offers '$got', not '$wanted'"
done <<'CASES'
ge|generate 
p|plan preview 
generate --see|--seed 
plan --cr|--cruise 
voices --fo|--force 
generate fl|flight.json 
generate -o o|old.adv 
check n|
voices -o s|sounds 
CASES

[ "$failures" -eq 0 ] || { echo "$failures package check(s) failed"; exit 1; }
echo "package checks passed"
