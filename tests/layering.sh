#!/usr/bin/env bash
# Fails when a layer includes a header of a later one. Run in the project's root, with the layers in order; after
# "--", each FOLDER:LAYER names a library outside src/ that links no further than that layer.
status=0
layers=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    layers+=("$1")
    shift
done
[ $# -gt 0 ] && shift

# The files of FOLDER that include a header of the layers after the one at INDEX.
check() {
    local folder=$1 index=$2
    local later=$(IFS='|'; echo "${layers[*]:index+1}")
    [ -n "$later" ] && [ -d "$folder" ] && grep -rnE "#include \"($later)/" "$folder" && status=1
}

for index in "${!layers[@]}"; do
    check "src/${layers[index]}" "$index"
done
for limit in "$@"; do
    folder=${limit%%:*} layer=${limit##*:} found=
    for index in "${!layers[@]}"; do
        [ "${layers[index]}" = "$layer" ] && found=$index
    done
    if [ -z "$found" ]; then
        echo "no layer $layer for $folder"
        status=1
        continue
    fi
    check "$folder" "$found"
done
exit $status
