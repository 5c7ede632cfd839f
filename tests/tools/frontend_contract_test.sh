#!/usr/bin/env bash
# The front end's type check against the generated command contracts and event payloads: the
# committed front end passes; one whose generated files follow a change in C++ that the front end
# did not follow fails, naming the call site that disagrees. The command changes are made in C++
# (contract_variant declares the command anew and writes commands.ts as the generator does); the
# event change is the line the generator writes for a changed payload type.
# Usage: frontend_contract_test.sh <contract_variant> <frontend folder>
# Skipped (77) while the front end's packages are not installed (the build installs them).
set -uo pipefail
variant=$1
frontend=$(cd "$2" && pwd)
tsc="$frontend/node_modules/.bin/tsc"
if [ ! -x "$tsc" ]; then
  echo "skipped: $tsc is not installed"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# case: name @ how the generated files change @ the call site the check must name ("" when it passes)
cases=(
  "committed front end@none@"
  "renamed argument key@variant renamed-key@src/shared/backend.ts"
  "changed result type@variant changed-result@src/features/codex/codex-entries.svelte.ts"
  "dropped argument key@variant dropped-key@src/features/names/names.svelte.ts"
  "changed event payload@events s/\"vorin:\/\/codex-changed\": CodexEntry\[\];/\"vorin:\/\/codex-changed\": CodexEntry;/@src/features/"
)
for entry in "${cases[@]}"; do
  IFS='@' read -r name how site <<<"$entry"
  copy="$scratch/${name// /-}"
  mkdir -p "$copy"
  cp -r "$frontend/src" "$frontend/tsconfig.json" "$copy"/
  ln -s "$frontend/node_modules" "$copy/node_modules"
  generated="$copy/src/shared/generated"
  read -r kind detail <<<"$how"
  case "$kind" in
    variant)
      if ! "$variant" "$generated" "$detail"; then
        echo "FAIL $name: contract_variant $detail failed"
        failures=$((failures + 1))
        continue
      fi
      ;;
    events)
      before=$(cat "$generated/events.ts")
      sed -i "$detail" "$generated/events.ts"
      if [ "$before" = "$(cat "$generated/events.ts")" ]; then
        echo "FAIL $name: the change did not apply to events.ts"
        failures=$((failures + 1))
        continue
      fi
      ;;
  esac
  output=$(cd "$copy" && "$tsc" --noEmit -p tsconfig.json 2>&1)
  status=$?
  if [ -z "$site" ]; then
    if [ "$status" -ne 0 ]; then
      echo "FAIL $name: the type check failed"
      echo "$output"
      failures=$((failures + 1))
      continue
    fi
  elif [ "$status" -eq 0 ]; then
    echo "FAIL $name: the type check passed"
    failures=$((failures + 1))
    continue
  elif [[ "$output" != *"$site"* ]]; then
    echo "FAIL $name: the type check does not name $site"
    echo "$output"
    failures=$((failures + 1))
    continue
  fi
  echo "ok   $name"
done
[ "$failures" -eq 0 ]
