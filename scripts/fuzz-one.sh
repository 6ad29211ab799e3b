#!/usr/bin/env bash
# Runs one fuzz target for a bounded time (called by test.sh with build, scratch, root and
# fuzz_seconds in the environment); new inputs go to a scratch folder, not the repository.
set -u
name=$1
mkdir -p "$scratch/$name"
# The seed corpus, when the target has one: a folder libFuzzer reads but does not write.
corpus=()
[ -d "$root/fuzz/corpus/$name" ] && corpus=("$root/fuzz/corpus/$name")
# A fixed seed makes a run repeat the same inputs, so what CI finds can be found again here and a
# short run covers a prefix of what a longer one ran; LUD_FUZZ_SEED=0 asks for a random seed.
seed=${LUD_FUZZ_SEED:-1}
if "$build/bin/$name" -seed="$seed" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$scratch/$name/" "$scratch/$name" "${corpus[@]}" >"$scratch/$name.log" 2>&1; then
  echo "fuzz $name: clean ($(grep -c '' "$scratch/$name.log") log lines)"
else
  echo "fuzz $name: FAILED"
  tail -40 "$scratch/$name.log"
  exit 1
fi
