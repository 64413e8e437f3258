#!/bin/sh
# Compiles the JSON seed layouts into a corpus folder for ccbi_reader_fuzzer.
#   tools/fuzz/make_ccbi_corpus.sh <ccbtool> <corpus-folder>
set -eu
tool=$1
out=$2
mkdir -p "$out"
for seed in "$(dirname "$0")"/ccbi_seeds/*.json; do
    "$tool" compile "$seed" "$out/$(basename "$seed" .json).ccbi"
done
