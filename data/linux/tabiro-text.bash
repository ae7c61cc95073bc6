# bash completion for tabiro-text: its commands, then the options the command takes.
_tabiro_text() {
    local current=${COMP_WORDS[COMP_CWORD]}
    if ((COMP_CWORD == 1)); then
        local commands
        commands=$(tabiro-text --help 2>/dev/null | sed -n '/^Commands:/,/^$/{s/^  \([a-z0-9-]*\).*/\1/p}')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$current")
        return
    fi
    local line options
    line=$(tabiro-text --help 2>/dev/null | grep -E "^  ${COMP_WORDS[1]}( |$)")
    options=$(grep -oE -- '--[a-z-]+' <<<"$line")
    mapfile -t COMPREPLY < <(compgen -W "$options --utf8 --" -- "$current")
}
complete -F _tabiro_text tabiro-text
