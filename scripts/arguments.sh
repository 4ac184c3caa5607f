# shellcheck shell=bash
# Argument handling shared by scripts/run, scripts/test and scripts/tsan
# (sourced, not run). Nothing here installs or builds anything, so that a
# wrong argument or a question for the usage costs nothing.

# The usage of SCRIPT: its comment block after the first line, without the
# comment marks.
usage_of() {
  awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$1"
}

# Checks the arguments that scripts/test and scripts/tsan hand to ctest.
# Taken are the ctest options that choose, repeat, time and report tests,
# each with its value where it has one; every other argument is refused:
# an option ctest does not have (ctest itself ignores one without a word
# and runs every test), one of its dashboard, script or build modes, a
# word that is no option's value. -h or --help anywhere asks for the usage.
# Result: 0 when ctest may have them; 1 with the offending argument named
# on stderr; 3 for the usage.
ctest_args_check() {
  while [ $# -gt 0 ]; do
    case "$1" in
      -h|--help)
        return 3 ;;
      -R|--tests-regex|-E|--exclude-regex|-L|--label-regex|-LE|--label-exclude|\
      -FA|--fixture-exclude-any|-FS|--fixture-exclude-setup|-FC|--fixture-exclude-cleanup|\
      -I|--tests-information|-j|--parallel|--repeat|--repeat-until-fail|--timeout|--stop-time|\
      --test-load|--max-width|--resource-spec-file|-O|--output-log|--output-junit|\
      --test-output-size-passed|--test-output-size-failed|--test-output-truncation)
        if [ $# -lt 2 ]; then
          echo "$1 needs a value" >&2
          return 1
        fi
        shift 2 ;;
      -j[0-9]*)
        if ! [[ "$1" =~ ^-j[0-9]+$ ]]; then
          echo "unknown argument: $1" >&2
          return 1
        fi
        shift ;;
      -V|--verbose|-VV|--extra-verbose|-Q|--quiet|-N|--show-only|--show-only=*|-U|--union|\
      --rerun-failed|--stop-on-failure|--schedule-random|--progress|--debug|--print-labels|\
      --no-label-summary|--no-subproject-summary|--output-on-failure|--force-new-ctest-process|\
      --no-tests=error|--no-tests=ignore)
        shift ;;
      *)
        echo "unknown argument: $1" >&2
        return 1 ;;
    esac
  done
  return 0
}

# Hands the arguments of scripts/test or scripts/tsan (SCRIPT, then its
# arguments) to ctest_args_check: prints the usage and ends the script
# with 0 when asked for it, with 2 (usage on stderr) when refused.
ctest_args_or_usage() {
  local script=$1
  shift
  local rc=0
  ctest_args_check "$@" || rc=$?
  case "$rc" in
    0) return 0 ;;
    3) usage_of "$script"; exit 0 ;;
    *) usage_of "$script" >&2; exit 2 ;;
  esac
}
