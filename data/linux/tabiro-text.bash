# bash completion for tabiro-text: its commands, then the options the command takes (read from
# the English help, whatever the user's locale).
_tabiro_text() {
    local current=${COMP_WORDS[COMP_CWORD]}
    if ((COMP_CWORD == 1)); then
        local commands
        commands=$(LC_ALL=C tabiro-text --help 2>/dev/null | sed -n '/^Commands:/,/^$/{s/^  \([a-z0-9-]*\).*/\1/p}')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$current")
        return
    fi
    local line options
    line=$(LC_ALL=C tabiro-text --help 2>/dev/null | grep -E "^  ${COMP_WORDS[1]}( |$)")
    options=$(grep -oE -- '--[a-z-]+' <<<"$line")
    mapfile -t COMPREPLY < <(compgen -W "$options --utf8 --sjis --encoding --" -- "$current")
}
complete -F _tabiro_text tabiro-text
