#!/usr/bin/env bash
# Runs every vandrel-item command of the README's batch-work example, in
# order, in a scratch copy of the examples, as a reader would type them.
set -euo pipefail
source_dir=$1
bin_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples" "$work/"
cd "$work"
export PATH="$bin_dir:$PATH"

commands=$(awk '/^## Batch work/{section=1} /^## /&&!/Batch work/{section=0}
                section && /^```sh/{block=1; next} section && /^```/{block=0}
                block' "$source_dir/README.md")
[ -n "$commands" ] || { echo "no commands found in the README" >&2; exit 1; }
while IFS= read -r line; do
  echo "\$ $line"
  bash -c "$line" > /dev/null || { echo "failed: $line" >&2; exit 1; }
done <<< "$commands"
# What the commands should have left behind.
[ "$(wc -l < fields.jsonl)" -eq 2 ]
[ "$(head -c 18 ring.hif)" = "HELLFIRE ITEM FILE" ]
vandrel-item show --json sharper.itm | grep -q '"MinDamage":{"colour":5,"locked":false,"text":"5"}'
vandrel-item describe ring.hif | grep -qx '  +15 to vitality'
