#!/usr/bin/env bash
# Fails when two headers define a type of one name in one namespace. That links without a word, and then one type
# is destroyed by the other's destructor. Run at the project's root.
twins=$(find src tools -name '*.h' -print0 | xargs -0 awk '
    /^namespace / { space = $2 }
    /^(struct|class|enum class) [A-Za-z_0-9]+ [:{]/ { print space "::" ($1 == "enum" ? $3 : $2) }' | sort | uniq -d)
[ -z "$twins" ] || { echo "Defined twice: $twins"; exit 1; }
