#!/usr/bin/env bash
# Starts the real program in the demo's school, as the accounting program does, `zelm26 INN month`, agrees to the
# calculation, and reads the saved tables with an independent reader.
# usage: xvfb-run start_with_inn.sh BIN_FOLDER YEAR
set -euo pipefail
bin=$1 year=$2
inn=9801000023 org_id=2 month=6

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
"$bin/zelm-dist" demo "$work/demo"
cd "$work/demo/school"
# The accounting program exports the month before it starts the program for it.
cp "res/months/0$month/"*.dbf res/

"./zelm${year:2}" $inn $month &

# Waits for the window of this title. The search by name cannot read Cyrillic titles.
window() {
    for _ in $(seq 600); do
        for id in $(xdotool search --onlyvisible --class zelm); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id" && return
        done
        sleep 0.2
    done
    echo "No window «$1»" >&2
    return 1
}

# "No" is preselected, and "Yes" stands before it.
question=$(window Зелмина)
xdotool windowfocus --sync "$question" sleep 1 key shift+Tab space
window 'Выполнен пересчет итогов' >/dev/null

/usr/bin/python3 - "ze$year" "res/${inn:2}.dbf" $org_id $month <<'PYTHON'
import sys
from dbfread import DBF

folder, turnover_file, org_id, month = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])


def rows(path):
    return list(DBF(path, encoding="cp1251", lowernames=True))


def saved(table, line):
    [row] = [r for r in rows(f"{folder}/{table}.dbf") if (r["org_id"], r["month_n"], r["str_num"]) == (org_id, month, line)]
    return row


def kopecks(amount):
    return round(amount * 100)


# Cash expenses are the credit turnover of account 30405 less its debit turnover.
postings = [p for p in rows(turnover_file) if int(p["mes"]) == month and p["nd"] and p["nk"]]
spent = sum(kopecks(p["gsum"]) * ((p["nk"][1:6] == "30405") - (p["nd"][1:6] == "30405")) for p in postings)
assert spent > 0
assert kopecks(saved("kras_127", 2000000)["fact"]) == spent
assert kopecks(saved("kist_127", 8120000)["fact"]) == spent
assert {"0503127_r", "0503127_i"} <= {r["form_num"].strip() for r in rows(f"{folder}/data_mdk.dbf")}
assert any(r["regim"].strip() == f"расчет ({month})" for r in rows(f"{folder}/protocol.dbf"))
PYTHON
