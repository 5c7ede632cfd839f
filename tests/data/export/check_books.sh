#!/usr/bin/env bash
# Checks the books written into a folder by the export tests with the tools a
# reader's side would use: every EPUB has "mimetype" first and stored, every
# entry dated 1980-01-01 00:00, every XML part well formed, and the EPUB
# checker reports nothing; every XHTML page is well formed.
set -u
folder=$1
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "check_books: $*"; failed=1; }

shopt -s nullglob
epubs=("$folder"/*.epub)
[ ${#epubs[@]} -gt 0 ] || fail "no EPUB in $folder"
for epub in "${epubs[@]}"; do
  [ "$(zipinfo -1 "$epub" | head -1)" = mimetype ] || fail "$epub: mimetype is not the first entry"
  zipinfo "$epub" mimetype | grep -q ' stor ' || fail "$epub: mimetype is compressed"
  [ "$(dd if="$epub" bs=1 skip=38 count=20 2>/dev/null)" = "application/epub+zip" ] ||
    fail "$epub: the mimetype text does not start at byte 38"
  bad_times=$(zipinfo -T "$epub" | awk 'NF >= 9 && $1 ~ /^-/ && $7 != "19800101.000000"')
  [ -z "$bad_times" ] || fail "$epub: entries not dated 1980-01-01 00:00: $bad_times"
  unpacked=$(mktemp -d)
  unzip -q "$epub" -d "$unpacked" || fail "$epub: unzip failed"
  while IFS= read -r -d '' part; do
    xmllint --noout "$part" || fail "$epub: $part is not well formed"
  done < <(find "$unpacked" -type f \( -name '*.xhtml' -o -name '*.opf' -o -name '*.ncx' -o -name '*.xml' \) -print0)
  rm -rf "$unpacked"
done
for page in "$folder"/*.html; do
  xmllint --noout "$page" || fail "$page is not well formed"
done
if [ ${#epubs[@]} -gt 0 ]; then
  java -cp /usr/share/java/epubcheck.jar "$here/EpubCheckAll.java" "${epubs[@]}" || fail "the EPUB checker found faults"
fi
exit $failed
