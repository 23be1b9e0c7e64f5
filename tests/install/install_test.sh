#!/usr/bin/env bash
# install_test.sh BUILD_DIR PROBE EXPECTED_DEB_FILES lintian|no-lintian
#
# Installs BUILD_DIR into a scratch DESTDIR and checks that the installed
# programs work from another working directory and find their template and
# manual; checks the desktop entry, metainfo, man pages and completion; then
# packages the build with cpack, unpacks the .deb and compares its file list.
set -euo pipefail

build=$1 probe=$2 expected_files=$3 lintian=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "--- $*"; }
need() {
    command -v "$1" >/dev/null || fail "$1 is missing; scripts/setup.sh installs it"
}
for tool in desktop-file-validate appstreamcli man file cpack dpkg-deb dpkg-shlibdeps; do need "$tool"; done

step "cmake --install into a DESTDIR"
stage=$scratch/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$scratch/install.log" || {
    cat "$scratch/install.log"
    fail "cmake --install"
}
bin=$stage/usr/bin share=$stage/usr/share
for program in tessaro tessaro-split tessaro-store; do
    [[ -x $bin/$program ]] || fail "$program is not installed in bin/"
done
for file in tessaro/sample.nsf "tessaro/Orbelworks Tessaro.html"; do
    [[ -f $share/$file ]] || fail "share/$file is not installed"
done
if find "$stage" -name '*_test' -o -name 'tessaro-bench' -o -name 'tessaro-shots' | grep .; then
    fail "test programs or the benchmark are installed"
fi

step "the installed programs from another working directory"
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere/out"
cd "$elsewhere"
"$bin/tessaro-store" demo demo.nsf --mails 60 --seed 3 >/dev/null
"$bin/tessaro-store" info demo.nsf >store-info.txt
grep -q '(\$Inbox)' store-info.txt || fail "tessaro-store info lists no (\$Inbox): $(cat store-info.txt)"
"$bin/tessaro-split" --info demo.nsf >split-info.txt
grep -q 'demo.nsf' split-info.txt || fail "tessaro-split --info: $(cat split-info.txt)"
# A split needs the installed template. The demo mailbox holds damaged
# documents on purpose, so a complete run ends with 9 (not everything saved).
status=0
"$bin/tessaro-split" --mode folders demo.nsf out >split.txt 2>&1 || status=$?
[[ $status == 0 || $status == 9 ]] || fail "tessaro-split --mode folders exited $status: $(cat split.txt)"
ls out/SelectedfolderBased*.nsf >/dev/null || fail "the split made no database: $(cat split.txt)"

step "where an installed program finds its template and manual"
cp "$probe" "$bin/"
paths=$("$bin/$(basename "$probe")")
rm "$bin/$(basename "$probe")"
template=$(sed -n 's/^template=//p' <<<"$paths")
help=$(sed -n 's/^help=//p' <<<"$paths")
[[ $template -ef $share/tessaro/sample.nsf ]] || fail "template path $template"
[[ $help -ef "$share/tessaro/Orbelworks Tessaro.html" ]] || fail "manual path $help"
grep -q '<title>Orbelworks Tessaro' "$help" || fail "cannot read the manual at $help"
# Every picture the manual shows lies beside it.
pictures=$(grep -o 'src="[^"]*"' "$help" | sed 's/^src="//; s/"$//')
[[ -n $pictures ]] || fail "the manual shows no pictures"
for picture in $pictures; do
    [[ -s $(dirname "$help")/$picture ]] || fail "the manual's picture $picture is missing"
done

step "desktop entry, metainfo and icons"
desktop-file-validate "$share/applications/tessaro.desktop"
appstreamcli validate --no-net --explain "$share"/metainfo/*.metainfo.xml >"$scratch/appstream.log" || {
    cat "$scratch/appstream.log"
    fail "appstreamcli validate"
}
for size in 16 22 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/tessaro.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $icon: $(file "$icon")"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/tessaro.svg" || fail "no scalable icon"

step "man pages"
for page in tessaro tessaro-split tessaro-store; do
    file=$share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man $page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q '^NAME' || fail "man $page has no NAME"
done
# The tools' pages are their --help.
LC_ALL=C.UTF-8 man -l "$share/man/man1/tessaro-split.1.gz" 2>/dev/null | grep -q -- '--list-senders' ||
    fail "the tessaro-split page lacks --list-senders"

step "bash completion"
completions=$share/bash-completion/completions
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    complete_line() { # complete_line COMPLETION_FILE WORDS... ; prints the candidates
        local file=$1
        shift
        PATH=$bin:$PATH bash -c '
            source /usr/share/bash-completion/bash_completion
            source "$0"
            COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            function=$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
            "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' "$file" "$@"
    }
    touch a.nsf b.txt
    [[ $(complete_line "$completions/tessaro-split" tessaro-split --mode "") == \
        "date folders per-folder per-range sender size " ]] || fail "tessaro-split --mode completion"
    complete_line "$completions/tessaro-split" tessaro-split --l | grep -q -- --list-senders ||
        fail "tessaro-split option completion"
    [[ $(complete_line "$completions/tessaro-split" tessaro-split --info "") == *a.nsf* ]] ||
        fail "tessaro-split file completion"
    [[ $(complete_line "$completions/tessaro-split" tessaro-split --info "") != *b.txt* ]] ||
        fail "tessaro-split offers a file that is not .nsf"
    store_commands=$(complete_line "$completions/tessaro-store" tessaro-store "")
    for command in demo docs info import export verify; do
        [[ " $store_commands" == *" $command "* ]] || fail "tessaro-store command completion: $command"
    done
    [[ $(complete_line "$completions/tessaro-store" tessaro-store demo a.nsf --m) == "--mails " ]] ||
        fail "tessaro-store option completion"
else
    fail "bash-completion is missing; scripts/setup.sh installs it"
fi

step "the Debian package"
cd "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    fail "cpack"
}
deb=$(ls "$scratch"/package/tessaro_*.deb)
dpkg-deb -x "$deb" "$scratch/unpacked"
(cd "$scratch/unpacked" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$scratch/deb-files.txt"
diff -u "$expected_files" "$scratch/deb-files.txt" || fail "the package's files differ from $expected_files"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6core6 libsqlite3-0 libc6; do
    [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
if [[ $lintian == lintian ]]; then
    need lintian
    lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || true
    if grep -E '^[EW]: ' "$scratch/lintian.log"; then fail "lintian"; fi
fi
echo "PASS"
