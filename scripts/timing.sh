# Timing lines of `make test`, sourced by scripts/make-test and
# scripts/run-tests. Each line reads "time: <what> <m>m<ss>s"; they are also
# kept in the file $ZV_TIMINGS (when set) for the closing summary.

now() { date +%s; }

# "<m>m<ss>s" for a number of seconds.
duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# record <what> <start seconds> [extra text]: prints and keeps one line.
record() {
    line="time: $1 $(duration $(($(now) - $2)))${3:+ $3}"
    echo "$line"
    if [ -n "${ZV_TIMINGS:-}" ]; then
        echo "$line" >>"$ZV_TIMINGS"
    fi
}

# slowest <ctest log> <count>: the slowest test programs of one ctest run,
# as "name 12.3s, name 4.0s, ...".
slowest() {
    sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) \.*[^0-9]*\([0-9.]*\) sec$/\2 \1/p' "$1" |
        sort -rn | head -n "$2" | awk '{printf "%s%s %.1fs", (NR > 1 ? ", " : ""), $2, $1} END {print ""}'
}

# summary <start seconds>: every line recorded so far, then the total.
summary() {
    echo "=== timings ==="
    if [ -n "${ZV_TIMINGS:-}" ] && [ -f "$ZV_TIMINGS" ]; then
        cat "$ZV_TIMINGS"
    fi
    echo "time: total $(duration $(($(now) - $1)))"
}
