#!/usr/bin/env bash
# Fails when a layer includes a header of a later one. Run in src/, with the layers in order.
status=0
while [ $# -gt 1 ]; do
    layer=$1
    shift
    later=$(IFS='|'; echo "$*")
    [ -d "$layer" ] && grep -rnE "#include \"($later)/" "$layer" && status=1
done
exit $status
