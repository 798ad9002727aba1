# bash completion for quobrix-mklist: its options as its own --help names
# them, read when a completion is asked for (so that an option added to the
# program is completed without a change here), and the files they take.

# The options --help names, and those followed by a value ("--out FILE"),
# with the value's placeholder.
_quobrix_mklist_help() {
    "$1" --help 2>/dev/null
}

_quobrix_mklist() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--out=FILE" comes as three words where "=" breaks words.
    if [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    local IFS=$' \t\n'
    local help
    help=$(_quobrix_mklist_help "${COMP_WORDS[0]}")

    if [[ $prev == --* ]]; then
        local placeholder
        placeholder=$(grep -oE -- "(^|[^a-z0-9-])$prev [A-Z][A-Z0-9.:-]*" <<<"$help" |
            head -n 1 | awk '{print $NF}')
        case $placeholder in
            '') ;;
            FILE* | AREAS* | *.EXE | *.TXT | DIR*)
                local IFS=$'\n'
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
                return
                ;;
            *)
                # A number, a date or a text: nothing to offer.
                COMPREPLY=()
                return
                ;;
        esac
    fi

    if [[ $cur == -* ]]; then
        local options
        options=$(grep -oE -- '(^|[^a-z0-9-])--[a-z0-9][a-z0-9-]*' <<<"$help" |
            grep -oE -- '--[a-z0-9-]+' | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # A prepared listing.
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
}

complete -F _quobrix_mklist quobrix-mklist
