# Sourced by scripts/build-game and scripts/watch-game: the asking side of
# the compile server's protocol (csharp/CompileServer/CompileServer.cs).
#
#   compile_on_server TO FROM FOLDER ARGUMENT...
#
# writes one request, mcs's ARGUMENTs in FOLDER, to descriptor TO, and copies
# the compiler's messages from descriptor FROM to standard output. Its status
# is the compile's (0 when the assembly was written), or 125 when the server
# took no request or gave no answer within two minutes.
compile_on_server() {
    local to=$1 from=$2 line
    shift 2
    (trap '' PIPE; printf '%s\0' "$@"; printf '\0') >&"$to" 2>/dev/null || return 125
    while IFS= read -r -t 120 -u "$from" line; do
        if [[ "$line" == $'\x1e'* ]]; then
            return "${line#?}"
        fi
        printf '%s\n' "$line"
    done
    return 125
}
