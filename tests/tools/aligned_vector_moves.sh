#!/bin/sh
# Fails when our Windows libraries hold an aligned vector move. mingw-w64 GCC
# does not always give 32- and 64-byte locals their alignment, and an aligned
# store to a misaligned address faults; the build asks the assembler to encode
# every such move unaligned, and this keeps it so.
# Usage: aligned_vector_moves.sh OBJDUMP LIBRARY...
objdump=$1
shift
found=$("$objdump" -d "$@" | grep -E '[[:space:]]v?mov(aps|apd|dqa|dqa32|dqa64)[[:space:]]')
if [ -n "$found" ]; then
    echo "aligned vector moves:"
    echo "$found" | head -20
    echo "$(echo "$found" | wc -l) in all"
    exit 1
fi
echo "no aligned vector move in: $*"
