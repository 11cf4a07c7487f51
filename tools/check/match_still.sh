#!/bin/sh
# Takes a screenshot of a real offline match in which every seat has a pawn on its start square,
# two on home cells (2 and 5) and one in its yard: it seeds a saved game into a throw-away store,
# starts the game offscreen, taps Play and Load game, and shoots the board.
#   match_still.sh <tabula executable> <output png>     (needs the sqlite3 command)
set -eu
game="$1"; out="$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share/tabula"
{
    echo "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    # Types as the store keeps them: 1 bool, 2 int, 3 string.
    echo "INSERT INTO kv VALUES('has_saved_offline_name',1,1),('saved_offline_name',3,'Still_100'),"
    echo "  ('save_exist',1,1),('save_step',2,6),('save_current_player',2,0);"
    s=0
    for start in 1 14 27 40; do
        echo "INSERT INTO kv VALUES('save_player_name_$s',3,'Seat$s'),('save_type_player_$s',2,1);"
        k=0
        for pawn in "$start 0" "2 1" "-1 0" "5 1"; do
            pos=${pawn% *}; home_column=${pawn#* }
            echo "INSERT INTO kv VALUES('save_pos_${s}_$k',2,$pos),('save_on_finish_${s}_$k',1,$home_column),"
            echo "  ('save_finished_${s}_$k',1,0);"
            k=$((k + 1))
        done
        s=$((s + 1))
    done
} | sqlite3 "$home/.local/share/tabula/store.db"
# Menu after its first opening, then Play (window point, y up), then Load game, then the board.
cat > "$home/script.txt" <<SCRIPT
13.5 tap 683 288
15.5 tap 445 317
18.0 screenshot $out
SCRIPT
HOME="$home" XDG_DATA_HOME="" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --script "$home/script.txt" > "$home/log.txt" 2>&1
test -s "$out"
