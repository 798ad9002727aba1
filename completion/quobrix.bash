# bash completion for quobrix: its options, the code pages --codepage takes,
# and the lists, archives and directories it can open.
#
# To add an option, add it to one of the two lists below: an option that
# takes a value also needs its value's completion in _quobrix_value.

# Options without a value, and options followed by a value.
_quobrix_flags='--utf8 --help --version'
_quobrix_valued='--codepage --member --output'

# What a list or an archive is called (any case); any other file can be a
# plain-text list too, and is offered when nothing of these matches.
_quobrix_lists='exe|txt|lst|bbs|zip|7z|rar|lzh|lha|arj|arc|zoo|tar|tgz|tbz|tbz2|txz|tzst|gz|bz2|xz|zst|lz|lzma|cab|iso|cpio'

_quobrix_files() {
    local IFS=$'\n'
    local extglob
    extglob=$(shopt -p extglob)
    shopt -s extglob
    local named
    named=($(compgen -f -X "!*.@($_quobrix_lists|${_quobrix_lists^^})" -- "$1"))
    eval "$extglob"
    if ((${#named[@]} == 0)); then
        named=($(compgen -f -- "$1"))
    fi
    COMPREPLY=($(compgen -d -- "$1") "${named[@]}")
    # Directories go on with their contents, and names are quoted.
    compopt -o filenames 2>/dev/null
}

# Completes the value of option $1 from the word $2.
_quobrix_value() {
    case $1 in
        --codepage)
            COMPREPLY=($(compgen -W '437 850 852 857 860 861 863 865 866 1125' -- "$2"))
            ;;
        --output)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$2") $(compgen -W '-' -- "$2"))
            compopt -o filenames 2>/dev/null
            ;;
        *)
            COMPREPLY=()
            ;;
    esac
}

_quobrix() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--output=FILE" comes as three words where "=" breaks words.
    if [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    local option
    for option in $_quobrix_valued; do
        if [[ $prev == "$option" ]]; then
            _quobrix_value "$prev" "$cur"
            return
        fi
    done
    if [[ $cur == --*=* ]]; then
        _quobrix_value "${cur%%=*}" "${cur#*=}"
        return
    fi

    # The words so far: after "--" only names; the first name is the list.
    local i word names=0 ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -* && $word != - ]]; then
            [[ $word == -- ]] && ended=1
            [[ " $_quobrix_valued " == *" $word "* ]] && ((i++))
            continue
        fi
        ((names++))
    done

    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$_quobrix_flags $_quobrix_valued --" -- "$cur"))
    elif ((names == 0)); then
        _quobrix_files "$cur"
    elif ((names == 1)); then
        COMPREPLY=($(compgen -W '/x' -- "$cur"))
    else
        COMPREPLY=()
    fi
}

complete -F _quobrix quobrix
