# The emulated road for 32-bit programs, sourced by scripts/setup and by the
# scripts that start Windows programs (wine-run, run-tests, run-program).
#
# wine32 is a 32-bit Linux program. Kernels that cannot run 32-bit ELF hand
# such programs to qemu's user-mode emulator through binfmt_misc (scripts/setup
# registers the handler); there every 32-bit Windows program, Wine's own
# 32-bit services and the children they start run emulated, and slowly.
#
# ZV_EMULATE_WIN32=1 takes that road on any machine: the script runs again in
# a user and mount namespace of its own whose own binfmt_misc hands every
# 32-bit ELF program to qemu-i386-static, whatever the kernel could run
# itself. Nothing outside that run changes (Linux 6.7 or later gives a user
# namespace its own binfmt_misc).

# The handler: 32-bit little-endian ELF executables and shared objects of
# the i386 machine, run by the emulator (opened once when registered: F).
ZV_QEMU_I386=/usr/bin/qemu-i386-static
ZV_QEMU_I386_ENTRY=":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$ZV_QEMU_I386:F"

# emulate_win32_if_asked SCRIPT ARG...: with ZV_EMULATE_WIN32=1, runs SCRIPT
# with its arguments again inside the emulating namespace (once: what it
# starts is inside already); otherwise returns.
emulate_win32_if_asked() {
    case "${ZV_EMULATE_WIN32:-}" in
    "" | 0) return 0 ;;
    1) ;;
    *)
        echo "ZV_EMULATE_WIN32 must be 1 (emulate 32-bit programs) or 0, not \"$ZV_EMULATE_WIN32\"" >&2
        exit 2
        ;;
    esac
    if [ -n "${ZV_WIN32_EMULATED:-}" ]; then
        return 0
    fi
    if [ ! -x "$ZV_QEMU_I386" ]; then
        echo "ZV_EMULATE_WIN32=1: $ZV_QEMU_I386 is missing (scripts/setup installs it)" >&2
        exit 2
    fi
    export ZV_WIN32_EMULATED=1
    # The registration runs as root of the new namespace; the prefix, its
    # files and Wine's server folder are the caller's as before.
    exec unshare --user --map-root-user --mount --propagation private sh -c '
        if ! mount -t binfmt_misc zv-emulation /proc/sys/fs/binfmt_misc 2>/dev/null ||
            ! printf "%s" "$0" >/proc/sys/fs/binfmt_misc/register; then
            echo "ZV_EMULATE_WIN32=1: this kernel cannot give a run its own binfmt_misc" \
                "(Linux 6.7 or later with user namespaces is needed)" >&2
            exit 2
        fi
        exec "$@"' "$ZV_QEMU_I386_ENTRY" "$@"
}

# win32_emulator: the emulator that runs this run's 32-bit programs, or
# nothing where the kernel runs them itself.
win32_emulator() {
    if [ -n "${ZV_WIN32_EMULATED:-}" ] ||
        { [ -f /proc/sys/fs/binfmt_misc/qemu-i386 ] && grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386; }; then
        echo "$ZV_QEMU_I386"
    fi
}

# win32_road: one line that says how this run starts 32-bit programs.
win32_road() {
    if [ -n "${ZV_WIN32_EMULATED:-}" ]; then
        echo "32-bit programs run under $ZV_QEMU_I386 (ZV_EMULATE_WIN32=1)"
    elif [ -f /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
        echo "32-bit programs run under $ZV_QEMU_I386 (this kernel cannot run them itself)"
    else
        echo "32-bit programs run natively (ZV_EMULATE_WIN32=1 runs them under $ZV_QEMU_I386)"
    fi
}

# emulation_preload: where 32-bit programs run under the emulator, the
# programs started from here on preload scripts/noreplace-mmap.c, which
# answers Wine's start-up memory reservation as the kernel would (a minute
# less per program start). It is built once per version of its source into
# the folder that keeps the prepared Wine prefix (scripts/wine-prefix), for
# i386 and, empty, for x86-64, so that the 64-bit programs find one too.
# Without clang the programs start slowly, but they run.
emulation_preload() {
    [ -n "$(win32_emulator)" ] || return 0
    _zv_src="$here/scripts/noreplace-mmap.c"
    _zv_key=$(sha1sum "$_zv_src" | cut -c1-12)
    _zv_dir="${ZV_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvel}/emulation-$_zv_key"
    if [ ! -f "$_zv_dir/lib/i386-linux-gnu/zv_noreplace_mmap.so" ]; then
        mkdir -p "$(dirname "$_zv_dir")"
        _zv_tmp=$(mktemp -d "$_zv_dir.XXXXXX")
        mkdir -p "$_zv_tmp/lib/i386-linux-gnu" "$_zv_tmp/lib/x86_64-linux-gnu"
        if clang --target=i386-linux-gnu -O2 -fPIC -shared -nostdlib "$_zv_src" \
            -o "$_zv_tmp/lib/i386-linux-gnu/zv_noreplace_mmap.so" 2>"$_zv_tmp/log" &&
            echo 'void zv_noreplace_mmap_none(void) {}' |
            clang -x c -O2 -fPIC -shared -nostdlib - -o "$_zv_tmp/lib/x86_64-linux-gnu/zv_noreplace_mmap.so" \
                2>>"$_zv_tmp/log"; then
            # Two runs at once: the first rename wins, the other's copy goes.
            mv -T "$_zv_tmp" "$_zv_dir" 2>/dev/null || rm -rf "$_zv_tmp"
        else
            echo "emulation: scripts/noreplace-mmap.c did not build, 32-bit programs start slowly:" >&2
            cat "$_zv_tmp/log" >&2
            rm -rf "$_zv_tmp"
            return 0
        fi
    fi
    case " ${LD_PRELOAD:-} " in
    *zv_noreplace_mmap.so*) ;;
    *) export LD_PRELOAD="$_zv_dir/\$LIB/zv_noreplace_mmap.so${LD_PRELOAD:+ $LD_PRELOAD}" ;;
    esac
}
