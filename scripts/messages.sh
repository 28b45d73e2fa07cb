# Sourced by the scripts a user runs: their messages in the user's language, as the program
# chooses its own. Russian when the first of LC_ALL, LC_MESSAGES and LANG that is set (and
# not empty) starts with "ru", the order in which the C library picks the language of
# messages; English otherwise, also where no locale is set at all.
russian_messages() {
  local chosen=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
  [[ $chosen == ru* ]]
}

# say ENGLISH RUSSIAN: the line in the user's language, on standard output.
say() {
  if russian_messages; then
    printf '%s\n' "$2"
  else
    printf '%s\n' "$1"
  fi
}

# The same on standard error: what went wrong and what to do about it.
say_error() {
  say "$@" >&2
}
