#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
# usage: ./run.sh              in demo/chief, the chief administrator of a made-up municipality that is made on the
#                              first run; the municipality's other roles work in the other folders of demo/
#        ./run.sh demo/ROLE    in one of them, e.g. demo/finance, the financial body
#        ./run.sh DIR          in the working folder DIR, which is made with an empty year folder if there is none
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
folder=$(realpath -m -- "${1:-$root/demo/chief}")
if [[ $folder == "$root/demo/"* ]]; then
    edition=demo made=$root/demo
else
    edition=new made=$folder
fi

cd "$root"
tools/install-packages.sh
cmake --preset release
year=$(sed -n 's/^ZELMINA_YEAR:STRING=//p' build/CMakeCache.txt)
program=zelm${year:2}
cmake --build --preset release --target "$program" parser zelm-dist

[ -n "$(ls -A "$made" 2>/dev/null)" ] || build/bin/zelm-dist "$edition" "$made"
if [ ! -d "$folder" ]; then
    echo "The demo has no folder $(basename "$folder"); its roles are: $(ls "$made")" >&2
    exit 2
fi

# At its start the program erases turnover files older than a month, and nothing makes the demo's anew.
[ "$edition" != demo ] || touch -c "$folder"/res/*.dbf

# The program looks for turnover files beside itself, so it runs from a copy in the working folder; its export starts
# the converter from there too.
for built in "$program" parser; do
    cmp -s "build/bin/$built" "$folder/$built" || install -p "build/bin/$built" "$folder/$built"
done
cd "$folder"
exec "./$program"
