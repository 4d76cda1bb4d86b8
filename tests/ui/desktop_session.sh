#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a command inside one of the desktops most players run, started here
# on an Xvfb of its own and ended here, with the Xvfb:
#   gnome-wayland  GNOME Shell as a nested Wayland compositor, with its Xwayland
#   gnome-x11      GNOME Shell replacing the window manager of the X server
#   kwin-wayland   KWin as a nested Wayland compositor, with its Xwayland
#   kwin-x11       KWin replacing the window manager of the X server
# Usage: desktop_session.sh DESKTOP [SCALE] -- COMMAND...
# The desktop is 1280 × 1024; SCALE 2 asks it for twice the density, on an
# X server's screen twice that size.
#
# The command sees DISPLAY (the X server: screenshots and XTest input land on
# the desktop there), and, for the program, KAVELIN_DESKTOP,
# KAVELIN_GAME_DISPLAY (the X display a program of this desktop reaches, the
# desktop's Xwayland on Wayland) and KAVELIN_GAME_WAYLAND (the Wayland socket,
# empty on X11), with XDG_RUNTIME_DIR, the session bus and XAUTHORITY that
# reach both, and KAVELIN_DESKTOP_LOG (what the desktop prints, its scripts'
# output among it). Its exit status is the script's.
# shellcheck disable=SC2317 # functions called by traps and by wait_for
set -euo pipefail

desktop=${1:?desktop}
shift
scale=1
if [[ ${1:-} != -- ]]; then
  scale=$1
  shift
fi
[[ ${1:-} == -- ]] || { echo "desktop_session: usage: DESKTOP [SCALE] -- COMMAND..." >&2; exit 2; }
shift

# Everything the session starts lives in a process namespace of its own,
# with this script as its first process, and in a mount namespace of its
# own: whatever still runs when the script ends, the kernel ends, and the
# mounts go with the namespace. Told to end (TERM, as ctest does at a
# test's timeout), the script ends everything it started in their order; so
# it does when the process that started the namespace is ended, even by
# SIGKILL. The session also ends itself once KAVELIN_SESSION_SECONDS (240
# unless set) have passed, so that a test's timeout finds it ended already.
# A network namespace of its own keeps the session's abstract sockets, its X
# servers' among them, from those of the machine. Run by a user other than
# root, as `make test` is with sudo, the session is root of a user namespace
# of its own, which may make those.
if [[ -z ${KAVELIN_SESSION_NAMESPACE:-} ]]; then
  export KAVELIN_SESSION_NAMESPACE=1
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(--user --map-root-user)
  # unshare itself holds TERM back: it goes to the script inside.
  # shellcheck disable=SC2317 # called by the trap
  tell_to_end() {
    kill -TERM "$(ps -o pid= --ppid "$namespace")" 2>/dev/null || true
  }
  trap tell_to_end TERM INT
  setpriv --pdeathsig KILL unshare "${as_root[@]}" --pid --fork --mount-proc --net \
    --kill-child=TERM -- \
    "$0" "$desktop" "$scale" -- "$@" &
  namespace=$!
  status=0
  wait "$namespace" || status=$?
  while kill -0 "$namespace" 2>/dev/null; do
    status=0
    wait "$namespace" || status=$?
  done
  exit "$status"
fi
unset KAVELIN_SESSION_NAMESPACE

# A compositor takes a display for its Xwayland by a lock file in /tmp,
# which names the process holding it, and a socket in /tmp/.X11-unix; a
# lock whose process is gone counts as stale, and is taken over. Seen from
# inside the namespace every process outside is gone, so the desktop would
# take the lock of an X server running beside the session for stale; and
# the locks and sockets of an Xwayland the namespace ends at once would stay
# behind. The session gets a /tmp of its own, which is gone with the
# namespace, and which shows all of the machine's /tmp but its X servers'
# locks and sockets. So every session's X servers take the same displays;
# and an X server writes the key map it compiles at its start under a name
# made of its display's number alone, in /var/lib/xkb where it may: the
# session has that folder to itself as well.
if [[ -d /var/lib/xkb ]]; then
  mount -t tmpfs kavelin-session-xkb /var/lib/xkb
fi
exec {machine_tmp}</tmp
mount -t tmpfs -o mode=1777 kavelin-session-tmp /tmp
mkdir /tmp/.machine
mount --bind --no-canonicalize "/proc/self/fd/$machine_tmp" /tmp/.machine
exec {machine_tmp}<&-
shopt -s nullglob dotglob
shown=()
for entry in /tmp/.machine/*; do
  name=${entry#/tmp/.machine/}
  [[ $name == .X11-unix || $name == .X*-lock ]] || shown+=(".machine/$name")
done
shopt -u nullglob dotglob
((${#shown[@]} == 0)) || ln -s -t /tmp -- "${shown[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/kavelin-desktop.XXXXXX")
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
export LANG=C.UTF-8 NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
log=$work/desktop.log
pids=()

# The processes of the namespace but this script that still run; one that
# has ended and waits to be reaped is gone.
others() {
  local dir stat
  for dir in /proc/[0-9]*; do
    [[ ${dir#/proc/} == "$$" ]] && continue
    read -r stat 2>/dev/null <"$dir/stat" || continue
    [[ ${stat##*) } == Z* ]] && continue
    echo "${dir#/proc/}"
  done
}

# Whether the processes $@ have all ended, within 5 s.
ended() {
  for _ in $(seq 50); do
    others | grep -qFxf <(printf '%s\n' "$@") || return 0
    sleep 0.1
  done
  return 1
}

# The session's processes are asked to end, last started first, each in
# turn; then whatever they started and left behind. What does not end when
# asked is named and killed.
end_everything() {
  local left
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || continue
    ended "${pids[i]}" || kill -KILL "${pids[i]}" 2>/dev/null || true
  done
  left=$(others | paste -sd' ')
  if [[ -n $left ]]; then
    # shellcheck disable=SC2086 # a list of process ids
    kill -TERM $left 2>/dev/null || true
    # shellcheck disable=SC2086
    if ! ended $left; then
      left=$(others | paste -sd,)
      echo "desktop_session: $desktop: killed what did not end when asked:" \
        "$(ps -o comm= -p "$left" | paste -sd' ')" >&2
      kill -KILL ${left//,/ } 2>/dev/null || true
    fi
  fi
  wait 2>/dev/null || true
}

finish() {
  local status=$?
  trap '' TERM INT
  end_everything
  if [[ $status -ne 0 && -s $log ]]; then
    echo "desktop_session: the last words of $desktop:" >&2
    tail -n 30 "$log" >&2
  fi
  if [[ $status -ne 0 && -s $work/xvfb.log ]]; then
    echo "desktop_session: the last words of the X server:" >&2
    tail -n 15 "$work/xvfb.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'echo "desktop_session: $desktop: told to end" >&2; exit 143' TERM INT

seconds=${KAVELIN_SESSION_SECONDS:-240}
{
  sleep "$seconds"
  echo "desktop_session: $desktop: the session ran out of its $seconds s" >&2
  kill -TERM $$
} &
pids+=($!)

# A session bus of the session's own.
dbus-daemon --session --address="unix:path=$work/session_bus" --nofork --nopidfile \
  >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session_bus

# Waits up to `seconds` for `condition` (a command) to hold, while the
# desktop starts; the session fails if it does not, and at once if the
# process started last, which each condition is waited for from, ends
# first. Each step is told as it begins, so that a session that never gets
# going shows where.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  echo "desktop_session: $desktop: waiting for $what" >&2
  local deadline=$((SECONDS + seconds))
  local status
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then
      status=0
      wait "${pids[-1]}" || status=$?
      echo "desktop_session: $desktop: $what did not happen: what the session" \
        "started last for it ended first, with status $status" >&2
      exit 1
    fi
    if ((SECONDS >= deadline)); then
      echo "desktop_session: $desktop: $what did not happen within ${seconds} s" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# Whether a window manager answers for the screen of display $1, under the
# name $2: its check window names itself and has that name.
manager_runs() {
  local display=$1 name=$2 check
  check=$(DISPLAY=$display timeout 5 xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
          sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [[ -n $check ]] &&
    DISPLAY=$display timeout 5 xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -qi "$name"
}

# The display of the Xwayland that the compositor $1 has started.
xwayland_of() {
  ps -o args= --ppid "$1" | sed -n 's/^[^ ]*Xwayland \(:[0-9]*\).*/\1/p' | grep .
}

# The Xwayland of the compositor, the last started, is ended after it: a
# compositor ended from outside leaves its Xwayland running.
end_xwayland_too() {
  local xwayland
  xwayland=$(ps -o pid=,args= --ppid "${pids[-1]}" | awk '$2 ~ /Xwayland$/ { print $1 }')
  [[ -n $xwayland ]] && pids=("${pids[@]:0:${#pids[@]}-1}" "$xwayland" "${pids[-1]}")
  return 0
}

# The X server picks a display number no other server of the session holds,
# and tells it. Its clients, and those of the desktop's Xwayland, find their
# cookies in a file of the session's own. Left to itself, an X server starts
# afresh each time its last client leaves, and hangs up on a client that
# comes meanwhile: the window manager, starting as the session's first look
# for it ended, was refused so. In a player's session the desktop holds its
# X server from its start to its end; with -noreset, so does this one.
export XAUTHORITY=$work/Xauthority
touch "$XAUTHORITY"
Xvfb -displayfd 3 -noreset -screen 0 "$((1280 * scale))x$((1024 * scale))x24" -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 30 "the X server" grep -q . "$work/display"
host_display=:$(head -n 1 "$work/display")
export DISPLAY=$host_display

# KWin's global shortcuts (Alt+F4 among them) come from a bus service that
# needs the display.
wait_for 10 "the session bus" test -S "$work/session_bus"
timeout 10 dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XAUTHORITY

game_display=$host_display
game_wayland=
case $desktop in
  kwin-x11)
    # KWin 6 on X11 takes its shortcuts from a daemon that a Plasma session
    # starts as a service of its own, and that the bus cannot start; KWin 5
    # has the bus start its own.
    for daemon in /usr/lib/*/libexec/kglobalacceld; do
      [[ -x $daemon ]] || continue
      "$daemon" >"$work/kglobalacceld.log" 2>&1 &
      pids+=($!)
      shortcuts_served() {
        timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
          org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel | grep -q true
      }
      wait_for 30 "KDE's shortcut daemon" shortcuts_served
    done
    kwin_x11 --replace >"$log" 2>&1 &
    pids+=($!)
    wait_for 60 "KWin managing the screen" manager_runs "$host_display" KWin
    ;;
  kwin-wayland)
    # The installed kwin_wayland carries a file capability, which this kind
    # of sandbox refuses to run; a plain copy runs nested as well.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    size=(--width 1280 --height 1024)
    if [[ $scale != 1 ]]; then
      size+=(--scale "$scale")
      # KWin 6 takes --scale for the density of the X server it draws into
      # alone, and gives its output the scale a player chose in the
      # system's settings, which it keeps in a file of its own; KWin 5
      # gives the output the scale asked for, and reads no such file.
      cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<EOF
[
  { "name": "outputs",
    "data": [ { "connectorName": "X11-0", "scale": $scale,
                "mode": { "width": $((1280 * scale)), "height": $((1024 * scale)),
                          "refreshRate": 60000 } } ] },
  { "name": "setups",
    "data": [ { "lidClosed": false,
                "outputs": [ { "enabled": true, "outputIndex": 0, "priority": 0,
                               "position": { "x": 0, "y": 0 } } ] } ] }
]
EOF
    fi
    # Plasma's screen settings tell KWin, as it starts, the density X11
    # programs draw at themselves, the highest of the screens' (unless a
    # player has chosen to have KWin scale them), and KWin then keeps its
    # Xwayland at that density; KWin 6 also writes it there itself.
    printf '[Xwayland]\nScale=%s\n' "$scale" >>"$XDG_CONFIG_HOME/kwinrc"
    game_wayland=wayland-kavelin
    # KWin tells the programs it starts where its Xwayland is; KWin 6 starts
    # that Xwayland only once a client comes.
    # shellcheck disable=SC2016 # a script of its own, expanded when it runs
    printf '#!/bin/sh\necho "$DISPLAY $XAUTHORITY" >"$0.new" && mv "$0.new" "$0.said"\n' \
      >"$work/xwayland"
    chmod +x "$work/xwayland"
    "$work/kwin_wayland" --x11-display "$host_display" "${size[@]}" --socket "$game_wayland" \
      --xwayland --no-lockscreen "$work/xwayland" >"$log" 2>&1 &
    pids+=($!)
    ;;
  gnome-wayland | gnome-x11)
    # GNOME Shell asks the system bus for logind and UPower, and believes
    # logind runs where /run/systemd/seats exists: it gets a private system
    # bus, and /run/systemd is hidden in a mount namespace of its own.
    dbus-daemon --session --address="unix:path=$work/system_bus" --nofork --nopidfile \
      >/dev/null 2>&1 &
    pids+=($!)
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system_bus
    wait_for 10 "the private system bus" test -S "$work/system_bus"
    if [[ $desktop == gnome-wayland ]]; then
      mode=(--nested --wayland --wayland-display wayland-kavelin)
      game_wayland=wayland-kavelin
      export MUTTER_DEBUG_DUMMY_MODE_SPECS=$((1280 * scale))x$((1024 * scale))
      [[ $scale == 1 ]] || export MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale
    else
      mode=(--x11 --replace)
    fi
    # On a player's GNOME the shell runs as a unit of the user's service
    # manager, and leaves IBus and the X11 services to it; without one it
    # forks ibus-daemon itself, and that child now and then hangs the shell
    # at its start. The shell tells from its own cgroup whether it runs in
    # such a unit, then asks the manager on the session bus: its process
    # names the unit a player's shell runs in as its cgroup, as /proc shows
    # it to the shell alone, and a stand-in for the manager answers.
    "$(dirname "$0")/user_manager.py" >>"$log" 2>&1 &
    pids+=($!)
    user_manager_runs() {
      gdbus call --session --timeout 5 --dest org.freedesktop.DBus \
        --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
        org.freedesktop.systemd1 | grep -q true
    }
    wait_for 30 "the user's service manager" user_manager_runs
    uid=$(id -u)
    unit=/user.slice/user-$uid.slice/user@$uid.service/session.slice/org.gnome.Shell@${desktop#gnome-}.service
    printf '1:name=systemd:%s\n0::%s\n' "$unit" "$unit" >"$work/shell.cgroup"
    # shellcheck disable=SC2016 # a script of its own
    unshare -m sh -c 'mount -t tmpfs none /run/systemd && mount --bind "$1" "/proc/$$/cgroup" &&
      shift && exec gnome-shell "$@"' sh "$work/shell.cgroup" "${mode[@]}" >>"$log" 2>&1 &
    pids+=($!)
    ;;
  *)
    echo "desktop_session: no desktop called $desktop" >&2
    exit 2
    ;;
esac

case $desktop in
  kwin-wayland)
    wait_for 60 "KWin's X display" test -s "$work/xwayland.said"
    read -r game_display kwin_cookies <"$work/xwayland.said"
    # The X clients of this session get the cookie KWin gave its Xwayland,
    # where KWin made one of its own.
    if [[ -n $kwin_cookies && $kwin_cookies != "$XAUTHORITY" ]]; then
      timeout 10 xauth merge "$kwin_cookies"
    fi
    wait_for 60 "KWin managing its Xwayland" manager_runs "$game_display" KWin
    wait_for 60 "KWin's Xwayland" xwayland_of "${pids[-1]}"
    end_xwayland_too
    ;;
  gnome-wayland)
    # mutter names its X display at its start and starts the Xwayland for
    # it when the first X client comes, as in a player's session.
    x_display_named() {
      sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$log" | grep .
    }
    wait_for 60 "GNOME's X display" x_display_named
    game_display=$(x_display_named)
    # mutter guards its Xwayland with a cookie of its own: the X clients of
    # this session, the test's among them, get it beside the X server's,
    # once mutter has written it into the file it made for it.
    cookie_merged() {
      local file
      file=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1) || return 1
      [[ -n $(timeout 5 xauth -f "$file" list 2>/dev/null) ]] && timeout 10 xauth merge "$file"
    }
    wait_for 60 "GNOME's Xwayland cookie" cookie_merged
    wait_for 60 "GNOME managing its Xwayland" manager_runs "$game_display" GNOME
    wait_for 10 "GNOME's Xwayland" xwayland_of "${pids[-1]}"
    end_xwayland_too
    ;;
  gnome-x11)
    wait_for 60 "GNOME managing the screen" manager_runs "$host_display" GNOME
    ;;
esac

# GNOME starts in its overview, once its start-up animation is over; the
# overview hides the windows until it is left.
if [[ $desktop == gnome-* ]]; then
  overview() {
    gdbus call --session --timeout 5 --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive
  }
  in_overview() { overview | grep -q true; }
  wait_for 60 "GNOME Shell showing its overview" in_overview
  leave_overview() {
    overview | grep -q false && return 0
    DISPLAY=$host_display timeout 5 xdotool key Escape
    sleep 0.2
    overview | grep -q false
  }
  wait_for 30 "GNOME leaving its overview" leave_overview
fi

export DISPLAY=$host_display KAVELIN_DESKTOP=$desktop KAVELIN_DESKTOP_LOG=$log
export KAVELIN_DESKTOP_SCALE=$scale
export KAVELIN_GAME_DISPLAY=$game_display KAVELIN_GAME_WAYLAND=$game_wayland
# The command runs beside the script, which waits for it and so can end
# the session at once when told to.
"$@" &
pids+=($!)
status=0
wait "${pids[-1]}" || status=$?
exit "$status"
