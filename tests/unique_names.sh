#!/usr/bin/env bash
# Fails when two headers have a type of one name, or a function of one signature, in one namespace. That can link
# without a word, and then one type is destroyed by the other's destructor, or the wrong function is called.
# Run at the project's root.
twins=$(find src tools -name '*.h' -print0 | xargs -0 awk '
    /^namespace / { space = $2 }
    /^(struct|class|enum class) [A-Za-z_0-9]+ [:{]/ { print space "::" ($1 == "enum" ? $3 : $2) }
    /^[A-Za-z][^=(]* [A-Za-z_0-9]+\(.*\)( \{|;)$/ { sub(/^inline /, ""); sub(/( \{|;)$/, ""); print space "::" $0 }' | sort | uniq -d)
[ -z "$twins" ] || { echo "Defined twice: $twins"; exit 1; }
