# Sourced by tools/windows-test and tools/screenshot: Wine prefixes and a
# virtual X server for running the Windows build. Sets $wine and $wineserver.

# Debian's wine64 package keeps its loader out of PATH.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver
[ -x "$wine" ] || { echo "no wine64 (Debian: wine64)" >&2; exit 1; }

# wine_prefix DIR: a fresh Wine prefix in DIR, exported as WINEPREFIX, with
# no Gecko or Mono prompts. Its programs' windows go to the DISPLAY of the
# moment (`"$wineserver" -w` waits until they have all ended). Wine draws its
# own texts (window titles among them) in Tahoma and MS Shell Dlg, which have
# no Japanese glyphs: they are linked to IPAGothic, as Windows links its UI
# fonts to a Japanese one.
wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || { echo "Wine could not set up $WINEPREFIX" >&2; return 1; }
  # Wine's own fonts (Debian: fonts-wine), among them Marlett for the window
  # buttons, where this Wine looks for them: the prefix's Fonts folder.
  if [ -d /usr/share/wine/fonts ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  local font face
  font=$(basename "$(realpath -e "$(fc-match -f '%{file}' 'IPAGothic:lang=ja')")")
  for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    wine_reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d "$font,IPAGothic" /f
  done
}

# wine_reg ARGS...: Wine's reg.exe, quietly; fails when it does.
wine_reg() {
  "$wine" reg "$@" >/dev/null 2>&1 || { echo "reg $* failed in $WINEPREFIX" >&2; return 1; }
}

# windows_path UNIX-PATH: the same file through Wine's Z: drive.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# start_xvfb: a virtual X server on a free display for the programs' windows;
# exports DISPLAY and sets xvfb_pid (stop it with kill "$xvfb_pid").
start_xvfb() {
  local fifo display
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/nuvelo-xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 7>"$fifo" >/dev/null 2>&1 &
  # shellcheck disable=SC2034  # for the caller to stop it
  xvfb_pid=$!
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  [ -n "$display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$display
}

# wait_for_window TITLE SECONDS: a window of exactly this title appears
# within that time (prints its id).
wait_for_window() {
  local title=$1 tries=$(($2 * 5)) id
  while [ "$tries" -gt 0 ]; do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -z "$id" ] || { echo "$id"; return 0; }
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

# window_count TITLE: how many windows of exactly this title there are.
window_count() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
