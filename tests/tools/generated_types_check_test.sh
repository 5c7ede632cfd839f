#!/usr/bin/env bash
# The generated-types check against copies of the committed files: the faithful copy passes;
# a renamed command, a renamed record key, a changed enum value, a command's argument key or
# result, an event's payload or a missing file fails, naming the file and the way to refresh it.
# Usage: generated_types_check_test.sh <vorin-gen-frontend-types> <committed folder>
set -uo pipefail
tool=$1
committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# case: name @ file to change ("" for none) @ sed expression ("delete" removes the file) @ expected exit
cases=(
  "faithful copy@@none@0"
  "renamed command@commands.ts@s/\"doc_write\"/\"doc_save\"/@1"
  "renamed record key@records.ts@s/^  trashed_from: string | null;/  trashed_at: string | null;/@1"
  "changed enum value@records.ts@s/\"before_sync\"/\"before_syncing\"/@1"
  "missing file@records.ts@delete@1"
  "renamed argument key@commands.ts@s/baseHash: string/base_hash: string/@1"
  "changed result type@commands.ts@s/^  codex_set: CodexEntry;/  codex_set: CodexEntry[];/@1"
  "changed event payload@events.ts@s/\"vorin:\/\/codex-changed\": CodexEntry\[\];/\"vorin:\/\/codex-changed\": CodexEntry;/@1"
  "missing event payloads@events.ts@delete@1"
)
for entry in "${cases[@]}"; do
  IFS='@' read -r name file change expected <<<"$entry"
  copy="$scratch/${name// /-}"
  mkdir -p "$copy"
  cp "$committed"/records.ts "$committed"/commands.ts "$committed"/events.ts "$copy"/
  if [ "$change" = delete ]; then
    rm "$copy/$file"
  elif [ -n "$file" ]; then
    before=$(cat "$copy/$file")
    sed -i "$change" "$copy/$file"
    if [ "$before" = "$(cat "$copy/$file")" ]; then
      echo "FAIL $name: the change did not apply to $file"
      failures=$((failures + 1))
      continue
    fi
  fi
  output=$("$tool" --check "$copy" 2>&1)
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: exit $status, expected $expected"
    echo "$output"
    failures=$((failures + 1))
  elif [ "$expected" -ne 0 ] && { [[ "$output" != *"$file"* ]] || [[ "$output" != *scripts/generate-frontend-types* ]]; }; then
    echo "FAIL $name: the message names neither the file nor the refresh command"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
[ "$failures" -eq 0 ]
