#!/usr/bin/env bash
# Checks the PDF books written by the PDF writer's test with the outside tools.
# Usage: check_pdf_books.sh <folder of NAME.pdf with NAME.pages> <artifact folder>
# Prints one line per failed check and exits 1 when any failed.
set -uo pipefail
dir=$1
artifacts=$2
failed=0
fail() { echo "FAIL $1: $2"; failed=1; }

for pdf in "$dir"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  qpdf --check "$pdf" >/dev/null 2>&1 || fail "$name" "qpdf --check: $(qpdf --check "$pdf" 2>&1 | tail -3)"
  info=$(pdfinfo "$pdf")
  pages=$(cat "$dir/$name.pages")
  grep -qE "^Pages: +$pages\$" <<<"$info" || fail "$name" "page count is not $pages"
  grep -qE "^Creator: +Vorin\$" <<<"$info" || fail "$name" "creator is not Vorin"
  grep -q "^CreationDate:" <<<"$info" && fail "$name" "a creation date is written"
  grep -q "^Title: " <<<"$info" || fail "$name" "no title"
  case "$name" in
    *-a5) size="419.53 x 595.28" ;;
    *-letter) size="612.00 x 792.00" ;;
  esac
  # The page size rounded to two decimals (pdfinfo prints as many as the file holds).
  shown=$(awk '/^Page size:/ { printf "%.2f x %.2f", $3, $5 }' <<<"$info")
  [ "$shown" = "$size" ] || fail "$name" "page size $shown instead of $size"
  # Every font embedded, and the text face is Libertinus Serif.
  fonts=$(pdffonts "$pdf" | tail -n +3)
  awk '{ if ($(NF-4) != "yes") bad=1 } END { exit bad }' <<<"$fonts" || fail "$name" "a font is not embedded"
  grep -q "LibertinusSerif" <<<"$fonts" || fail "$name" "no Libertinus Serif face"
  case "$name" in
    english-*)
      grep -qE "^Author: +Ann Author" <<<"$info" || fail "$name" "no author"
      dests=$(pdfinfo -dests "$pdf")
      for n in 1 2; do grep -q "vorin-fn-$n" <<<"$dests" || fail "$name" "no destination vorin-fn-$n"; done
      count=$(pdfimages -list "$pdf" | tail -n +3 | grep -c image)
      [ "$count" -eq 2 ] || fail "$name" "$count pictures instead of 2"
      ;;
  esac
  mkdir -p "$artifacts" && pdftoppm -r 50 -png "$pdf" "$artifacts/$name" 2>/dev/null
done
exit $failed
